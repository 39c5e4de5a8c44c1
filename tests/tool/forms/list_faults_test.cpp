// The tool's messages of the faults the library names, operation by operation: every fault
// worded with its code, and the first one that of the operation's own result.
#include <gtest/gtest.h>

#include <zuattach/text.h>
#include <zuattach/zuattach.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/list_faults.h"
#include "support/list_support.h"

namespace zuattach::cli {
namespace {

using test::ListContent;
using test::RecordTags;
using test::WithNumberedTags;

using Faults = std::vector<std::pair<ZuLong, std::string>>;

// The faults are flattened to pairs of code and message in the order FindListFaults gives them, so
// that one EXPECT_EQ compares the whole list: a missing, extra, reordered or differently worded
// fault fails it.
Faults Found(ListOperation operation, CZuAttachmentInfoList& list) {
    Faults faults;
    for (const ListFault& fault : FindListFaults(operation, list)) {
        faults.emplace_back(fault.code, fault.message);
    }
    return faults;
}

// What the operation answers: S_OK when it takes the list, else its failure.
ZuLong Answer(ListOperation operation, CZuAttachmentInfoList& list) {
    // The encoders are built anew at each call, so one operation leaves nothing in them for the
    // next.
    CZuEncoderMIME mime;
    test::EncoderIAWithoutLookup ia;
    switch (operation) {
        case ListOperation::kValidation:
            return mime.ValidateAttachmentList(&list);
        case ListOperation::kLengthPrefixed:
            return Encode(ia, list).result;
        case ListOperation::kMime:
            return Encode(mime, list).result;
        // The tag string comes here, as the one tested operation without a case of its own.
        default:
            return CreateTagStringFromList(list).result;
    }
}

// The ids c0, c1 and so on and the names 0.txt, 1.txt and so on are distinct at whatever count, so
// the validation finds no repeat and the number of records alone can be at fault.
ListContent ManyRecords(std::size_t count) {
    // The tag string faults a list without a Message-ID, which would mix a second fault into a
    // case that is about the count.
    ListContent content{{{"Message-ID", "m"}}, {}};
    for (std::size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        content.records.push_back(RecordTags("c" + n, n + ".txt"));
    }
    return content;
}

// The faults of each operation. The MIME Encode's are those of its fields, then those of the
// validation, which it answers with once it has written the text.
struct Case {
    const char* label;
    // The list's own tags come first, then the tags of each record. Messages number the records
    // from 0.
    ListContent content;
    // The order follows the records, not the kind of fault: a repeated id in records 0 and 1 comes
    // before a missing name in record 2.
    Faults validation;
    // A repeated id or name is no fault in this form, while the limits on counts and lengths are
    // faults here alone.
    Faults lengthPrefixed;
    // A missing Content-ID or Content-Description is left out here, because the test appends the
    // validation's faults to these.
    Faults mimeFields;
    // A missing tag has the code TYPE_E_ELEMENTNOTFOUND here, where the validation gives
    // TYPE_E_UNSUPFORMAT. Empty and repeated values are taken.
    Faults tagString;
};

// The validation and the length-prefixed form give this text as it stands; for the tag string the
// cases append the ending of its message.
const char kNoId[] = "attachment 0 has no Content-ID";
// The limit is inclusive, so the cases go just one past it, with 1000 records, tags or bytes.
const char kLimit[] = "; the length-prefixed form holds at most 999";
// In the last case the boundary is "x:", so its delimiter line starts with "--x:". A tag named --x
// is a valid field name, but with its empty value it is written as that name, a colon and at most
// white space, which is the delimiter itself. The name a:b is faulted before it although --x
// stands first in the record, so these faults do not simply follow the order of the tags.
const char kDelimits[] =
    " reads as a delimiter of the boundary that the list's Content-Type gives, which would end "
    "the part there";

TEST(ListFaults, WordsEveryFaultWithTheCodeOfItsOperation) {
    const std::string bytes1000(1000, 'v');
    // Within a record the missing id is told before the missing name, and both are told, not just
    // the first.
    const Faults neitherTag = {{TYPE_E_UNSUPFORMAT, kNoId},
                               {TYPE_E_UNSUPFORMAT, "attachment 0 has no Content-Description"}};
    // Used alone for the length-prefixed form and again as the second fault of the validation,
    // after the repeated id that only the validation minds.
    const Faults noName2 = {{TYPE_E_UNSUPFORMAT, "attachment 2 has no Content-Description"}};
    // The numbered tags fill up to 1000 with those already there: 999 on top of the Message-ID,
    // and 998 on top of a record's id and name. An id used three times gives the pairs 0 and 1,
    // then 0 and 2, but not 1 and 2. A line break followed by a space is a fold and passes, while
    // a bare line feed is a fault.
    const Case cases[] = {
        {"a valid list",
         {{{"Message-ID", "m"}}, {RecordTags("a1", "a.txt"), RecordTags("a2", "b.txt")}},
         {},
         {},
         {},
         {}},
        {"no attachment id",
         {{{"Message-ID", "m"}}, {{{"Content-Description", "a.txt"}}}},
         {{TYPE_E_UNSUPFORMAT, kNoId}},
         {{TYPE_E_UNSUPFORMAT, kNoId}},
         {},
         {{TYPE_E_ELEMENTNOTFOUND, std::string(kNoId) + ", which the tag string needs"}}},
        {"neither tag, and no Message-ID",
         {{}, {{{"X-A", "a"}}}},
         neitherTag,
         neitherTag,
         {},
         {{TYPE_E_ELEMENTNOTFOUND, "the list has no Message-ID, which the tag string needs"},
          {TYPE_E_ELEMENTNOTFOUND, std::string(kNoId) + ", which the tag string needs"},
          {TYPE_E_ELEMENTNOTFOUND,
           "attachment 0 has no Content-Description, which the tag string needs"}}},
        {"an empty id and an empty name, which the tag string takes",
         {{{"Message-ID", "m"}}, {RecordTags("", ""), RecordTags("a2", "b")}},
         {{TYPE_E_UNSUPFORMAT, "attachment 0 has an empty Content-ID"},
          {TYPE_E_UNSUPFORMAT, "attachment 0 has an empty Content-Description"}},
         {{TYPE_E_UNSUPFORMAT, "attachment 0 has an empty Content-ID"},
          {TYPE_E_UNSUPFORMAT, "attachment 0 has an empty Content-Description"}},
         {},
         {}},
        {"an id three times, each repeat named with the first",
         {{{"Message-ID", "m"}},
          {RecordTags("a1", "a.txt"), RecordTags("a1", "b.txt"), RecordTags("a1", "c.txt")}},
         {{TYPE_E_DUPLICATEID, "attachments 0 and 1 share the attachment id a1"},
          {TYPE_E_DUPLICATEID, "attachments 0 and 2 share the attachment id a1"}},
         {},
         {},
         {}},
        {"a repeated name, then a repeated id",
         {{{"Message-ID", "m"}},
          {RecordTags("a1", "a.txt"), RecordTags("a2", "a.txt"), RecordTags("a2", "c.txt")}},
         {{TYPE_E_NAMECONFLICT, "attachments 0 and 1 share the display name a.txt"},
          {TYPE_E_DUPLICATEID, "attachments 1 and 2 share the attachment id a2"}},
         {},
         {},
         {}},
        {"a repeated id, then a record without a name",
         {{{"Message-ID", "m"}},
          {RecordTags("a1", "a.txt"), RecordTags("a1", "b.txt"), {{"Content-ID", "a3"}}}},
         {{TYPE_E_DUPLICATEID, "attachments 0 and 1 share the attachment id a1"}, noName2[0]},
         noName2,
         {},
         {{TYPE_E_ELEMENTNOTFOUND,
           "attachment 2 has no Content-Description, which the tag string needs"}}},
        {"1000 records",
         ManyRecords(1000),
         {},
         {{TYPE_E_UNSUPFORMAT, std::string("the list has 1000 attachments") + kLimit}},
         {},
         {}},
        {"1000 list tags and a record of 1000 tags",
         {WithNumberedTags({{"Message-ID", "m"}}, 999),
          {WithNumberedTags(RecordTags("a1", "a.txt"), 998)}},
         {},
         {{TYPE_E_UNSUPFORMAT, std::string("the list has 1000 list tags") + kLimit},
          {TYPE_E_UNSUPFORMAT, std::string("attachment 0 has 1000 tags") + kLimit}},
         {},
         {}},
        {"a value of 1000 bytes",
         {{{"Message-ID", "m"}}, {RecordTags("a1", bytes1000)}},
         {},
         {{TYPE_E_UNSUPFORMAT,
           "attachment 0 has a value of 1000 bytes in Content-Description" + std::string(kLimit)}},
         {},
         {}},
        {"a list tag name of 1000 bytes",
         {{{"Message-ID", "m"}, {bytes1000, "x"}}, {}},
         {},
         {{TYPE_E_UNSUPFORMAT, std::string("the list has a tag name of 1000 bytes") + kLimit}},
         {},
         {}},
        {"a list tag name with a space",
         {{{"Message-ID", "m"}, {"a b", "x"}}, {}},
         {},
         {},
         {{ZU_E_INVALIDDATA,
           "the list has the tag name 'a b', which is no MIME header field name"}},
         {}},
        {"a record value with a bare line feed, and a record without a name",
         {{{"Message-ID", "m"}}, {RecordTags("a1", "a\nb"), {{"Content-ID", "a2"}}}},
         {{TYPE_E_UNSUPFORMAT, "attachment 1 has no Content-Description"}},
         {{TYPE_E_UNSUPFORMAT, "attachment 1 has no Content-Description"}},
         {{ZU_E_INVALIDDATA,
           "the value of Content-Description in attachment 0 ('a\\x0Ab') holds a line break or "
           "control byte, which a MIME header field cannot carry"}},
         {{TYPE_E_ELEMENTNOTFOUND,
           "attachment 1 has no Content-Description, which the tag string needs"}}},
        {"a folded value", {{{"Message-ID", "m"}, {"X-Long", "a\r\n b"}}, {}}, {}, {}, {}, {}},
        {"a value that begins with white space",
         {{{"Message-ID", "m"}}, {RecordTags("a1", " a.txt")}},
         {},
         {},
         {{ZU_E_INVALIDDATA,
           "the value of Content-Description in attachment 0 (' a.txt') begins with white space, "
           "which a MIME header field would lose"}},
         {}},
        {"an unclosed quote in the list's content type",
         {{{"Message-ID", "m"}, {"Content-Type", "multipart/mixed; x=\"open"}},
          {RecordTags("a1", "a.txt")}},
         {},
         {},
         {{ZU_E_INVALIDDATA,
           "the list's Content-Type 'multipart/mixed; x=\"open' cannot be read as a media type: "
           "it has an unclosed quote or comment, or an empty or repeated boundary"}},
         {}},
        {"a repeated boundary in a content type spelled otherwise",
         {{{"Message-ID", "m"}, {"content-type", "multipart/mixed; boundary=a; boundary=b"}}, {}},
         {},
         {},
         {{ZU_E_INVALIDDATA,
           "the list's content-type 'multipart/mixed; boundary=a; boundary=b' cannot be read as a "
           "media type: it has an unclosed quote or comment, or an empty or repeated boundary"}},
         {}},
        {"record lines that the list's own boundary delimits, after a tag that is no field",
         {{{"Message-ID", "m"}, {"content-type", "multipart/mixed; boundary=\"x:\""}},
          {{{"Content-ID", "a1"}, {"Content-Description", "a"}, {"--x", ""}, {"a:b", "v"}},
           {{"Content-ID", "a2"}, {"Content-Description", "b"}, {"--x", ""}}}},
         {},
         {},
         {{ZU_E_INVALIDDATA,
           "attachment 0 has the tag name 'a:b', which is no MIME header field name"},
          {ZU_E_INVALIDDATA, std::string("the line of --x in attachment 0") + kDelimits},
          {ZU_E_INVALIDDATA, std::string("the line of --x in attachment 1") + kDelimits}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // One list serves all four operations of a case in turn, so each is judged on what the
        // ones before it left there.
        CZuAttachmentInfoList list;
        test::Fill(list, c.content);
        // A copy, since the case is const. The fields' faults must stay in front: with a bare line
        // feed in record 0 and no name in record 1, Encode has to answer ZU_E_INVALIDDATA, not the
        // validation's TYPE_E_UNSUPFORMAT.
        Faults mime = c.mimeFields;
        mime.insert(mime.end(), c.validation.begin(), c.validation.end());
        // The pointers lead into the case and into the local mime list, which both outlive the
        // inner loop.
        const std::pair<ListOperation, const Faults*> operations[] = {
            {ListOperation::kValidation, &c.validation},
            {ListOperation::kLengthPrefixed, &c.lengthPrefixed},
            {ListOperation::kMime, &mime},
            {ListOperation::kTagString, &c.tagString},
        };
        for (const auto& [operation, faults] : operations) {
            SCOPED_TRACE(static_cast<int>(operation));
            EXPECT_EQ(Found(operation, list), *faults);
            const ZuLong answer = Answer(operation, list);
            // This ties the messages to the library: the code of the first fault must be what the
            // real operation returns, and a list without faults must give S_OK.
            EXPECT_EQ(answer, faults->empty() ? S_OK : faults->front().first);
            // The real answer is passed in, so the message is the one for a failure that happened;
            // S_OK is explained by an empty string.
            EXPECT_EQ(ExplainListFailure(operation, list, answer),
                      faults->empty() ? std::string() : faults->front().second);
        }
    }
}

// A code the first fault does not have explains nothing.
TEST(ListFaults, ExplainsOnlyTheCodeOfTheFirstFault) {
    CZuAttachmentInfoList list;
    test::Fill(list, {{}, {RecordTags("a1", "a.txt"), RecordTags("a1", "b.txt")}});
    EXPECT_EQ(ExplainListFailure(ListOperation::kValidation, list, TYPE_E_DUPLICATEID),
              "attachments 0 and 1 share the attachment id a1");
    // The list does have a fault, but E_FAIL is not its code, so the text about the repeated id
    // must not be given for it.
    EXPECT_EQ(ExplainListFailure(ListOperation::kValidation, list, E_FAIL), "");
    // The length-prefixed form takes a repeated id, so there is no first fault for the code to
    // match.
    EXPECT_EQ(ExplainListFailure(ListOperation::kLengthPrefixed, list, TYPE_E_UNSUPFORMAT), "");
}

}  // namespace
}  // namespace zuattach::cli
