// CreateListFromTagString: finding the block, taking the entries, cutting the block out.
#include <gtest/gtest.h>

#include <zuattach/tag_string.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tagstring/tag_string_test_support.h"

namespace {

using zuattach::test::EntriesOf;
using zuattach::test::Entry;
using zuattach::test::MakeList;
using zuattach::test::MessageIdOf;

// The state after a call: its result, the text left in the buffer, and all that the list then
// holds, including what was in it before the call.
struct ReadResult {
    ZuLong result;
    std::string text;
    std::string messageId;
    std::vector<Entry> entries;
};

// Reads from an exact heap copy, so that AddressSanitizer sees any read past the NUL.
ReadResult Read(const std::string& input, CZuAttachmentInfoList& list) {
    // The call cuts the block out of the text it is given, so it needs a writable buffer rather
    // than the constant input.
    std::unique_ptr<char[]> text(new char[input.size() + 1]);
    // The extra byte is the terminating NUL, which marks the end of the text for the reader.
    std::memcpy(text.get(), input.c_str(), input.size() + 1);
    const ZuLong result = CreateListFromTagString(text.get(), &list);
    // The text is copied into a string here, before the buffer is freed on return. It is taken up
    // to its NUL, so it shows the shortened text.
    return {result, text.get(), MessageIdOf(list), EntriesOf(list)};
}

// For cases that start from an empty list. The list may go out of scope on return because the
// result holds its own strings.
ReadResult Read(const std::string& input) {
    CZuAttachmentInfoList list;
    return Read(input, list);
}

struct Case {
    const char* name;
    std::string input;
    std::string text;
    std::string messageId;
    std::vector<Entry> entries;
};

class CreateListFromTagStringCases : public testing::TestWithParam<Case> {};

// Each case in the table has to succeed; inputs that are refused are tested further down, where
// the text and the list must stay unchanged.
TEST_P(CreateListFromTagStringCases, ReadsTheBlockAndCutsItOut) {
    const Case& c = GetParam();
    const ReadResult read = Read(c.input);
    EXPECT_EQ(read.result, S_OK);
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.messageId, c.messageId);
    EXPECT_EQ(read.entries, c.entries);
}

// The blanks beside the markers go with the block, so "a <<ZUBEGIN>> ... <<ZUEND>> b" leaves "ab".
// A marker with its blanks is preferred even to a bare one standing earlier. Inside the block,
// "::" is looked for before "UID:", so "UID:x::y" is an entry with the id "UID:x". Without "::",
// the first "UID:" is cut out and the rest is the message id: "idUID:42UID:" gives "id42UID:".
const Case kCases[] = {
    {"Example",
     "Hello. <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>><<c2::b.doc>> <<ZUEND>> ",
     "Hello.",
     "m1",
     {{"c1", "a.txt"}, {"c2", "b.doc"}}},
    {"TextAfterTheBlockStays", "a <<ZUBEGIN>> <<UID:m1>> <<ZUEND>> b\r\nc", "ab\r\nc", "m1", {}},
    {"BeginAtTheFirstByte", "<<ZUBEGIN>> <<UID:m1>> <<ZUEND>> tail", "tail", "m1", {}},
    {"EndAtTheLastByte", "Body <<ZUBEGIN>> <<c1::a>> <<ZUEND>>", "Body", "<none>", {{"c1", "a"}}},
    {"BlankFormOfTheBeginMarkerIsPreferred",
     "<<ZUBEGIN>>x <<ZUBEGIN>> <<UID:m>> <<ZUEND>> ",
     "<<ZUBEGIN>>x",
     "m",
     {}},
    {"BlankFormsOfTheEndMarkerArePreferred",
     "<<ZUBEGIN>><<a::b>><<ZUEND>>x <<ZUEND>> y",
     "y",
     "<none>",
     {{"a", "b"}}},
    {"SecondEndFormBeforeTheThird",
     "<<ZUBEGIN>><<a::b>><<ZUEND>>x<<ZUEND>> y",
     "y",
     "<none>",
     {{"a", "b"}}},
    {"OnlyTheFirstBlockIsRead",
     "1 <<ZUBEGIN>> <<c1::a>> <<ZUEND>> 2 <<ZUBEGIN>> <<c2::b>> <<ZUEND>> ",
     "12 <<ZUBEGIN>> <<c2::b>> <<ZUEND>> ",
     "<none>",
     {{"c1", "a"}}},
    {"NoEntries", "x <<ZUBEGIN>> <<ZUEND>> y", "xy", "<none>", {}},
    {"EmptyIdAndName", " <<ZUBEGIN>> <<::>> <<ZUEND>> ", "", "<none>", {{"", ""}}},
    {"UidBeforeTheSeparatorIsPartOfTheId",
     " <<ZUBEGIN>> <<UID:x::y>> <<ZUEND>> ",
     "",
     "<none>",
     {{"UID:x", "y"}}},
    {"TheLaterUidWins", " <<ZUBEGIN>> <<UID:a>>x<<UID:b>> <<ZUEND>> ", "", "b", {}},
    {"UidIsCutOutOfTheInnerText", " <<ZUBEGIN>> <<idUID:42UID:>> <<ZUEND>> ", "", "id42UID:", {}},
    {"IdIsSplitAtTheFirstSeparator",
     " <<ZUBEGIN>> <<a::b::c>> <<ZUEND>> ",
     "",
     "<none>",
     {{"a", "b::c"}}},
    {"OtherEntriesAreIgnored", " <<ZUBEGIN>> <<plain>><<uid:x>> <<ZUEND>> ", "", "<none>", {}},
    {"TextBetweenEntriesIsSkipped",
     " <<ZUBEGIN>> junk<<a::1>> > < junk<<b::2>>! <<ZUEND>> ",
     "",
     "<none>",
     {{"a", "1"}, {"b", "2"}}},
    {"ANameHoldingTwoClosersIsCut",
     " <<ZUBEGIN>> <<c1::a>>b>><<c2::d>> <<ZUEND>> ",
     "",
     "<none>",
     {{"c1", "a"}, {"c2", "d"}}},
    {"AnEntryRunsToTheFirstCloser",
     " <<ZUBEGIN>> <<c1::a>><<c2::b <<c3::c>> <<ZUEND>> ",
     "",
     "<none>",
     {{"c1", "a"}, {"c2", "b <<c3::c"}}},
    {"AnOpenerAtTheEndStartsNoEntry",
     " <<ZUBEGIN>> <<c1::a>><<c2::b <<ZUEND>> ",
     "",
     "<none>",
     {{"c1", "a"}}},
    {"ThreeOpenersKeepOneInTheId",
     " <<ZUBEGIN>> <<<a::b>> <<ZUEND>> ",
     "",
     "<none>",
     {{"<a", "b"}}},
    {"LineBreaksOutsideTheBlockStay",
     "a\r\n <<ZUBEGIN>> <<c::d>> <<ZUEND>> \nb",
     "a\r\n\nb",
     "<none>",
     {{"c", "d"}}},
    // A run of ">" after the first ">>" belongs to the entry; only its last two close it.
    {"BracketedMessageIdComesBackWhole",
     " <<ZUBEGIN>> <<UID:<m1@x>>> <<ZUEND>> ",
     "",
     "<m1@x>",
     {}},
    {"BracketedNameComesBackWhole",
     " <<ZUBEGIN>> <<c1::<a>>> <<ZUEND>> ",
     "",
     "<none>",
     {{"c1", "<a>"}}},
    {"NameEndingInTwoClosersComesBackWhole",
     " <<ZUBEGIN>> <<c1::a>>>><<c2::b>> <<ZUEND>> ",
     "",
     "<none>",
     {{"c1", "a>>"}, {"c2", "b"}}},
    {"NameHoldingThreeClosersKeepsOne",
     " <<ZUBEGIN>> <<c1::a>>>b>> <<ZUEND>> ",
     "",
     "<none>",
     {{"c1", "a>"}}},
    {"ARunBeforeTheEndMarkerWithoutBlank", "<<ZUBEGIN>><<UID:<m>>><<ZUEND>>", "", "<m>", {}},
};

// The generator names each test after its case instead of its index, so a failure tells which row
// broke and rows can be moved without renaming tests.
INSTANTIATE_TEST_SUITE_P(Table, CreateListFromTagStringCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The block holds no UID, so the message id "old" has to survive, as do the earlier records and
// the other list tag. New records follow the old ones in the order of the text.
TEST(CreateListFromTagString, AppendsToTheListAndKeepsItsTags) {
    CZuAttachmentInfoList list = MakeList("old", {{"x", "1"}, {"y", "2"}});
    list.AddTag("X-ZU-ReferenceID_POP3", "pop");
    const ReadResult read = Read(" <<ZUBEGIN>> <<c1::a>><<c2::b>> <<ZUEND>> ", list);
    EXPECT_EQ(read.result, S_OK);
    EXPECT_EQ(read.messageId, "old");
    EXPECT_EQ(read.entries, (std::vector<Entry>{{"x", "1"}, {"y", "2"}, {"c1", "a"}, {"c2", "b"}}));
    const char* pop = nullptr;
    EXPECT_EQ(list.GetReferenceID_POP3(&pop), S_OK);
    EXPECT_STREQ(pop, "pop");

    // A record read from an entry holds the two tags and nothing else.
    CZuAttachmentInfo* record = nullptr;
    // Index 3 is the last of the four records, the one read from "<<c2::b>>"; the first two were
    // made by MakeList.
    list.GetAttachment(3, &record);
    ZuULong tagCount = 0;
    record->GetNumTags(&tagCount);
    EXPECT_EQ(tagCount, 2u);
}

TEST(CreateListFromTagString, ASecondCallReadsTheSecondBlock) {
    CZuAttachmentInfoList list;
    // An array rather than a pointer to a literal, because both calls shorten it in place. The
    // first leaves "12 <<ZUBEGIN>> <<c2::b>> <<ZUEND>> 3", the second "123".
    char text[] = "1 <<ZUBEGIN>> <<c1::a>> <<ZUEND>> 2 <<ZUBEGIN>> <<c2::b>> <<ZUEND>> 3";
    ASSERT_EQ(CreateListFromTagString(text, &list), S_OK);
    ASSERT_EQ(CreateListFromTagString(text, &list), S_OK);
    EXPECT_STREQ(text, "123");
    EXPECT_EQ(EntriesOf(list), (std::vector<Entry>{{"c1", "a"}, {"c2", "b"}}));
    // With both blocks gone there are no markers left, so a caller that loops until this result
    // has read every block.
    EXPECT_EQ(CreateListFromTagString(text, &list), TYPE_E_UNSUPFORMAT);
}

// Two kinds of refusal: no begin marker with an end marker after it, and a line break inside the
// block. Either "\r" or "\n" alone is enough, also between entries or within a UID.
TEST(CreateListFromTagString, FailuresChangeNeitherTextNorList) {
    struct Failure {
        std::string input;
        ZuLong result;
    };
    const Failure failures[] = {
        {"no markers at all", TYPE_E_UNSUPFORMAT},
        {"<<ZUEND>> before <<ZUBEGIN>> <<c::d>>", TYPE_E_UNSUPFORMAT},
        {"only <<ZUEND>> here", TYPE_E_UNSUPFORMAT},
        {"<<ZUBEGIN>", TYPE_E_UNSUPFORMAT},
        {" <<ZUBEGIN>> <<c::d>> <<ZUEND", TYPE_E_UNSUPFORMAT},
        {" <<ZUBEGIN>> <<c::d>>\r <<ZUEND>> ", ZU_E_TAGBLOCKLINEBREAK},
        {" <<ZUBEGIN>> <<UID:m\n>> <<ZUEND>> ", ZU_E_TAGBLOCKLINEBREAK},
        {"\n <<ZUBEGIN>>\n<<ZUEND>> \n", ZU_E_TAGBLOCKLINEBREAK},
        {"", TYPE_E_UNSUPFORMAT},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.input);
        // The list starts with a message id and a record, so that an entry or UID taken over
        // before the failure was noticed would show. In the case with "UID:m\n", the id must still
        // be "m0".
        CZuAttachmentInfoList list = MakeList("m0", {{"c0", "d0"}});
        const ReadResult read = Read(f.input, list);
        EXPECT_EQ(read.result, f.result);
        // The whole input has to be there still, so nothing may be cut out before the block is
        // known to be good.
        EXPECT_EQ(read.text, f.input);
        EXPECT_EQ(read.messageId, "m0");
        EXPECT_EQ(read.entries, (std::vector<Entry>{{"c0", "d0"}}));
    }
}

TEST(CreateListFromTagString, NullArguments) {
    CZuAttachmentInfoList list;
    // A block that would be read successfully, so only the null argument can be the reason for the
    // refusal, and a cut made before the list is checked would show.
    char text[] = " <<ZUBEGIN>> <<c::d>> <<ZUEND>> ";
    EXPECT_EQ(CreateListFromTagString(nullptr, &list), E_INVALIDARG);
    EXPECT_EQ(CreateListFromTagString(text, nullptr), E_INVALIDARG);
    EXPECT_STREQ(text, " <<ZUBEGIN>> <<c::d>> <<ZUEND>> ");
    EXPECT_EQ(EntriesOf(list), std::vector<Entry>{});
}

// What the writer appends, the reader takes out again, leaving the text as it was; bracketed
// ids survive the trip.
TEST(TagStringRoundTrip, LeavesTheTextAndKeepsTheValues) {
    // Values that touch the syntax. The name "a>>" meets the closing ">>" in a run of four, of
    // which only the last two close the entry. Colons in a name are harmless since the id ends at
    // the first "::", and an empty name must still give a record.
    const std::vector<Entry> entries = {{"<c1@example.org>", "Report 2024.pdf"},
                                        {"c2", "a>>"},
                                        {"c3", ""},
                                        {"c4", "name::with::colons"},
                                        {"<c5>", "<b>"}};
    CZuAttachmentInfoList list = MakeList("<m1@example.org>", entries);
    // The line breaks stand outside the block, where they are allowed, and the last one comes
    // right before the place where the block is appended.
    const std::string body = "Dear reader,\r\nsee attached.\r\n";
    // The zero fill terminates the body, whose own NUL is not copied below, and leaves room for
    // the block after it.
    std::vector<char> buffer(1000, '\0');
    std::memcpy(buffer.data(), body.c_str(), body.size());
    // The size of the whole buffer, not the length of the body.
    ZuULong size = static_cast<ZuULong>(buffer.size());
    ASSERT_EQ(CreateTagStringFromList(&list, &size, buffer.data()), S_OK);

    // A fresh list, so that what is compared below can only have come from the text.
    CZuAttachmentInfoList read;
    ASSERT_EQ(CreateListFromTagString(buffer.data(), &read), S_OK);
    EXPECT_EQ(std::string(buffer.data()), body);
    EXPECT_EQ(MessageIdOf(read), "<m1@example.org>");
    EXPECT_EQ(EntriesOf(read), entries);
}

}  // namespace
