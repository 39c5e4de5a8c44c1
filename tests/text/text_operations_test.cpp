// Each function of <zuattach/text.h> on the library's own encoders and functions: the texts they
// give, the sizes the library reports taking a retry where the first capacity is too small,
// and failures passed on with what the buffer holds.
#include <gtest/gtest.h>

#include <zuattach/encoder_mime.h>
#include <zuattach/text.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "encoders/ia_test_support.h"

namespace {

using zuattach::TextResult;
using zuattach::test::EncoderIAWithoutLookup;
using zuattach::test::EncoderIAWithoutLookupBase;

// Records `count` attachments "c<i>" / "attachment <i>.pdf" under the Message-ID m1.
CZuAttachmentInfoList NumberedList(int count) {
    CZuAttachmentInfoList list;
    list.SetReferenceID_Native("m1");
    // Numbering starts at 0, so the ids run from "c0" to "c<count - 1>".
    // FailuresComeWithWhatTheEncoderWrote relies on "c0" being there to repeat.
    for (int i = 0; i < count; ++i) {
        CZuAttachmentInfo record;
        record.SetAttachmentID(("c" + std::to_string(i)).c_str());
        record.SetDisplayName(("attachment " + std::to_string(i) + ".pdf").c_str());
        list.AddAttachment(record, nullptr);
    }
    return list;
}

// The list behind kExampleTagString: Message-ID m1, then c1 and c2 in this order. A change to an
// id, a name or the order has to be made in that constant too.
CZuAttachmentInfoList ExampleList() {
    CZuAttachmentInfoList list;
    list.SetReferenceID_Native("m1");
    for (const auto& [id, name] : {std::pair{"c1", "a.txt"}, std::pair{"c2", "b.doc"}}) {
        CZuAttachmentInfo record;
        record.SetAttachmentID(id);
        record.SetDisplayName(name);
        list.AddAttachment(record, nullptr);
    }
    return list;
}

// The space before <<ZUBEGIN>> and the one after <<ZUEND>> belong to the tag string, so a
// comparison without them fails.
const char kExampleTagString[] = " <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>><<c2::b.doc>> <<ZUEND>> ";

// The text of a list Encode into one buffer large enough for every list of these tests.
std::string EncodedInOneCall(CZuAttachmentEncoder& encoder, CZuAttachmentInfoList& list) {
    std::vector<char> buffer(1 << 20);
    // Goes in as the capacity, 1 << 20, which is the third value that the recording tests expect
    // in m_given.
    auto size = static_cast<ZuULong>(buffer.size());
    EXPECT_EQ(encoder.Encode(&list, &size, buffer.data()), S_OK);
    // The string is built up to the first NUL, so the unused rest of the buffer does not count.
    return buffer.data();
}

// Keeps the capacity each list Encode was given and the size it reported.
template <typename Base>
class RecordingEncoder final : public Base {
  public:
    using Base::Encode;
    // Overriding this overload would hide the record overload of Base, which the using-declaration
    // keeps visible. One variable carries the capacity in and the reported size out, so it has to
    // be read on both sides of the call.
    ZuLong Encode(CZuAttachmentInfoList* list, ZuULong* size, char* buffer) override {
        m_given.push_back(*size);
        const ZuLong result = Base::Encode(list, size, buffer);
        m_reported.push_back(*size);
        return result;
    }
    std::vector<ZuULong> m_given;
    std::vector<ZuULong> m_reported;
};

// In the length-prefixed layout a record such as "c0" / "attachment 0.pdf" takes 28 + 19 + 13 + 5
// = 65 characters, so 100 records pass the first capacity of 4096.
TEST(TextEncode, ListsLargerThanTheFirstBufferTakeOneRetryAtTheReportedSize) {
    // The length-prefixed encoder reports 2 more per record, the MIME encoder the length + 1.
    CZuAttachmentInfoList list = NumberedList(100);
    {
        SCOPED_TRACE("length-prefixed");
        RecordingEncoder<EncoderIAWithoutLookupBase> encoder;
        const TextResult got = zuattach::Encode(encoder, list);
        EXPECT_EQ(got.result, S_OK);
        // EncodedInOneCall runs on the same recording encoder, so its capacity becomes the third
        // entry of m_given. Below the check of m_given this line would come too late, and the
        // check would find two entries.
        EXPECT_EQ(got.text, EncodedInOneCall(encoder, list));
        // The text length plus 2 plus 200 for the 100 records is the size reported when 4096 bytes
        // are too few, and so the capacity of the second call.
        const auto reported = static_cast<ZuULong>(got.text.size() + 2 + 2 * 100);
        EXPECT_EQ(encoder.m_given, (std::vector<ZuULong>{4096, reported, 1 << 20}));
    }
    {
        SCOPED_TRACE("MIME");
        RecordingEncoder<CZuEncoderMIME> encoder;
        const TextResult got = zuattach::Encode(encoder, list);
        EXPECT_EQ(got.result, S_OK);
        EXPECT_EQ(got.text, EncodedInOneCall(encoder, list));
        // Here the reported size is exactly the text and its NUL, so the retry has no byte to
        // spare.
        const auto reported = static_cast<ZuULong>(got.text.size() + 1);
        EXPECT_EQ(encoder.m_given, (std::vector<ZuULong>{4096, reported, 1 << 20}));
    }
}

// The text reads as 001 for the version, 002 for two tags, then names and values behind
// three-digit lengths: 019 Content-Description, 005 a.txt, 010 Content-ID, 002 c1. The description
// comes first although the id was set first.
TEST(TextEncode, ARecordInTheLengthPrefixedFormat) {
    EncoderIAWithoutLookup encoder;
    CZuAttachmentInfo record;
    record.SetAttachmentID("c1");
    record.SetDisplayName("a.txt");
    const TextResult got = zuattach::Encode(encoder, record);
    EXPECT_EQ(got.result, S_OK);
    EXPECT_EQ(got.text, "001002019Content-Description005a.txt010Content-ID002c1");
}

TEST(TextEncode, FailuresComeWithWhatTheEncoderWrote) {
    CZuAttachmentInfoList list = NumberedList(2);
    CZuAttachmentInfo repeat;
    repeat.SetAttachmentID("c0");
    repeat.SetDisplayName("again.pdf");
    // The list now holds c0, c1 and a second c0, and the duplicate is left for Encode to report.
    list.AddAttachment(repeat, nullptr);

    // The MIME encoder writes the text before it validates the list.
    CZuEncoderMIME mime;
    const TextResult mimeText = zuattach::Encode(mime, list);
    EXPECT_EQ(mimeText.result, TYPE_E_DUPLICATEID);
    // A direct call with the same 4096 bytes gives the text to compare with. The wrapper has to
    // hand over what was written although the result is a failure.
    std::vector<char> buffer(4096);
    auto size = static_cast<ZuULong>(buffer.size());
    ASSERT_EQ(mime.Encode(&list, &size, buffer.data()), TYPE_E_DUPLICATEID);
    EXPECT_EQ(mimeText.text, buffer.data());

    // The length-prefixed encoder validates records first and writes nothing.
    EncoderIAWithoutLookup ia;
    CZuAttachmentInfo nameless;
    nameless.SetAttachmentID("c9");
    list.AddAttachment(nameless, nullptr);
    // The list still holds c0 twice, yet the result expected is the one for the record without a
    // display name, so the record check decides here.
    const TextResult block = zuattach::Encode(ia, list);
    EXPECT_EQ(block.result, TYPE_E_UNSUPFORMAT);
    EXPECT_EQ(block.text, "");
}

TEST(TextFormat, EachFormatOfBothEncoders) {
    CZuAttachmentInfoList list;
    // The value of this tag is what FormatFormattedText gives back below.
    list.AddTag("X-ZU-Content-Hash", "abc");
    for (const char* name : {"b.txt", "a.doc", "C.pdf"}) {
        CZuAttachmentInfo record;
        record.SetAttachmentID(name);
        // Id and name are the same text, so the expected strings show the order of the records and
        // not which of the two tags is read.
        record.SetDisplayName(name);
        list.AddAttachment(record, nullptr);
    }
    EncoderIAWithoutLookup ia;
    CZuEncoderMIME mime;
    struct Case {
        const char* label;
        // A reference, because a copy into the base type would lose the derived encoder. The
        // encoders are declared before the loop and outlive the cases.
        CZuAttachmentEncoder& encoder;
    };
    for (const Case& c : {Case{"length-prefixed", ia}, Case{"MIME", mime}}) {
        SCOPED_TRACE(c.label);
        const std::string encoded = zuattach::Encode(c.encoder, list).text;
        const TextResult tif = zuattach::FormatForTIF(c.encoder, encoded);
        EXPECT_EQ(tif.result, S_OK);
        // Sorted by byte value: "C" (0x43) comes before "a" (0x61) and "b" (0x62).
        EXPECT_EQ(tif.text, "C.pdf,a.doc,b.txt");
        const TextResult hash = zuattach::FormatFormattedText(c.encoder, encoded);
        EXPECT_EQ(hash.result, S_OK);
        EXPECT_EQ(hash.text, "abc");
        const TextResult display = zuattach::FormatForDisplay(c.encoder, encoded);
        EXPECT_EQ(display.result, S_OK);
        // Display keeps the order in which the records were added.
        EXPECT_EQ(display.text, "b.txt,a.doc,C.pdf");
    }
}

TEST(TextFormat, FailuresArePassedOnWithNoText) {
    EncoderIAWithoutLookup ia;
    // NumberedList sets no X-ZU-Content-Hash, which is why FormatFormattedText has nothing to give
    // and fails.
    CZuAttachmentInfoList list = NumberedList(1);
    const std::string encoded = zuattach::Encode(ia, list).text;
    const TextResult hash = zuattach::FormatFormattedText(ia, encoded);
    EXPECT_EQ(hash.result, TYPE_E_UNSUPFORMAT);
    EXPECT_EQ(hash.text, "");
    // The text starts with version 002 where a block starts with 001, and the result names the
    // version, not the words after it.
    const TextResult tif = zuattach::FormatForTIF(ia, "002 not a block");
    EXPECT_EQ(tif.result, NTE_BAD_VER);
    EXPECT_EQ(tif.text, "");
}

TEST(TextFormat, AnEmptyInputIsAnEmptyList) {
    EncoderIAWithoutLookup ia;
    EXPECT_EQ(zuattach::FormatForTIF(ia, "").result, S_OK);
    EXPECT_EQ(zuattach::FormatForTIF(ia, "").text, "");
    EXPECT_EQ(zuattach::FormatForDisplay(ia, "").result, S_OK);
    EXPECT_EQ(zuattach::FormatForDisplay(ia, "").text, "");
}

// Keeps what TruncateAttachmentListText was given, writes `m_shorter` and reports a size
// larger than the buffer.
class TruncatingEncoder final : public EncoderIAWithoutLookupBase {
  public:
    ZuLong TruncateAttachmentListText(ZuULong limit, ZuULong* size, char* buffer) override {
        m_limit = limit;
        m_size = *size;
        // Copied before strcpy writes over it, since input and output share the buffer. "short"
        // takes 6 of the 14 bytes that "a longer text" and its NUL take up.
        m_text = buffer;
        std::strcpy(buffer, m_shorter);
        *size = 1000;
        return S_OK;
    }
    const char* m_shorter = "short";
    ZuULong m_limit = 0;
    ZuULong m_size = 0;
    std::string m_text;
};

// The fields keep the last call, so a second call with the reported 1000 would replace the 13
// expected in m_size. 13 is the length of "a longer text" without its NUL.
TEST(TextTruncate, OneCallWithTheTextAndItsLength) {
    TruncatingEncoder encoder;
    const TextResult got = zuattach::TruncateAttachmentListText(encoder, 7, "a longer text");
    EXPECT_EQ(got.result, S_OK);
    EXPECT_EQ(got.text, "short");
    EXPECT_EQ(encoder.m_limit, 7u);
    EXPECT_EQ(encoder.m_size, 13u);
    EXPECT_EQ(encoder.m_text, "a longer text");
}

// The MIME text `text` truncated to `limit` in a buffer of its own.
std::string TruncatedInPlace(CZuEncoderMIME& encoder, ZuULong limit, const std::string& text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    // Leaves out the NUL pushed above, matching the size that the wrapper passes in the test
    // before.
    auto size = static_cast<ZuULong>(text.size());
    EXPECT_EQ(encoder.TruncateAttachmentListText(limit, &size, buffer.data()), S_OK);
    return buffer.data();
}

TEST(TextTruncate, TheMimeEncoderRemovesRecordsFromTheEnd) {
    CZuEncoderMIME encoder;
    CZuAttachmentInfoList list = NumberedList(3);
    const std::string full = zuattach::Encode(encoder, list).text;
    const auto length = static_cast<ZuULong>(full.size());
    // The limits are the whole length, one byte less and nothing. ZuULong{0} keeps one element
    // type in the braces; a plain 0 would be an int and the type could not be deduced.
    for (ZuULong limit : {length, length - 1, ZuULong{0}}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        const TextResult got = zuattach::TruncateAttachmentListText(encoder, limit, full);
        EXPECT_EQ(got.result, S_OK);
        // This shows that the wrapper agrees with a direct call, whatever the encoder removes. The
        // two searches after the loop pin down which record goes.
        EXPECT_EQ(got.text, TruncatedInPlace(encoder, limit, full));
    }
    // One record less: the third attachment's name is gone, the second's stays.
    const std::string shorter =
        zuattach::TruncateAttachmentListText(encoder, length - 1, full).text;
    EXPECT_EQ(shorter.find("attachment 2.pdf"), std::string::npos);
    EXPECT_NE(shorter.find("attachment 1.pdf"), std::string::npos);
}

TEST(TextTagString, AppendsToTheTextGiven) {
    CZuAttachmentInfoList list = ExampleList();
    const TextResult alone = zuattach::CreateTagStringFromList(list);
    EXPECT_EQ(alone.result, S_OK);
    EXPECT_EQ(alone.text, kExampleTagString);
    const TextResult appended = zuattach::CreateTagStringFromList(list, "Dear all,\r\n");
    EXPECT_EQ(appended.result, S_OK);
    // The tag string follows the text directly, and the space after the line break is its own
    // first character.
    EXPECT_EQ(appended.text, std::string("Dear all,\r\n") + kExampleTagString);
}

TEST(TextTagString, ARetryKeepsTheTextGiven) {
    // 400 entries of 20 bytes and more pass the first 4096 bytes after the text.
    CZuAttachmentInfoList list = NumberedList(400);
    std::string tags = " <<ZUBEGIN>> <<UID:m1>>";
    for (int i = 0; i < 400; ++i) {
        tags += "<<c" + std::to_string(i) + "::attachment " + std::to_string(i) + ".pdf>>";
    }
    // The expected tag string has 11014 characters: 23 up to the Message-ID, 10980 for the entries
    // and 11 for this end.
    tags += " <<ZUEND>> ";
    const std::string text = "Dear all,\r\n";
    const TextResult got = zuattach::CreateTagStringFromList(list, text);
    EXPECT_EQ(got.result, S_OK);
    // Full equality also catches a retry that adds the text a second time or starts without it.
    EXPECT_EQ(got.text, text + tags);
}

TEST(TextTagString, AFailureLeavesTheTextAsItWas) {
    CZuAttachmentInfoList list = ExampleList();
    // The two records stay, so the absent Message-ID alone makes the call fail.
    list.RemoveReferenceID_Native();
    const TextResult got = zuattach::CreateTagStringFromList(list, "Dear all,");
    EXPECT_EQ(got.result, TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(got.text, "Dear all,");
}

TEST(TextMimeToTags, TheTagStringOfAMimeText) {
    CZuEncoderMIME encoder;
    CZuAttachmentInfoList list = ExampleList();
    const TextResult got = zuattach::MimeToTags(zuattach::Encode(encoder, list).text);
    EXPECT_EQ(got.result, S_OK);
    EXPECT_EQ(got.text, kExampleTagString);
}

TEST(TextMimeToTags, ATagStringLongerThanItsMimeTextTakesARetry) {
    // Line breaks written as single 0x1F bytes make the MIME text shorter than its tag string.
    const TextResult got = zuattach::MimeToTags("Message-ID: m1\x1f\x1f");
    EXPECT_EQ(got.result, S_OK);
    // The MIME text has 16 bytes and this tag string 34 characters and a NUL, so a buffer sized by
    // the input is too small.
    EXPECT_EQ(got.text, " <<ZUBEGIN>> <<UID:m1>> <<ZUEND>> ");
}

TEST(TextMimeToTags, AListWithoutMessageIdHasNoTagString) {
    // An empty MIME text reads as a list without a Message-ID and fails as
    // AFailureLeavesTheTextAsItWas does.
    const TextResult got = zuattach::MimeToTags("");
    EXPECT_EQ(got.result, TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(got.text, "");
}

// Keeps the lookup it was asked for and answers with a value of 300 bytes, longer than the
// first buffer.
class LongValueEncoder final : public EncoderIAWithoutLookupBase {
  public:
    ZuLong QueryMIMEInfo(ZuULong kind, const unsigned char* key, unsigned char* buffer,
                         ZuULong capacity, ZuULong* needed) override {
        // Recorded before the capacity is checked, so a refused call shows up in m_asked too.
        m_asked.push_back(std::to_string(kind) + ":" + reinterpret_cast<const char*>(key) + ":" +
                          std::to_string(capacity));
        *needed = static_cast<ZuULong>(m_value.size() + 1);
        // Equality is refused as well because the NUL needs a place: 300 bytes are too few for the
        // value, 301 suffice.
        if (capacity <= m_value.size()) {
            return ZU_E_MIMEINFOTOOSMALL;
        }
        std::memcpy(buffer, m_value.c_str(), m_value.size() + 1);
        return S_OK;
    }
    std::string m_value = std::string(300, 'v');
    std::vector<std::string> m_asked;
};

// The first call offers 260 bytes and is told 301, and the second offers just that. Kind and key
// have to be the same in both calls.
TEST(TextQueryMimeInfo, AValueLongerThanTheFirstBufferTakesARetryAtTheNeededSize) {
    LongValueEncoder encoder;
    const TextResult got = zuattach::QueryMIMEInfo(encoder, 1, "text/x-long");
    EXPECT_EQ(got.result, S_OK);
    EXPECT_EQ(got.text, encoder.m_value);
    EXPECT_EQ(encoder.m_asked,
              (std::vector<std::string>{"1:text/x-long:260", "1:text/x-long:301"}));
}

TEST(TextQueryMimeInfo, TheShippedMimesIni) {
    CZuEncoderMIME encoder;
    struct Case {
        ZuULong kind;
        const char* key;
        ZuLong result;
        const char* text;
    };
    // Kind 2 turns an extension without its dot into a MIME type, and kind 1 turns a type into an
    // extension with its dot. An unknown key and an unknown kind fail with different results.
    const Case cases[] = {
        {2, "pdf", S_OK, "application/pdf"},
        {1, "application/pdf", S_OK, ".pdf"},
        {2, "no-such-extension", E_FAIL, ""},
        {3, "pdf", E_UNEXPECTED, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.key);
        const TextResult got = zuattach::QueryMIMEInfo(encoder, c.kind, c.key);
        EXPECT_EQ(got.result, c.result);
        EXPECT_EQ(got.text, c.text);
    }
}

}  // namespace
