// TruncateAttachmentListText against the contract's steps done one by one: the MIME message
// assembled again after each body part it loses.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include <zuattach/encoder_mime.h>

#include "dw/dw_entity.h"

namespace {

using zuattach::dw::DwHeaders;
using zuattach::dw::DwMessage;

struct Truncated {
    ZuLong result;
    ZuULong size;
    std::string text;
};

// The reference: parse, then take the last part away and assemble again while the text is not
// shorter than the limit; without parts the header alone, "Content-Type" left out. A text that
// would come out longer than the one given is refused with E_FAIL, as the library documents.
Truncated ReferenceTruncate(const std::string& text, ZuULong limit, ZuULong claimed) {
    if (limit == 0) {
        return {S_OK, 0, ""};
    }
    if (claimed <= limit) {
        return {S_OK, claimed, text};
    }
    DwMessage message(text);
    message.Parse();
    std::size_t current = claimed;
    while (message.Body().NumBodyParts() > 0 && current >= limit) {
        message.Body().RemoveBodyPartAt(message.Body().NumBodyParts() - 1);
        message.Assemble();
        current = message.AsString().size();
    }
    std::string shortened = message.AsString();
    if (message.Body().NumBodyParts() == 0) {
        DwMessage headerOnly;
        const DwHeaders& headers = message.Headers();
        for (std::size_t i = 0; i < headers.NumFields(); ++i) {
            if (headers.FieldAt(i).FieldNameStr() != "Content-Type") {
                headerOnly.Headers().AddField(headers.FieldAt(i));
            }
        }
        headerOnly.Assemble();
        shortened = headerOnly.AsString();
    }
    if (shortened.size() <= limit && shortened.size() > text.size()) {
        return {E_FAIL, claimed, text};
    }
    if (shortened.size() > limit) {
        return {S_OK, 0, ""};
    }
    return {S_OK, static_cast<ZuULong>(shortened.size()), shortened};
}

Truncated Truncate(const std::string& text, ZuULong limit, ZuULong claimed) {
    CZuEncoderMIME encoder;
    std::string buffer = text;
    ZuULong size = claimed;
    const ZuLong result = encoder.TruncateAttachmentListText(limit, &size, &buffer[0]);
    return {result, size, std::string(buffer.c_str())};
}

// A multipart list text of the kinds met in practice and in hand-made files: CR LF or bare LF
// line ends, folded fields, transport padding, bodies with text, a prologue, a missing close
// delimiter, an epilogue.
// The encoder's truncation of `text` against the contract's steps, the case named on failure.
void ExpectTruncatedAsTheSteps(int trial, const std::string& text, ZuULong limit, ZuULong claimed) {
    SCOPED_TRACE("trial " + std::to_string(trial) + ": limit " + std::to_string(limit) + ", size " +
                 std::to_string(claimed) + ", text\n" + text);
    const Truncated expected = ReferenceTruncate(text, limit, claimed);
    const Truncated got = Truncate(text, limit, claimed);
    EXPECT_EQ(got.result, expected.result);
    EXPECT_EQ(got.size, expected.size);
    EXPECT_EQ(got.text, expected.text);
}

std::string RandomListText(std::mt19937& random) {
    const std::string eol = random() % 3 == 0 ? "\n" : "\r\n";
    const char* const boundaries[] = {"b", "ZuAttach_0123456789abcdef", "x y"};
    const std::string boundary = boundaries[random() % 3];
    std::string text = "MIME-Version: 1.0" + eol;
    text += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"" + eol;
    if (random() % 2 == 0) {
        text += "X-Note: folded" + eol + "\tover two lines" + eol;
    }
    // Many short lines: with bare LF line ends the text assembled again grows by one byte a
    // line, more than a part takes away.
    for (std::size_t lines = random() % 3 == 0 ? 40 + random() % 60 : 0; lines > 0; --lines) {
        text += "X-A: " + std::to_string(lines) + eol;
    }
    text += "Message-ID: <m" + std::to_string(random() % 100) + "@example.org>" + eol + eol;
    if (random() % 4 == 0) {
        text += "A prologue." + eol;
    }
    const std::size_t parts = random() % 12;
    for (std::size_t i = 0; i < parts; ++i) {
        text += "--" + boundary + (random() % 5 == 0 ? " \t" : "") + eol;
        text += "Content-Description: file" + std::to_string(i) + ".txt" + eol;
        if (random() % 2 == 0) {
            text += "Content-ID: <c" + std::to_string(i) + ">" + eol;
        }
        if (random() % 4 == 0) {
            text += "X-Long: " + std::string(random() % 40, 'v') + eol + " more" + eol;
        }
        text += eol;
        const std::size_t body = random() % 4;
        text += body == 0 ? "" : body == 1 ? "x" : body == 2 ? "two" + eol + "lines" : eol;
        text += eol;
    }
    if (random() % 5 != 0) {
        text += "--" + boundary + "--" + eol;
        if (random() % 4 == 0) {
            text += "An epilogue." + eol;
        }
    }
    return text;
}

TEST(MimeTruncate, MatchesTheContractsStepsOnRandomTexts) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 3000; ++trial) {
        const std::string text = RandomListText(random);
        const ZuULong length = static_cast<ZuULong>(text.size());
        // Mostly the text's own length; now and then a size that claims more or less, which
        // with bare LF line ends can make the shortened text longer than the one given.
        const ZuULong claimed =
            random() % 4 != 0 ? length : length + 40 - static_cast<ZuULong>(random() % 60);
        const ZuULong limit = static_cast<ZuULong>(random() % (std::max(length, claimed) + 4));
        ExpectTruncatedAsTheSteps(trial, text, limit, claimed);
    }
}

TEST(MimeTruncate, EveryLimitOfSomeTexts) {
    // Each limit from 1 to past the size drops exactly the parts the steps drop, also with a
    // size that claims more than the text, where bare LF line ends can make the result longer
    // than the text given.
    std::mt19937 random(3);
    for (int trial = 0; trial < 30; ++trial) {
        const std::string text = RandomListText(random);
        const ZuULong length = static_cast<ZuULong>(text.size());
        for (ZuULong claimed : {length, length + 60}) {
            for (ZuULong limit = 1; limit <= claimed + 2; ++limit) {
                ExpectTruncatedAsTheSteps(trial, text, limit, claimed);
            }
        }
    }
}

}  // namespace
