// The tool's fault finder, pair by pair against the library: the validation faults it names
// exactly when ValidateAttachmentList fails, a header fault exactly when the MIME Encode
// refuses the list, a length-prefixed limit exactly when that Encode refuses for one, and a
// tag-string fault exactly when CreateTagStringFromList fails.
#include <gtest/gtest.h>

#include <zuattach/zuattach.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "list_faults.h"
#include "support/list_support.h"

namespace zuattach::cli {
namespace {

using test::ListContent;
using test::Tags;

using Faults = std::vector<std::pair<ZuLong, std::string>>;

// Turning each fault into a pair lets a whole list of faults be compared at once and written as
// plain literals in the table. The order is kept, because the test relies on the first entry.
Faults ValidationFaults(CZuAttachmentInfoList& list) {
    Faults faults;
    for (const ListFault& fault : FindValidationFaults(list)) {
        faults.emplace_back(fault.code, fault.message);
    }
    return faults;
}

// What an Encode into a one-byte buffer answers: TYPE_E_BUFFERTOOSMALL when the list can be
// written at all, else the refusal.
template <typename Encoder>
ZuLong EncodeResult(Encoder& encoder, CZuAttachmentInfoList& list) {
    // One byte is too little for any list in the table, so Encode cannot succeed here. The answer
    // is then either the size error or a refusal, and the refusal has to be decided before the
    // size for the two to be told apart.
    char buffer[1] = {'\0'};
    // The size is passed by pointer and must hold the capacity before the call. It is a fresh
    // variable each time, so nothing that one call may store there reaches the next.
    ZuULong size = sizeof buffer;
    return encoder.Encode(&list, &size, buffer);
}

// The tag string comes from a free function and not from an encoder, so it needs its own helper.
// It uses the same one-byte probe: a size error means that the list could be written.
ZuLong TagStringResult(CZuAttachmentInfoList& list) {
    char buffer[1] = {'\0'};
    ZuULong size = sizeof buffer;
    return CreateTagStringFromList(&list, &size, buffer);
}

Tags Record(const char* id, const char* name) {
    return {{"Content-ID", id}, {"Content-Description", name}};
}

// Ids and names carry the index, as in "c0" with "0.txt", so that no two records collide. A list
// of 1000 records then breaks the count limit of the length-prefixed form and has no validation
// fault.
ListContent ManyRecords(std::size_t count) {
    ListContent content{{{"Message-ID", "m"}}, {}};
    for (std::size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        content.records.push_back({{"Content-ID", "c" + n}, {"Content-Description", n + ".txt"}});
    }
    return content;
}

// One list with the expected answer of each finder. An empty text or empty vector means no fault,
// and the test derives the expected result codes of the library from these same fields, so a row
// states each expectation once.
struct Case {
    const char* label;
    ListContent content;
    // The order matters: the first code must be the one that ValidateAttachmentList returns. The
    // further entries are faults that the library's single code does not show.
    Faults validation;
    std::string iaLimit;
    std::string mimeHeader;
    // Filled only where a tag is absent. A present but empty id or name is a validation fault and
    // no obstacle for the tag string.
    std::string tagString;
};

TEST(ListFaults, NamesWhatTheLibraryRefusesAndNothingElse) {
    // 1000 is the first length that three digits cannot express, so this string is just over the
    // limit whether it is used as a name or as a value.
    const std::string bytes1000(1000, 'v');
    // Faults come in record order, not by kind: a repeated id found at record 1 precedes a missing
    // name in record 2. A list without Message-ID is valid and fails only for the tag string. A
    // folded line break is accepted in a header, a bare line feed is not. In the last row the
    // boundary "x:" makes the delimiter "--x:", and a tag named "--x" produces a header line that
    // starts with just that, so a harmless-looking tag would end its part.
    const Case cases[] = {
        {"a valid list",
         {{{"Message-ID", "m"}}, {Record("a1", "a.txt"), Record("a2", "b.txt")}},
         {},
         "",
         "",
         ""},
        {"no attachment id",
         {{{"Message-ID", "m"}}, {{{"Content-Description", "a.txt"}}}},
         {{TYPE_E_UNSUPFORMAT, "attachment 0 has no Content-ID"}},
         "",
         "",
         "attachment 0 has no Content-ID, which the tag string needs"},
        {"no display name after a valid record",
         {{{"Message-ID", "m"}}, {Record("a1", "a.txt"), {{"Content-ID", "a2"}}}},
         {{TYPE_E_UNSUPFORMAT, "attachment 1 has no Content-Description"}},
         "",
         "",
         "attachment 1 has no Content-Description, which the tag string needs"},
        {"an empty id and an empty name",
         {{{"Message-ID", "m"}}, {Record("", "")}},
         {{TYPE_E_UNSUPFORMAT, "attachment 0 has an empty Content-ID"},
          {TYPE_E_UNSUPFORMAT, "attachment 0 has an empty Content-Description"}},
         "",
         "",
         ""},
        {"a repeated id",
         {{{"Message-ID", "m"}}, {Record("a1", "a.txt"), Record("a1", "b.txt")}},
         {{TYPE_E_DUPLICATEID, "attachments 0 and 1 share the attachment id a1"}},
         "",
         "",
         ""},
        {"a repeated name, then a repeated id",
         {{{"Message-ID", "m"}},
          {Record("a1", "a.txt"), Record("a2", "a.txt"), Record("a2", "c.txt")}},
         {{TYPE_E_NAMECONFLICT, "attachments 0 and 1 share the display name a.txt"},
          {TYPE_E_DUPLICATEID, "attachments 1 and 2 share the attachment id a2"}},
         "",
         "",
         ""},
        {"a repeated id, then a record without a name",
         {{{"Message-ID", "m"}},
          {Record("a1", "a.txt"), Record("a1", "b.txt"), {{"Content-ID", "a3"}}}},
         {{TYPE_E_DUPLICATEID, "attachments 0 and 1 share the attachment id a1"},
          {TYPE_E_UNSUPFORMAT, "attachment 2 has no Content-Description"}},
         "",
         "",
         "attachment 2 has no Content-Description, which the tag string needs"},
        {"no Message-ID",
         {{}, {Record("a1", "a.txt")}},
         {},
         "",
         "",
         "the list has no Message-ID, which the tag string needs"},
        {"1000 records",
         ManyRecords(1000),
         {},
         "the list has 1000 attachments; the length-prefixed form holds at most 999",
         "",
         ""},
        {"a value of 1000 bytes",
         {{{"Message-ID", "m"}}, {{{"Content-ID", "a1"}, {"Content-Description", bytes1000}}}},
         {},
         "attachment 0 has a value of 1000 bytes in Content-Description; the length-prefixed "
         "form holds at most 999",
         "",
         ""},
        {"a list tag name of 1000 bytes",
         {{{"Message-ID", "m"}, {bytes1000, "x"}}, {}},
         {},
         "the list has a tag name of 1000 bytes; the length-prefixed form holds at most 999",
         "",
         ""},
        {"a list tag name with a space",
         {{{"Message-ID", "m"}, {"a b", "x"}}, {}},
         {},
         "",
         "the list has the tag name 'a b', which is no MIME header field name",
         ""},
        {"a record value with a bare line feed",
         {{{"Message-ID", "m"}}, {{{"Content-ID", "a1"}, {"Content-Description", "a\nb"}}}},
         {},
         "",
         "the value of Content-Description in attachment 0 ('a\\x0Ab') holds a line break or "
         "control byte, which a MIME header field cannot carry",
         ""},
        {"a folded value", {{{"Message-ID", "m"}, {"X-Long", "a\r\n b"}}, {}}, {}, "", "", ""},
        {"a value that begins with white space",
         {{{"Message-ID", "m"}}, {Record("a1", " a.txt")}},
         {},
         "",
         "the value of Content-Description in attachment 0 (' a.txt') begins with white space, "
         "which a MIME header field would lose",
         ""},
        {"an unclosed quote in the list's content type",
         {{{"Message-ID", "m"}, {"Content-Type", "multipart/mixed; x=\"open"}},
          {Record("a1", "a.txt")}},
         {},
         "",
         "the list's Content-Type 'multipart/mixed; x=\"open' cannot be read as a media type: "
         "it has an unclosed quote or comment, or an empty or repeated boundary",
         ""},
        {"a repeated boundary in a content type spelled otherwise",
         {{{"Message-ID", "m"}, {"content-type", "multipart/mixed; boundary=a; boundary=b"}}, {}},
         {},
         "",
         "the list's content-type 'multipart/mixed; boundary=a; boundary=b' cannot be read as a "
         "media type: it has an unclosed quote or comment, or an empty or repeated boundary",
         ""},
        {"a record line that the list's own boundary delimits",
         {{{"Message-ID", "m"}, {"content-type", "multipart/mixed; boundary=\"x:\""}},
          {Record("a1", "a.txt"),
           {{"Content-ID", "a2"}, {"Content-Description", "b"}, {"--x", ""}}}},
         {},
         "",
         "the line of --x in attachment 1 reads as a delimiter of the boundary that the list's "
         "Content-Type gives, which would end the part there",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The list and the encoders are built anew for each row, so no row can see tags or state
        // of the one before.
        CZuAttachmentInfoList list;
        test::Fill(list, c.content);
        CZuEncoderMIME mime;
        test::EncoderIAWithoutLookup ia;

        const Faults validation = ValidationFaults(list);
        // The full vector is compared first, since the library call below can confirm only its
        // first entry.
        EXPECT_EQ(validation, c.validation);
        EXPECT_EQ(mime.ValidateAttachmentList(&list),
                  c.validation.empty() ? S_OK : c.validation.front().first);

        EXPECT_EQ(FindIaLimitFault(list), c.iaLimit);
        // The length-prefixed Encode refuses a limit and, like the MIME one, a record without
        // a non-empty id or name; it takes repeated ones.
        const bool recordFault =
            std::any_of(c.validation.begin(), c.validation.end(),
                        [](const auto& fault) { return fault.first == TYPE_E_UNSUPFORMAT; });
        // The whole vector is searched, not just its front. In the row with a repeated id and then
        // a record without a name, the first code is TYPE_E_DUPLICATEID, yet this Encode is
        // expected to refuse for the later TYPE_E_UNSUPFORMAT. With a repeated id alone it gets as
        // far as the size error.
        EXPECT_EQ(EncodeResult(ia, list),
                  c.iaLimit.empty() && !recordFault ? TYPE_E_BUFFERTOOSMALL : TYPE_E_UNSUPFORMAT);

        EXPECT_EQ(FindMimeHeaderFault(list), c.mimeHeader);
        EXPECT_EQ(EncodeResult(mime, list),
                  c.mimeHeader.empty() ? TYPE_E_BUFFERTOOSMALL : ZU_E_INVALIDDATA);

        EXPECT_EQ(FindTagStringFault(list), c.tagString);
        // An absent tag gives TYPE_E_ELEMENTNOTFOUND here, while validation reports an absent id
        // or name as TYPE_E_UNSUPFORMAT, so the two codes cannot be swapped.
        EXPECT_EQ(TagStringResult(list),
                  c.tagString.empty() ? TYPE_E_BUFFERTOOSMALL : TYPE_E_ELEMENTNOTFOUND);
    }
}

}  // namespace
}  // namespace zuattach::cli
