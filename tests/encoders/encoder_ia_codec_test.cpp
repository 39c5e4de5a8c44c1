// Encode and Decode of the length-prefixed format: exact texts, sizes, limits, malformed input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoders/ia_test_support.h"

namespace {

using zuattach::test::AddRecord;
using zuattach::test::EncoderIAWithoutLookup;
using zuattach::test::ExactCopy;
using zuattach::test::MakeRecord;
using zuattach::test::RecordsOf;
using zuattach::test::Tags;
using zuattach::test::TagsOf;

// Reads as version 001, tag count 002, then for each tag a three-digit name length, the name, a
// three-digit value length and the value: 019 Content-Description, 005 a.txt, 010 Content-ID, 002
// c1. The fields have no separators, so a wrong length shifts everything after it. The total is 6
// + (3 + 19 + 3 + 5) + (3 + 10 + 3 + 2) = 54 characters.
const std::string kRecordBlock = "001002019Content-Description005a.txt010Content-ID002c1";
// A list block carries its own version, tag count and tags, then a three-digit record count and
// that many complete record blocks, each with its own version. Here the list part takes 3 + 3 + 18
// + 3 = 27 characters and the record 54, which makes 81.
const std::string kListBlock =
    "001001010Message-ID002m1001001002019Content-Description005a.txt010Content-ID002c1";

// Holds the same tags as kListBlock, so the encoding tests can compare against that constant;
// changing one means changing the other and the sizes derived from it.
CZuAttachmentInfoList ExampleList() {
    CZuAttachmentInfoList list;
    list.AddTag("Message-ID", "m1");
    AddRecord(list, MakeRecord("c1", "a.txt"));
    return list;
}

// Capacity in, result, reported size, text written.
struct EncodeResult {
    ZuLong result;
    // The in/out size after the call. It still equals the capacity passed in when the encoder
    // refuses the input, and holds the required size on success or when the buffer is too small.
    ZuULong size;
    // Read up to the first NUL, so it equals kUntouched when the encoder wrote nothing.
    std::string text;
};

// Placed in the output buffer before encoding, so that a failing call can be shown to leave the
// buffer alone.
constexpr char kUntouched[] = "untouched";

// A template so that one helper serves both Encode overloads: the type of object decides whether a
// record or a list is encoded.
template <typename Object>
EncodeResult EncodeWithCapacity(Object& object, ZuULong capacity) {
    EncoderIAWithoutLookup encoder;
    // The 16 spare bytes make room for the marker and its NUL, 10 bytes in all, even when a test
    // asks for a capacity of 1. The encoder is told the bare capacity, not the size of the
    // allocation.
    std::vector<char> buffer(capacity + 16, '\0');
    std::memcpy(buffer.data(), kUntouched, sizeof kUntouched);
    ZuULong size = capacity;
    const ZuLong result = encoder.Encode(&object, &size, buffer.data());
    return {result, size, std::string(buffer.data())};
}

// The reported size is the text length plus 2, here 56, yet a capacity of 55 already succeeds
// because the text and its NUL need no more. At 54 the NUL has no room, so the call fails but
// still reports 56 for the caller to allocate.
TEST(EncoderIARecordEncode, WritesTheExampleBlockAndReportsLengthPlusTwo) {
    CZuAttachmentInfo record = MakeRecord("c1", "a.txt");
    ASSERT_EQ(kRecordBlock.size(), 54u);

    const EncodeResult fits = EncodeWithCapacity(record, 55);
    EXPECT_EQ(fits.result, S_OK);
    EXPECT_EQ(fits.size, 56u);
    EXPECT_EQ(fits.text, kRecordBlock);

    const EncodeResult tooSmall = EncodeWithCapacity(record, 54);
    EXPECT_EQ(tooSmall.result, TYPE_E_BUFFERTOOSMALL);
    EXPECT_EQ(tooSmall.size, 56u);
    EXPECT_EQ(tooSmall.text, kUntouched);
}

// The order is by byte value, not by insertion: the digits of 123 come first, then
// Content-Description before Content-ID, then X-ZU-Content-Size, and the lowercase x-free last. An
// empty value is still written, as length 000 with nothing after it.
TEST(EncoderIARecordEncode, WritesEveryTagByNameInNameOrder) {
    CZuAttachmentInfo record = MakeRecord("c1", "a.txt");
    record.SetSize(1234);
    record.AddTag("x-free", "");
    record.AddTag("123", "456");
    const EncodeResult encoded = EncodeWithCapacity(record, 1000);
    EXPECT_EQ(encoded.result, S_OK);
    EXPECT_EQ(encoded.text,
              "001005003123003456019Content-Description005a.txt010Content-ID002c1"
              "017X-ZU-Content-Size0041234006x-free000");
    EXPECT_EQ(encoded.size, encoded.text.size() + 2);
}

TEST(EncoderIARecordEncode, RefusesRecordsWithoutIdOrDisplayNameAndWritesNothing) {
    // A required tag counts as missing when it is absent, when its value is empty, or when its
    // name differs in case, as content-id does in the last entry.
    const std::vector<Tags> invalid = {
        {{"Content-ID", "c1"}},
        {{"Content-ID", "c1"}, {"Content-Description", ""}},
        {{"Content-Description", "a.txt"}},
        {{"Content-ID", ""}, {"Content-Description", "a.txt"}},
        {{"content-id", "c1"}, {"Content-Description", "a.txt"}},
    };
    for (const Tags& tags : invalid) {
        SCOPED_TRACE(zuattach::test::Describe({{}, {tags}}));
        CZuAttachmentInfo record = MakeRecord(tags);
        const EncodeResult encoded = EncodeWithCapacity(record, 500);
        EXPECT_EQ(encoded.result, TYPE_E_UNSUPFORMAT);
        // An unencodable record leaves the size as passed in, unlike a short buffer, so a caller
        // cannot mistake it for a request for more room.
        EXPECT_EQ(encoded.size, 500u);
        EXPECT_EQ(encoded.text, kUntouched);
    }
}

// An incomplete record and a null pointer give different codes: TYPE_E_UNSUPFORMAT for the record,
// E_INVALIDARG for the pointer.
TEST(EncoderIAValidateAttachment, NeedsIdAndDisplayNameAndRefusesNull) {
    EncoderIAWithoutLookup encoder;
    CZuAttachmentInfo valid = MakeRecord("c1", "a.txt");
    CZuAttachmentInfo invalid = MakeRecord(Tags{{"Content-ID", "c1"}});
    EXPECT_EQ(encoder.ValidateAttachment(&valid), S_OK);
    EXPECT_EQ(encoder.ValidateAttachment(&invalid), TYPE_E_UNSUPFORMAT);
    EXPECT_EQ(encoder.ValidateAttachment(nullptr), E_INVALIDARG);
}

TEST(EncoderIARecordEncode, FieldsUpTo999Fit) {
    // 999 is the largest length three digits can hold, so this value sits exactly on the limit.
    CZuAttachmentInfo record = MakeRecord("c1", std::string(999, 'd').c_str());
    const EncodeResult encoded = EncodeWithCapacity(record, 2000);
    EXPECT_EQ(encoded.result, S_OK);
    EXPECT_EQ(encoded.text.substr(0, 31), "001002019Content-Description999");
    // Version and count take 6, the two length fields of the first tag 6, its name 19 and value
    // 999, the second tag's length fields 6, its name 10 and value 2, and the last 2 is the fixed
    // surplus: 1050 in all.
    EXPECT_EQ(encoded.size, 6u + 6 + 19 + 999 + 6 + 10 + 2 + 2);
}

// A count or length above 999 cannot be written; the encoder refuses it rather than writing a
// wider field, and never asks for a larger buffer.
TEST(EncoderIARecordEncode, CountsAndLengthsAbove999AreRefusedWithNothingWritten) {
    // Each record breaks the limit in one way: a value of 1000 characters, a name of 1000
    // characters, and 1000 tags, made of the two from MakeRecord plus 998 with distinct numeric
    // names.
    std::vector<CZuAttachmentInfo> records;
    records.push_back(MakeRecord("c1", std::string(1000, 'd').c_str()));
    records.push_back(MakeRecord("c1", "a.txt"));
    records.back().AddTag(std::string(1000, 'n').c_str(), "v");
    records.push_back(MakeRecord("c1", "a.txt"));
    for (int i = 0; i < 998; ++i) {
        records.back().AddTag(std::to_string(i).c_str(), "v");
    }
    for (CZuAttachmentInfo& record : records) {
        ZuULong count = 0;
        record.GetNumTags(&count);
        // Capacity 1 shows that the limit takes precedence over a short buffer: the answer must be
        // TYPE_E_UNSUPFORMAT, not TYPE_E_BUFFERTOOSMALL. With 100000 there is ample room, so space
        // cannot be the reason for the refusal.
        for (const ZuULong capacity : {1u, 5000u, 100000u}) {
            SCOPED_TRACE("tags " + std::to_string(count) + ", capacity " +
                         std::to_string(capacity));
            const EncodeResult encoded = EncodeWithCapacity(record, capacity);
            EXPECT_EQ(encoded.result, TYPE_E_UNSUPFORMAT);
            EXPECT_EQ(encoded.size, capacity);
            EXPECT_EQ(encoded.text, kUntouched);
        }
    }
}

TEST(EncoderIARecordEncode, ExactlyNineHundredNinetyNineTagsFit) {
    CZuAttachmentInfo record = MakeRecord("c1", "a.txt");
    // 997 distinct names plus the ID and display name give 999 tags, the highest count that fits
    // the field.
    for (int i = 0; i < 997; ++i) {
        record.AddTag(std::to_string(i).c_str(), "");
    }
    const EncodeResult encoded = EncodeWithCapacity(record, 100000);
    EXPECT_EQ(encoded.result, S_OK);
    EXPECT_EQ(encoded.text.substr(0, 6), "001999");
}

// For a list the reported size is the text length plus 2, plus 2 more for each record: 81 + 2 + 2
// = 85. The smallest accepted capacity is one below that, 84, although the text and its NUL would
// fit in 82. A caller that allocates the reported size meets both rules.
TEST(EncoderIAListEncode, WritesTheExampleBlockAndReportsTwoMorePerRecord) {
    CZuAttachmentInfoList list = ExampleList();
    ASSERT_EQ(kListBlock.size(), 81u);

    const EncodeResult fits = EncodeWithCapacity(list, 84);
    EXPECT_EQ(fits.result, S_OK);
    EXPECT_EQ(fits.size, 85u);
    EXPECT_EQ(fits.text, kListBlock);

    const EncodeResult tooSmall = EncodeWithCapacity(list, 83);
    EXPECT_EQ(tooSmall.result, TYPE_E_BUFFERTOOSMALL);
    EXPECT_EQ(tooSmall.size, 85u);
    EXPECT_EQ(tooSmall.text, kUntouched);
}

// An empty list is valid and still has all three header fields, 9 characters with a reported size
// of 11. Identical records are not merged: three equal ones give a count of 003 and three equal
// blocks.
TEST(EncoderIAListEncode, EmptyListAndSeveralRecords) {
    CZuAttachmentInfoList empty;
    const EncodeResult encodedEmpty = EncodeWithCapacity(empty, 100);
    EXPECT_EQ(encodedEmpty.result, S_OK);
    EXPECT_EQ(encodedEmpty.text, "001000000");
    EXPECT_EQ(encodedEmpty.size, 11u);

    CZuAttachmentInfoList list;
    for (int i = 0; i < 3; ++i) {
        AddRecord(list, MakeRecord("c", "d"));
    }
    const EncodeResult encoded = EncodeWithCapacity(list, 1000);
    EXPECT_EQ(encoded.result, S_OK);
    const std::string record = "001002019Content-Description001d010Content-ID001c";
    EXPECT_EQ(encoded.text, "001000003" + record + record + record);
    EXPECT_EQ(encoded.size, encoded.text.size() + 2 + 2 * 3);
}

// The first record is valid, yet nothing of it reaches the buffer when the second is refused: the
// output is all or nothing.
TEST(EncoderIAListEncode, OneInvalidRecordFailsTheList) {
    CZuAttachmentInfoList list = ExampleList();
    AddRecord(list, MakeRecord(Tags{{"Content-ID", "c2"}}));
    const EncodeResult encoded = EncodeWithCapacity(list, 1000);
    EXPECT_EQ(encoded.result, TYPE_E_UNSUPFORMAT);
    EXPECT_EQ(encoded.size, 1000u);
    EXPECT_EQ(encoded.text, kUntouched);
}

// The small record between two large ones checks that neither its length nor its content is
// affected by the record encoded before it. The expected text is built from the records encoded
// alone, since a list embeds the same blocks unchanged.
TEST(EncoderIAListEncode, RecordsLargerThanTheFirstWorkingBufferAreEncodedWhole) {
    CZuAttachmentInfoList list;
    CZuAttachmentInfo big = MakeRecord("c1", std::string(999, 'a').c_str());
    big.SetLocalName(std::string(999, 'b').c_str());
    big.SetType(std::string(999, 'c').c_str());
    AddRecord(list, big);
    AddRecord(list, MakeRecord("c2", "small"));
    AddRecord(list, big);

    const EncodeResult bigAlone = EncodeWithCapacity(big, 10000);
    ASSERT_EQ(bigAlone.result, S_OK);
    // Guards the premise of the test: if the large record shrank to 2050 characters or fewer, the
    // comparison below could pass without covering the case.
    ASSERT_GT(bigAlone.text.size(), 2050u);
    CZuAttachmentInfo smallRecord = MakeRecord("c2", "small");
    const EncodeResult small = EncodeWithCapacity(smallRecord, 1000);

    const EncodeResult encoded = EncodeWithCapacity(list, 20000);
    EXPECT_EQ(encoded.result, S_OK);
    EXPECT_EQ(encoded.text, "001000003" + bigAlone.text + small.text + bigAlone.text);
    EXPECT_EQ(encoded.size, encoded.text.size() + 2 + 2 * 3);
}

TEST(EncoderIAListEncode, CountsAndLengthsAbove999AreRefusedWithNothingWritten) {
    // One limit is broken per list: 1000 list tags, 1000 records, a tag name of 1000 characters,
    // and a tag value of 1000 characters.
    std::vector<CZuAttachmentInfoList> lists(4);
    for (int i = 0; i < 1000; ++i) {
        lists[0].AddTag(std::to_string(i).c_str(), "");
        AddRecord(lists[1], MakeRecord("c", "d"));
    }
    lists[2].AddTag(std::string(1000, 'n').c_str(), "");
    lists[3].AddTag("Message-ID", std::string(1000, 'm').c_str());
    for (CZuAttachmentInfoList& list : lists) {
        // The largest of these lists needs about 51000 characters, so 200000 is enough room for
        // each and a refusal there can come only from the limit.
        for (const ZuULong capacity : {1u, 200000u}) {
            SCOPED_TRACE("list " + std::to_string(&list - lists.data()) + ", capacity " +
                         std::to_string(capacity));
            const EncodeResult encoded = EncodeWithCapacity(list, capacity);
            EXPECT_EQ(encoded.result, TYPE_E_UNSUPFORMAT);
            EXPECT_EQ(encoded.size, capacity);
            EXPECT_EQ(encoded.text, kUntouched);
        }
    }
}

// The record has 2 + 998 = 1000 tags while the list's own counts are within range, so the fault
// lies one level down. The block would take under 10000 characters, and the record's refusal must
// come back as the list's result rather than as a request for more room.
TEST(EncoderIAListEncode, ARecordAbove999TagsFailsTheListWithoutRetrying) {
    CZuAttachmentInfoList list;
    CZuAttachmentInfo record = MakeRecord("c1", "a.txt");
    for (int i = 0; i < 998; ++i) {
        record.AddTag(std::to_string(i).c_str(), "");
    }
    AddRecord(list, record);
    const EncodeResult encoded = EncodeWithCapacity(list, 100000);
    EXPECT_EQ(encoded.result, TYPE_E_UNSUPFORMAT);
    EXPECT_EQ(encoded.size, 100000u);
}

TEST(EncoderIAEncode, NullArgumentsAreRefused) {
    EncoderIAWithoutLookup encoder;
    CZuAttachmentInfo record = MakeRecord("c1", "a.txt");
    CZuAttachmentInfoList list;
    char buffer[100] = "x";
    ZuULong size = sizeof buffer;
    // The cast picks the overload; a bare nullptr would fit both the record and the list pointer.
    EXPECT_EQ(encoder.Encode(static_cast<CZuAttachmentInfo*>(nullptr), &size, buffer),
              E_INVALIDARG);
    EXPECT_EQ(encoder.Encode(&record, nullptr, buffer), E_INVALIDARG);
    EXPECT_EQ(encoder.Encode(&record, &size, nullptr), E_INVALIDARG);
    EXPECT_EQ(encoder.Encode(static_cast<CZuAttachmentInfoList*>(nullptr), &size, buffer),
              E_INVALIDARG);
    EXPECT_EQ(encoder.Encode(&list, nullptr, buffer), E_INVALIDARG);
    EXPECT_EQ(encoder.Encode(&list, &size, nullptr), E_INVALIDARG);
    // Checked once after all six calls, because none of them may change the size or the buffer.
    EXPECT_EQ(size, sizeof buffer);
    EXPECT_STREQ(buffer, "x");
}

// This check passes even a record without tags and a null list, so its S_OK does not mean that
// Encode will succeed: Encode applies the ID and display name rule to the records itself.
TEST(EncoderIAValidateList, AcceptsEveryList) {
    EncoderIAWithoutLookup encoder;
    CZuAttachmentInfoList list;
    AddRecord(list, MakeRecord(Tags{}));
    EXPECT_EQ(encoder.ValidateAttachmentList(&list), S_OK);
    EXPECT_EQ(encoder.ValidateAttachmentList(nullptr), S_OK);
}

// The end of the block follows from its counts and lengths, not from the end of the text, so
// trailing characters are ignored even when they look like another header. The size goes in as 1
// for a 54-character block, so it is not a limit on the input; it comes back as the number of
// characters read.
TEST(EncoderIARecordDecode, ReadsTheExampleBlockAndStopsAtItsEnd) {
    EncoderIAWithoutLookup encoder;
    for (const std::string& trailing : {std::string(), std::string("001002 and more")}) {
        SCOPED_TRACE("trailing: " + trailing);
        CZuAttachmentInfo record;
        const auto text = ExactCopy(kRecordBlock + trailing);
        ZuULong size = 1;
        EXPECT_EQ(encoder.Decode(&size, text.get(), &record), S_OK);
        EXPECT_EQ(size, 54u);
        EXPECT_EQ(TagsOf(record), (Tags{{"Content-Description", "a.txt"}, {"Content-ID", "c1"}}));
        const char* id = nullptr;
        EXPECT_EQ(record.GetAttachmentID(&id), S_OK);
        EXPECT_STREQ(id, "c1");
    }
}

// Decoding does not clear the target first: Content-ID changes from c1 to c9, while
// Content-Description, which the block does not mention, stays. The block is 6 + 3 + 10 + 3 + 2 =
// 24 characters long.
TEST(EncoderIARecordDecode, AddsToTheRecordReplacingTagsOfTheSameName) {
    EncoderIAWithoutLookup encoder;
    CZuAttachmentInfo record = MakeRecord("c1", "a.txt");
    ZuULong size = 5;
    EXPECT_EQ(encoder.Decode(&size, "001001010Content-ID002c9", &record), S_OK);
    EXPECT_EQ(size, 24u);
    EXPECT_EQ(TagsOf(record), (Tags{{"Content-Description", "a.txt"}, {"Content-ID", "c9"}}));
}

// Lengths alone decide where a field ends, so the digits of 123 and 456 are not taken for number
// fields. The value length 000 at the very end is complete and stores an empty value.
TEST(EncoderIARecordDecode, EmptyValuesAndDigitsInNamesAndValues) {
    EncoderIAWithoutLookup encoder;
    CZuAttachmentInfo record;
    ZuULong size = 1;
    EXPECT_EQ(encoder.Decode(&size, "001002003123003456004name000", &record), S_OK);
    EXPECT_EQ(size, 28u);
    EXPECT_EQ(TagsOf(record), (Tags{{"123", "456"}, {"name", ""}}));
}

// Each number field is read as atol reads its three characters by themselves.
TEST(EncoderIARecordDecode, NumberFieldsReadAsAtolReadsThem) {
    struct Case {
        const char* text;
        ZuLong result;
        Tags tags;
    };
    // Leading blanks, a plus sign and trailing non-digits are accepted, so "1ab", "+01" and "\t1x"
    // all read as 1. Text without digits reads as 0: "abc" is a valid count of no tags but a wrong
    // version. The version is judged before the count is looked for, which is why a bare "000"
    // gives NTE_BAD_VER and not a format error.
    const Case cases[] = {
        {" 01001001a001b", S_OK, {{"a", "b"}}},
        {"1ab+01001a001b", S_OK, {{"a", "b"}}},
        {"001\t1x  1a1xyb", S_OK, {{"a", "b"}}},
        {"001000", S_OK, {}},
        {"001abc", S_OK, {}},
        {"002001001a001b", NTE_BAD_VER, {}},
        {"000", NTE_BAD_VER, {}},
        {"abc", NTE_BAD_VER, {}},
        {"-01001001a001b", NTE_BAD_VER, {}},
        {"+1 001001a001b", S_OK, {{"a", "b"}}},
    };
    EncoderIAWithoutLookup encoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CZuAttachmentInfo record;
        ZuULong size = 1;
        const auto text = ExactCopy(c.text);
        EXPECT_EQ(encoder.Decode(&size, text.get(), &record), c.result);
        if (c.result == S_OK) {
            EXPECT_EQ(size, std::strlen(c.text));
        } else {
            // A failed decode leaves the size as it was, so it cannot be used to find the position
            // of the fault.
            EXPECT_EQ(size, 1u);
        }
        EXPECT_EQ(TagsOf(record), c.tags);
    }
}

// Malformed blocks fail without reading past the NUL (the texts are exact heap copies, so
// AddressSanitizer would see an over-read); what was stored before the fault stays.
TEST(EncoderIARecordDecode, MalformedBlocksFail) {
    struct Case {
        const char* text;
        Tags stored;
    };
    // The cases cover number fields cut short, negative counts and lengths, and names or values
    // shorter than announced. In the last three the count promises more tags than the text holds:
    // 001002001a001b announces two, stores a = b, and fails where the second name length should
    // start.
    const Case cases[] = {
        {"", {}},
        {"00", {}},
        {"001", {}},
        {"0010", {}},
        {"001-01001a001b", {}},
        {"001001-01a001b", {}},
        {"001001001a-01b", {}},
        {"001001005abc", {}},
        {"001001001a005bc", {}},
        {"001001001a", {}},
        {"001001001a00", {}},
        {"001002001a001b", {{"a", "b"}}},
        {"001002001a001b001c0", {{"a", "b"}}},
        {"001999001a001b", {{"a", "b"}}},
    };
    EncoderIAWithoutLookup encoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CZuAttachmentInfo record;
        ZuULong size = 7;
        const auto text = ExactCopy(c.text);
        EXPECT_EQ(encoder.Decode(&size, text.get(), &record), TYPE_E_UNSUPFORMAT);
        EXPECT_EQ(size, 7u);
        EXPECT_EQ(TagsOf(record), c.stored);
    }
}

// The list part ends after 27 characters and the record after 54 more, so the size is 81 with or
// without the trailing text.
TEST(EncoderIAListDecode, ReadsTheExampleBlockAndStopsAtItsEnd) {
    EncoderIAWithoutLookup encoder;
    for (const std::string& trailing : {std::string(), std::string("001 more text")}) {
        SCOPED_TRACE("trailing: " + trailing);
        CZuAttachmentInfoList list;
        const auto text = ExactCopy(kListBlock + trailing);
        ZuULong size = 3;
        EXPECT_EQ(encoder.Decode(&size, text.get(), &list), S_OK);
        EXPECT_EQ(size, 81u);
        EXPECT_EQ(TagsOf(list), (Tags{{"Message-ID", "m1"}}));
        const char* messageId = nullptr;
        EXPECT_EQ(list.GetReferenceID_Native(&messageId), S_OK);
        EXPECT_STREQ(messageId, "m1");
        EXPECT_EQ(RecordsOf(list),
                  (std::vector<Tags>{{{"Content-Description", "a.txt"}, {"Content-ID", "c1"}}}));
    }
}

// List tags of the same name are replaced, but records are appended after those already present.
// The tag free belongs to the first decoded record and must not turn up in the second, which would
// happen if one record object were filled again without being emptied.
TEST(EncoderIAListDecode, AppendsRecordsAndKeepsEachRecordsOwnTags) {
    EncoderIAWithoutLookup encoder;
    CZuAttachmentInfoList list;
    AddRecord(list, MakeRecord("c0", "old"));
    list.AddTag("Keep", "k");
    const std::string text =
        "001001004Keep003new002"
        "001003019Content-Description001a010Content-ID002c1004free001f"
        "001002019Content-Description001b010Content-ID002c2";
    ZuULong size = 1;
    // The temporary copy lives until the end of this statement and is freed before the checks
    // below, so the list must not keep pointers into the text.
    EXPECT_EQ(encoder.Decode(&size, ExactCopy(text).get(), &list), S_OK);
    EXPECT_EQ(size, text.size());
    EXPECT_EQ(TagsOf(list), (Tags{{"Keep", "new"}}));
    EXPECT_EQ(RecordsOf(list),
              (std::vector<Tags>{
                  {{"Content-Description", "old"}, {"Content-ID", "c0"}},
                  {{"Content-Description", "a"}, {"Content-ID", "c1"}, {"free", "f"}},
                  {{"Content-Description", "b"}, {"Content-ID", "c2"}},
              }));
}

TEST(EncoderIAListDecode, EmptyListAndZeroSize) {
    EncoderIAWithoutLookup encoder;
    CZuAttachmentInfoList list;
    ZuULong size = 9;
    EXPECT_EQ(encoder.Decode(&size, "001000000", &list), S_OK);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(RecordsOf(list), std::vector<Tags>{});
    EXPECT_EQ(TagsOf(list), Tags{});

    // A size of 0 on entry means there is nothing to read: the call succeeds, leaves the target
    // unchanged and ignores the text. This is why the other decoding tests start with a nonzero
    // size.
    size = 0;
    EXPECT_EQ(encoder.Decode(&size, kListBlock.c_str(), &list), S_OK);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(RecordsOf(list), std::vector<Tags>{});

    CZuAttachmentInfo record;
    // The size is still 0 from the list call, so the record overload is tested for the same rule.
    EXPECT_EQ(encoder.Decode(&size, kRecordBlock.c_str(), &record), S_OK);
    EXPECT_EQ(TagsOf(record), Tags{});
}

TEST(EncoderIAListDecode, VersionOfTheListAndOfEachRecordIsChecked) {
    EncoderIAWithoutLookup encoder;
    CZuAttachmentInfoList list;
    ZuULong size = 1;
    EXPECT_EQ(encoder.Decode(&size, "002000000", &list), NTE_BAD_VER);
    // The list header 001 000 002 is followed by a good record, a = b, and by one whose version is
    // 002. The first record has been added by the time the second is rejected, and it stays in the
    // list.
    const std::string badSecond = "001000002001001001a001b002001001a001c";
    EXPECT_EQ(encoder.Decode(&size, ExactCopy(badSecond).get(), &list), NTE_BAD_VER);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(RecordsOf(list), (std::vector<Tags>{{{"a", "b"}}}));
}

TEST(EncoderIAListDecode, MalformedBlocksFail) {
    // The early cases break the list's own tags, the middle ones its record count, and the last
    // ones a record. In 001000002001000 two records are announced but only one is there; 001000 is
    // a complete record without tags, so the fault is the absent second one.
    const char* const cases[] = {
        "",
        "0010",
        "001-01",
        "001001",
        "001001001a001",
        "001000",
        "00100000",
        "001000-01",
        "001000001",
        "001000002001000",
        "001000001001001001a005b",
        "001000001001-01",
    };
    EncoderIAWithoutLookup encoder;
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        CZuAttachmentInfoList list;
        ZuULong size = 7;
        EXPECT_EQ(encoder.Decode(&size, ExactCopy(c).get(), &list), TYPE_E_UNSUPFORMAT);
        EXPECT_EQ(size, 7u);
    }
}

// Both overloads check their three pointers, and the shared size must still be 9 after all six
// calls.
TEST(EncoderIADecode, NullArgumentsAreRefused) {
    EncoderIAWithoutLookup encoder;
    CZuAttachmentInfo record;
    CZuAttachmentInfoList list;
    ZuULong size = 9;
    EXPECT_EQ(encoder.Decode(nullptr, "001000000", &list), E_INVALIDARG);
    EXPECT_EQ(encoder.Decode(&size, nullptr, &list), E_INVALIDARG);
    EXPECT_EQ(encoder.Decode(&size, "001000000", static_cast<CZuAttachmentInfoList*>(nullptr)),
              E_INVALIDARG);
    EXPECT_EQ(encoder.Decode(nullptr, "001000", &record), E_INVALIDARG);
    EXPECT_EQ(encoder.Decode(&size, nullptr, &record), E_INVALIDARG);
    EXPECT_EQ(encoder.Decode(&size, "001000", static_cast<CZuAttachmentInfo*>(nullptr)),
              E_INVALIDARG);
    EXPECT_EQ(size, 9u);
}

// The values are chosen to strain the format: an empty value, one with a space, a negative size,
// the largest 32-bit date, a value that looks like number fields, and 999 bytes of 0xFF, which
// test the maximum length and bytes outside ASCII.
TEST(EncoderIARoundTrip, ListsComeBackWithEveryTag) {
    CZuAttachmentInfoList list;
    list.AddTag("Message-ID", "<m1@example.org>");
    list.AddTag("X-ZU-Content-Hash", "");
    list.AddTag("X-ZU-ReferenceID_IMAP4", "12 34");
    CZuAttachmentInfo first = MakeRecord("<c1@x>", "Report 2024.pdf");
    first.SetDateTime(4294967295u);
    first.SetSize(-1);
    first.AddTag("digits", "0010020030");
    AddRecord(list, first);
    AddRecord(list, MakeRecord("c2", std::string(999, '\xff').c_str()));

    EncoderIAWithoutLookup encoder;
    std::vector<char> buffer(5000);
    ZuULong size = static_cast<ZuULong>(buffer.size());
    ASSERT_EQ(encoder.Encode(&list, &size, buffer.data()), S_OK);

    CZuAttachmentInfoList decoded;
    ZuULong read = 1;
    ASSERT_EQ(encoder.Decode(&read, buffer.data(), &decoded), S_OK);
    EXPECT_EQ(read, std::strlen(buffer.data()));
    // Encode and Decode report different sizes for the same block: Decode gives the text length,
    // Encode adds 2 and another 2 for each of the two records, so the difference is 6.
    EXPECT_EQ(read + 2 + 2 * 2, size);
    EXPECT_EQ(TagsOf(decoded), TagsOf(list));
    EXPECT_EQ(RecordsOf(decoded), RecordsOf(list));
}

}  // namespace
