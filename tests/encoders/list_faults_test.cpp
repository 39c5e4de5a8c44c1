// The encoders' list rules as the exported functions report them: every fault with its record,
// tag, value and number, in the order the operation meets them, and the code the operation
// answers for the first; and the list validation through a derived ValidateAttachment.
#include <gtest/gtest.h>

#include <zuattach/text.h>
#include <zuattach/zuattach.h>

#include <string>
#include <vector>

#include "support/fault_support.h"
#include "support/list_support.h"

namespace {

using zuattach::test::Fault;
using zuattach::test::FaultsOf;
using zuattach::test::ListContent;
using zuattach::test::RecordTags;
using zuattach::test::RuleFunction;
using zuattach::test::WithNumberedTags;

// An empty fault list means that the operation must accept the content; otherwise the faults stand
// in the order in which the rule reports them. A fault reads: code, kind, record index, index of
// the earlier record that it repeats, tag, value, number. An index of -1 stands for no record, so
// a fault of the list's own tags has -1 in both places.
struct Case {
    const char* label;
    ListContent content;
    std::vector<Fault> faults;
};

// Each case's faults, and the operation's answer: S_OK without a fault, else the first one's
// code. The sink that stops gets the first fault alone.
template <typename Answer>
void CheckCases(RuleFunction rule, const std::vector<Case>& cases, Answer answer) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CZuAttachmentInfoList list;
        zuattach::test::Fill(list, c.content);
        // Starts as a failure code, so the S_OK expected below has to come from the rule function.
        // Faults in the list don't make that call fail: they reach the sink, and the call itself
        // still answers S_OK.
        ZuLong result = E_FAIL;
        EXPECT_EQ(FaultsOf(rule, list, result), c.faults);
        EXPECT_EQ(result, S_OK);
        // The same list is walked again with a sink that answers ZU_FAULTS_STOP. The result of
        // this stopped walk is not compared.
        const std::vector<Fault> first = FaultsOf(rule, list, result, ZU_FAULTS_STOP);
        EXPECT_EQ(first,
                  c.faults.empty() ? std::vector<Fault>() : std::vector<Fault>{c.faults.front()});
        // The real operation runs last, on the list that both walks have already passed over, so
        // it also shows that the rule functions leave the list fit for use.
        EXPECT_EQ(answer(list), c.faults.empty() ? S_OK : c.faults.front().code);
    }
}

// A repeat names the first record that holds the value, not the nearest one: with the id a1 in
// records 0, 1 and 3, records 1 and 3 both point to 0. Faults come record by record, and within a
// record the id comes before the name.
TEST(ValidationFaults, NamesEachMissingEmptyAndRepeatedTag) {
    const std::vector<Case> cases = {
        {"a valid list", {{}, {RecordTags("a1", "a.txt"), RecordTags("a2", "b.txt")}}, {}},
        {"no id, then an empty name",
         {{}, {{{"Content-Description", "a.txt"}}, RecordTags("a2", "")}},
         {{TYPE_E_UNSUPFORMAT, ZU_FAULT_TAG_MISSING, 0, -1, "Content-ID", "", 0},
          {TYPE_E_UNSUPFORMAT, ZU_FAULT_TAG_EMPTY, 1, -1, "Content-Description", "", 0}}},
        {"an id three times and a name twice",
         {{},
          {RecordTags("a1", "n1"), RecordTags("a1", "n2"), RecordTags("a2", "n1"),
           RecordTags("a1", "n3")}},
         {{TYPE_E_DUPLICATEID, ZU_FAULT_TAG_REPEATED, 1, 0, "Content-ID", "a1", 0},
          {TYPE_E_NAMECONFLICT, ZU_FAULT_TAG_REPEATED, 2, 0, "Content-Description", "n1", 0},
          {TYPE_E_DUPLICATEID, ZU_FAULT_TAG_REPEATED, 3, 0, "Content-ID", "a1", 0}}},
        {"the id and the name of one record repeated: the id first",
         {{}, {RecordTags("a1", "n1"), RecordTags("a1", "n1")}},
         {{TYPE_E_DUPLICATEID, ZU_FAULT_TAG_REPEATED, 1, 0, "Content-ID", "a1", 0},
          {TYPE_E_NAMECONFLICT, ZU_FAULT_TAG_REPEATED, 1, 0, "Content-Description", "n1", 0}}},
        {"empty values repeat nothing; a record without a name still has its id",
         {{},
          {RecordTags("", "n1"),
           RecordTags("", "n2"),
           {{"Content-ID", "a1"}},
           RecordTags("a1", "n3")}},
         {{TYPE_E_UNSUPFORMAT, ZU_FAULT_TAG_EMPTY, 0, -1, "Content-ID", "", 0},
          {TYPE_E_UNSUPFORMAT, ZU_FAULT_TAG_EMPTY, 1, -1, "Content-ID", "", 0},
          {TYPE_E_UNSUPFORMAT, ZU_FAULT_TAG_MISSING, 2, -1, "Content-Description", "", 0},
          {TYPE_E_DUPLICATEID, ZU_FAULT_TAG_REPEATED, 3, 2, "Content-ID", "a1", 0}}},
        {"values compare as bytes", {{}, {RecordTags("a1", "n"), RecordTags("A1", "N")}}, {}},
    };
    // The validation has no output text, so its return code alone is compared with the first
    // fault.
    CheckCases(ZuValidationFaults, cases, [](CZuAttachmentInfoList& list) {
        CZuEncoderMIME encoder;
        return encoder.ValidateAttachmentList(&list);
    });
}

TEST(LengthPrefixedFaults, NamesEachCountAndLengthPastThreeDigits) {
    // One byte past the longest text that three digits can count. It serves as both name and value
    // of one tag, which therefore yields two faults, the name's first.
    const std::string long1000(1000, 'v');
    ListContent manyRecords;
    // The ids c0 to c999 differ but all names are "f". The validation rule would report those
    // names as repeated; this rule reports the record count alone.
    for (int i = 0; i < 1000; ++i) {
        manyRecords.records.push_back(RecordTags("c" + std::to_string(i), "f"));
    }
    // RecordTags gives two tags, so 997 numbered ones make 999, which passes, and 998 make 1000,
    // which doesn't. On the list one long tag and 999 numbered ones make 1000. The count of tags
    // is reported before the lengths of the single tags, and the number of a fault is the count or
    // length that was found.
    const std::vector<Case> cases = {
        {"999 of everything",
         {WithNumberedTags({}, 999),
          {WithNumberedTags(RecordTags("a1", std::string(999, 'n')), 997)}},
         {}},
        {"1000 records",
         manyRecords,
         {{TYPE_E_UNSUPFORMAT, ZU_FAULT_TOO_MANY_RECORDS, -1, -1, "", "", 1000}}},
        {"1000 list tags with a name and a value of 1000 bytes among them",
         {WithNumberedTags({{long1000, long1000}}, 999), {}},
         {{TYPE_E_UNSUPFORMAT, ZU_FAULT_TOO_MANY_TAGS, -1, -1, "", "", 1000},
          {TYPE_E_UNSUPFORMAT, ZU_FAULT_NAME_TOO_LONG, -1, -1, long1000, long1000, 1000},
          {TYPE_E_UNSUPFORMAT, ZU_FAULT_VALUE_TOO_LONG, -1, -1, long1000, long1000, 1000}}},
        {"records without a name, of 1000 tags, with a long value; repeats count for nothing",
         {{},
          {{{"Content-ID", "a1"}},
           WithNumberedTags(RecordTags("a1", "n"), 998),
           {{"Content-ID", "a3"}, {"Content-Description", long1000}}}},
         {{TYPE_E_UNSUPFORMAT, ZU_FAULT_TAG_MISSING, 0, -1, "Content-Description", "", 0},
          {TYPE_E_UNSUPFORMAT, ZU_FAULT_TOO_MANY_TAGS, 1, -1, "", "", 1000},
          {TYPE_E_UNSUPFORMAT, ZU_FAULT_VALUE_TOO_LONG, 2, -1, "Content-Description", long1000,
           1000}}},
    };
    // Here the operation is the list Encode, whose result must be the code of the rule's first
    // fault.
    CheckCases(ZuLengthPrefixedFaults, cases, [](CZuAttachmentInfoList& list) {
        zuattach::test::EncoderIAWithoutLookup encoder;
        return zuattach::Encode(encoder, list).result;
    });
}

TEST(MimeFaults, NamesTagsThatCannotBeFieldsThenTheValidation) {
    // The faults come in stages: the list's tags, the tags of all records, the lines that equal a
    // delimiter, then the validation. The walk goes by the bytes of the names, not by the order of
    // adding: "a b" is added first but reported last, since lower case sorts after "X-A". In the
    // third case the boundary "x:" gives the delimiter "--x:", which is just what the tag "--x"
    // with an empty value writes. Record 2 has that name too, but its value is reported for its
    // white space and not as a delimiter.
    const std::vector<Case> cases = {
        {"a folded value and a caller's boundary that no line meets",
         {{{"X-Long", "a\r\n b"}, {"Content-Type", "multipart/mixed; boundary=b"}},
          {RecordTags("a1", "--bx")}},
         {}},
        {"list tags, in the order of their walk: an unreadable type in two spellings, white "
         "space first, a bare line feed, a bad name",
         {{{"a b", "x"},
           {"X-A", " x"},
           {"X-B", "x\ny"},
           {"CONTENT-TYPE", "multipart/mixed; x=\"open"},
           {"Content-Type", "multipart/mixed; boundary=a; boundary=b"}},
          {}},
         {{ZU_E_INVALIDDATA, ZU_FAULT_UNREADABLE_MEDIA_TYPE, -1, -1, "CONTENT-TYPE",
           "multipart/mixed; x=\"open", 0},
          {ZU_E_INVALIDDATA, ZU_FAULT_UNREADABLE_MEDIA_TYPE, -1, -1, "Content-Type",
           "multipart/mixed; boundary=a; boundary=b", 0},
          {ZU_E_INVALIDDATA, ZU_FAULT_VALUE_BEGINS_WITH_WHITE_SPACE, -1, -1, "X-A", " x", 0},
          {ZU_E_INVALIDDATA, ZU_FAULT_NOT_FIELD_BODY, -1, -1, "X-B", "x\ny", 0},
          {ZU_E_INVALIDDATA, ZU_FAULT_NOT_FIELD_NAME, -1, -1, "a b", "x", 0}}},
        {"record tags, the lines the boundary delimits, then the validation",
         {{{"content-type", "multipart/mixed; boundary=\"x:\""}},
          {{{"Content-ID", "a1"}, {"--x", ""}, {"X-C", "\x01"}},
           RecordTags("a2", "n"),
           {{"Content-ID", "a1"}, {"Content-Description", "n"}, {"--x", " \t"}}}},
         {{ZU_E_INVALIDDATA, ZU_FAULT_NOT_FIELD_BODY, 0, -1, "X-C", "\x01", 0},
          {ZU_E_INVALIDDATA, ZU_FAULT_VALUE_BEGINS_WITH_WHITE_SPACE, 2, -1, "--x", " \t", 0},
          {ZU_E_INVALIDDATA, ZU_FAULT_DELIMITER_LINE, 0, -1, "--x", "", 0},
          {TYPE_E_UNSUPFORMAT, ZU_FAULT_TAG_MISSING, 0, -1, "Content-Description", "", 0},
          {TYPE_E_DUPLICATEID, ZU_FAULT_TAG_REPEATED, 2, 0, "Content-ID", "a1", 0},
          {TYPE_E_NAMECONFLICT, ZU_FAULT_TAG_REPEATED, 2, 1, "Content-Description", "n", 0}}},
        {"a boundary of a single-part type that records replace is no boundary",
         {{{"Content-Type", "text/plain; boundary=\"x:\""}}, {{{"--x", ""}, {"Content-ID", "a1"}}}},
         {{TYPE_E_UNSUPFORMAT, ZU_FAULT_TAG_MISSING, 0, -1, "Content-Description", "", 0}}},
    };
    // Encode meets the field faults before the validation, so a list with both kinds answers
    // ZU_E_INVALIDDATA, as its first fault does.
    CheckCases(ZuMimeFaults, cases, [](CZuAttachmentInfoList& list) {
        CZuEncoderMIME encoder;
        return zuattach::Encode(encoder, list).result;
    });
}

TEST(ListFaultFunctions, RefuseNullArgumentsAndReportNothing) {
    for (RuleFunction rule :
         {ZuValidationFaults, ZuLengthPrefixedFaults, ZuMimeFaults, ZuTagStringFaults}) {
        // A fresh collector for each rule, so a fault that one function reported can't be blamed
        // on the next.
        zuattach::test::Collected collected;
        EXPECT_EQ(rule(nullptr, zuattach::test::Collect, &collected), E_INVALIDARG);
        CZuAttachmentInfoList list;
        // The record has neither an id nor a name, so a rule that walked this list would have
        // something to report. The refusal must therefore come from the null sink and not from a
        // lack of faults.
        zuattach::test::Fill(list, {{}, {{{"X-A", "a"}}}});
        EXPECT_EQ(rule(&list, nullptr, &collected), E_INVALIDARG);
        EXPECT_TRUE(collected.faults.empty());
    }
}

// The list validation checks each record through the object's ValidateAttachment, and takes
// the values of the records that it passes: here empty ones, which then repeat.
class Lenient : public CZuEncoderMIME {
  public:
    explicit Lenient(ZuLong answer) : m_answer(answer) {}
    // Gives the fixed answer without looking at the record, so the outcome of the list validation
    // shows what it does with that answer.
    ZuLong ValidateAttachment(CZuAttachmentInfo*) override { return m_answer; }

  private:
    ZuLong m_answer;
};

// An accepted record with an empty id would be TYPE_E_UNSUPFORMAT under the encoder's own check,
// as the first table shows. Once the override passes both records, their empty ids count as equal
// and the answer becomes TYPE_E_DUPLICATEID.
TEST(ValidationFaults, TheListValidationAsksTheSlot) {
    CZuAttachmentInfoList list;
    zuattach::test::Fill(list, {{}, {RecordTags("", "a"), RecordTags("", "b")}});
    Lenient accepting(S_OK);
    EXPECT_EQ(accepting.ValidateAttachmentList(&list), TYPE_E_DUPLICATEID);
    // A refusal goes out unchanged: E_UNEXPECTED is none of the codes that the validation gives in
    // the table above.
    Lenient refusing(E_UNEXPECTED);
    EXPECT_EQ(refusing.ValidateAttachmentList(&list), E_UNEXPECTED);

    // A record without a name that the slot passes: the failed lookup answers.
    CZuAttachmentInfoList nameless;
    zuattach::test::Fill(nameless, {{}, {{{"Content-ID", "a1"}}}});
    EXPECT_EQ(accepting.ValidateAttachmentList(&nameless), TYPE_E_ELEMENTNOTFOUND);
}

}  // namespace
