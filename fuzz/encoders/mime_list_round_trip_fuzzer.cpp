// The MIME list Encode on lists built from the input, with "Content-Type" list tags that fold,
// quote and give boundaries, and records whose lines begin with dashes. Whenever Encode
// writes its text (S_OK, or a validation failure after the text), the list Decode of that text
// gives back the same records in the same order and every list tag but the version and the
// content type, which the encoder owns, each value equal up to the unfolding of its folds.
#include <zuattach/encoder_mime.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/fuzz_bytes.h"
#include "support/list_support.h"

namespace {

using zuattach::test::ListContent;
using zuattach::test::Tags;

const char* const kNames[] = {
    "Content-Type", "content-type", "CONTENT-TYPE",        "MIME-Version", "mime-version",
    "Message-ID",   "Content-ID",   "Content-Description", "X-A",          "--b",
    "--b--",        "--x:",         "--ZuAttach_",         "--",
};
// Pieces that values are made of: media types and their parameters, folds, quotes, dashes.
const char* const kPieces[] = {
    "multipart/mixed",
    "multipart/related",
    "text/plain",
    "\r\n ",
    "\r\n\t",
    " ",
    ";",
    "; boundary=b",
    "; boundary=\"x:\"",
    "; boundary=\"b\r\n c\"",
    "; boundary=\r\n b",
    ";\r\n boundary=b",
    "; boundary*=''b%20c",
    "; boundary*0=a; boundary*1=b",
    "; x=\"open",
    "; (comment",
    "; boundary=\"\"",
    "; boundary=b; boundary=c",
    "\"",
    "(",
    ")",
    "\\",
    "b",
    "c",
    "--",
    "x:",
    "ZuAttach_",
    "a.txt",
    "=",
};

class Input : public zuattach::test::FuzzBytes {
  public:
    using FuzzBytes::FuzzBytes;

    std::string Name() {
        const std::uint8_t choice = Byte();
        return choice < 0xF0 ? kNames[choice % (sizeof kNames / sizeof kNames[0])]
                             : Raw(choice & 0x0F);
    }
    // Up to four pieces, or from 0xF0 up raw input bytes.
    std::string Value() {
        const std::uint8_t choice = Byte();
        if (choice >= 0xF0) {
            return Raw(choice & 0x0F);
        }
        std::string value;
        for (int pieces = choice % 4 + 1; pieces > 0; --pieces) {
            value += kPieces[Byte() % (sizeof kPieces / sizeof kPieces[0])];
        }
        return value;
    }
};

// A name, then a value: in this order, which the arguments of one call would not fix.
std::pair<std::string, std::string> Tag(Input& input) {
    std::string name = input.Name();
    return {std::move(name), input.Value()};
}

ListContent Build(Input& input) {
    ListContent content;
    while (!input.Done()) {
        switch (input.Byte() % 4) {
            case 0:
                content.listTags.push_back(Tag(input));
                break;
            case 1: {
                // Most records can pass validation.
                const std::string n = std::to_string(content.records.size());
                content.records.push_back({{"Content-ID", "i" + n}, {"Content-Description", n}});
                break;
            }
            default:
                if (content.records.empty()) {
                    content.records.emplace_back();
                }
                content.records.back().push_back(Tag(input));
                break;
        }
    }
    return content;
}

// The value as a reader of the field gives it: every fold loses its line break.
std::string Unfolded(const std::string& value) {
    std::string unfolded;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value.compare(i, 2, "\r\n") == 0 && i + 2 < value.size() &&
            (value[i + 2] == ' ' || value[i + 2] == '\t')) {
            ++i;
            continue;
        }
        unfolded += value[i];
    }
    return unfolded;
}

bool OwnedByTheEncoder(const std::string& name) {
    std::string lower;
    for (char c : name) {
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    }
    return lower == "content-type" || lower == "mime-version";
}

Tags Unfolded(const Tags& tags, bool listTags) {
    Tags kept;
    for (const auto& [name, value] : tags) {
        if (!listTags || !OwnedByTheEncoder(name)) {
            kept.emplace_back(name, Unfolded(value));
        }
    }
    return kept;
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    CZuAttachmentInfoList list;
    zuattach::test::Fill(list, Build(input));
    CZuEncoderMIME encoder;

    char probe[1] = {'\0'};
    ZuULong needed = sizeof probe;
    if (encoder.Encode(&list, &needed, probe) != TYPE_E_BUFFERTOOSMALL) {
        return 0;  // refused before anything was written
    }
    std::vector<char> text(needed);
    ZuULong capacity = needed;
    const ZuLong result = encoder.Encode(&list, &capacity, text.data());
    Check(result == S_OK || result == TYPE_E_UNSUPFORMAT || result == TYPE_E_DUPLICATEID ||
          result == TYPE_E_NAMECONFLICT);

    CZuAttachmentInfoList decoded;
    ZuULong nonZero = 1;
    Check(encoder.Decode(&nonZero, text.data(), &decoded) == S_OK);
    Check(Unfolded(zuattach::test::TagsOf(decoded), true) ==
          Unfolded(zuattach::test::TagsOf(list), true));
    const std::vector<Tags> written = zuattach::test::RecordsOf(list);
    const std::vector<Tags> read = zuattach::test::RecordsOf(decoded);
    Check(read.size() == written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        Check(read[i] == Unfolded(written[i], false));
    }
    return 0;
}
