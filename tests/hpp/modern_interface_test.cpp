// <zuattach/zuattach.hpp>: every function, throwing and with a std::error_code, over the
// library. Mimes.ini lies beside the library in the build.
#include <zuattach/zuattach.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zuattach {

// A part as a failed comparison shows it.
void PrintTo(const Part& part, std::ostream* out) {
    *out << "{" << part.path << " depth " << part.depth << " " << part.type << " charset '"
         << part.charset << "' disposition '" << part.disposition << "' name '" << part.name
         << "' encoding '" << part.transfer_encoding << "' size "
         << (part.size ? std::to_string(*part.size) : "none") << " record "
         << (part.record ? std::to_string(*part.record) : "none") << " date "
         << (part.date ? std::to_string(*part.date) : "none") << " flags " << part.multipart
         << part.in_related << part.in_alternative << part.message_entity << " parameters "
         << part.parameters.size() << "}";
}

}  // namespace zuattach

namespace zuattach::test {
namespace {

using namespace std::string_literals;

// A body text and two attachments: report.pdf in base64 (part 2) and notes.txt, whose content
// holds a NUL byte (part 3).
const std::string kMessage =
    "Subject: Quarterly report\r\n"
    "Message-ID: <m1@example.org>\r\n"
    "Content-Type: multipart/mixed; boundary=\"b1\"\r\n"
    "\r\n"
    "--b1\r\n"
    "Content-Type: text/plain\r\n"
    "\r\n"
    "Body text.\r\n"
    "--b1\r\n"
    "Content-Type: application/pdf; name=\"report.pdf\"\r\n"
    "Content-Disposition: attachment; filename=\"report.pdf\"\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "\r\n"
    "SGVsbG8sIFBERiE=\r\n"
    "--b1\r\n"
    "Content-Type: text/plain; name=\"notes.txt\"\r\n"
    "Content-Disposition: inline; filename=\"notes.txt\"\r\n"
    "\r\n"
    "two\0lines\r\n"
    "--b1--\r\n"s;

// Sets just the two tags that the validation asks of a record. Both texts come as views with a
// length, so a NUL inside one reaches the record, which later tests use.
Record RecordOf(std::string_view id, std::string_view name) {
    Record record;
    record.set_content_id(id);
    record.set_display_name(name);
    return record;
}

// The list m1 with c1 / a.txt and c2 / b.doc.
AttachmentList Example() {
    // Many tests compare with this list by value, so a change to its ids, names or order also
    // changes the texts spelled out below, such as the tag string.
    AttachmentList list;
    list.set_message_id("m1");
    list.add(RecordOf("c1", "a.txt"));
    list.add(RecordOf("c2", "b.doc"));
    return list;
}

// The library's code of a failed throwing call.
template <typename Call>
zu_result ThrownResult(Call call) {
    // Catches the library's own exception type alone; another one leaves this function and fails
    // the calling test.
    try {
        call();
    } catch (const error& thrown) {
        EXPECT_EQ(thrown.code().category(), category());
        return thrown.result();
    }
    // A call that doesn't throw is recorded as a failure here, and the ZU_S_OK returned then also
    // fails the caller's comparison with an error code.
    ADD_FAILURE() << "nothing was thrown";
    return ZU_S_OK;
}

// A known code reads as its name, a colon and a sentence. An unknown one still gets a message,
// with its number in hex, while result_name answers an empty text for it.
TEST(Errors, TheCategoryNamesAndDescribesEveryCode) {
    EXPECT_STREQ(category().name(), "zuattach");
    EXPECT_EQ(category().message(ZU_TYPE_E_DUPLICATEID),
              "TYPE_E_DUPLICATEID: Two records of the list share an attachment id.");
    EXPECT_EQ(category().message(0x12345678), "result 0x12345678");
    // The codes compare equal to the standard conditions that they correspond to, so callers can
    // test for std::errc without knowing the library's numbers. ZU_E_FAIL is not equal to
    // invalid_argument.
    EXPECT_EQ(make_error_code(ZU_E_OUTOFMEMORY), std::errc::not_enough_memory);
    EXPECT_EQ(make_error_code(ZU_E_INVALIDARG), std::errc::invalid_argument);
    EXPECT_NE(make_error_code(ZU_E_FAIL), std::errc::invalid_argument);
    EXPECT_EQ(result_name(ZU_NTE_BAD_VER), "NTE_BAD_VER");
    EXPECT_EQ(result_name(0x12345678), "");
    EXPECT_EQ(version(), ZU_VERSION_STRING);

    // The text of what() is put together from the name of the function that failed, then the
    // category's message for the code.
    const error thrown(ZU_E_FAIL, "zuattach::mime_type_of");
    EXPECT_EQ(thrown.result(), ZU_E_FAIL);
    EXPECT_EQ(std::string(thrown.what()),
              "zuattach::mime_type_of: E_FAIL: "s + zu_result_message(ZU_E_FAIL));
}

TEST(Values, RecordsKeepTagsInByteOrderAndReadNumbersAsTheLibraryDoes) {
    Record record = RecordOf("c1", "a.txt");
    // Tags are ordered by bytes, so "B" comes before every "Content-" name although it is set
    // after two of them.
    record.set("B", "upper case first");
    // A size may be negative and comes back as it was set.
    record.set_size(-12);
    // Larger than a signed 32-bit number can hold (2147483647), so a signed reading would not give
    // it back.
    record.set_date(4000000000u);
    record.set_type("text/plain");
    record.set_local_name("a.txt");
    std::vector<std::string> names;
    for (const auto& [name, value] : record.tags()) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"B", "Content-Description", "Content-ID",
                                               "Content-Type", "X-ZU-Content-Date",
                                               "X-ZU-Content-Size", "X-ZU-Local-Name"}));
    EXPECT_EQ(record.size(), -12);
    EXPECT_EQ(record.date(), 4000000000u);
    EXPECT_EQ(record.type(), "text/plain");
    EXPECT_EQ(record.local_name(), "a.txt");
    // The library's reading: leading blanks, the digits up to another character.
    record.set(ZU_TAG_SIZE, "  17 MB");
    EXPECT_EQ(record.size(), 17);
    // The return value tells whether there was a tag to remove, so the second call answers false
    // and changes nothing.
    EXPECT_TRUE(record.remove(ZU_TAG_SIZE));
    EXPECT_FALSE(record.remove(ZU_TAG_SIZE));
    EXPECT_EQ(record.size(), std::nullopt);
    EXPECT_EQ(record.get("missing"), std::nullopt);
    // Equality takes in all tags: the id and name are the same here, but the record still has its
    // date, type, local name and "B".
    EXPECT_NE(record, RecordOf("c1", "a.txt"));
}

TEST(Values, ListsIterateTheirRecordsAndCompareAsValues) {
    AttachmentList list = Example();
    std::vector<std::string> ids;
    for (const Record& record : list) {
        ids.push_back(record.content_id().value_or("?"));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].display_name(), "b.doc");
    // A copy is independent. Changing a record of the copy, or removing one, leaves the original
    // with its two records.
    AttachmentList copy = list;
    copy.record(0).set_local_name("x");
    EXPECT_NE(copy, list);
    copy.remove(0);
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_EQ(list.message_id(), "m1");
    // The message id is an ordinary list tag under ZU_TAG_MESSAGE_ID, so removing that tag clears
    // what message_id() returns.
    EXPECT_TRUE(list.remove_tag(ZU_TAG_MESSAGE_ID));
    EXPECT_EQ(list.message_id(), std::nullopt);
    EXPECT_TRUE(AttachmentList().empty());
}

TEST(Scan, TheMessageHasItsIdsAndAttachmentsByName) {
    // With these options the attachments carry a sha256; the scan with default options further
    // down has none.
    const Message message = scan(kMessage, ScanOptions{true, false});
    EXPECT_EQ(message.message_id(), "<m1@example.org>");
    EXPECT_EQ(message.subject(), "Quarterly report");
    ASSERT_EQ(message.attachments().size(), 2u);
    // A reference into the message, which has to outlive it.
    const Attachment& pdf = message.attachments()[0];
    EXPECT_EQ(pdf.part(), "2");
    EXPECT_EQ(pdf.name(), "report.pdf");
    EXPECT_EQ(pdf.local_name(), "report.pdf");
    EXPECT_EQ(pdf.type(), "application/pdf");
    // The size is that of the decoded content: 16 base64 characters with one "=" give 4 * 3 - 1 =
    // 11 bytes.
    EXPECT_EQ(pdf.size(), 11u);
    EXPECT_EQ(pdf.disposition(), "attachment");
    // The part has no Content-ID field, so the id is made from its path.
    EXPECT_EQ(pdf.content_id(), "zu-part-2");
    EXPECT_EQ(pdf.sha256(), "e21fc8bc54a9e118ba076002544a1d20ca18d9e6df08ac308d89ce63de7d445b");
    EXPECT_EQ(pdf.saved_as(), std::nullopt);
    EXPECT_EQ(pdf.tags().at("X-ZU-Part"), "2");
    EXPECT_EQ(message.attachments()[1].disposition(), "inline");
    // The NUL counts like any other byte: 3 + 1 + 5 = 9. The line break before the boundary line
    // is not part of the content.
    EXPECT_EQ(message.attachments()[1].size(), 9u);
    EXPECT_EQ(message.list().size(), 2u);
    EXPECT_EQ(pdf.record(), message.list()[0]);

    EXPECT_EQ(scan(kMessage).attachments()[0].sha256(), std::nullopt);
    // Starts with an error, so the check below shows that a successful call clears the code. An
    // empty text is no error, just a message without attachments.
    std::error_code ec = make_error_code(ZU_E_FAIL);
    EXPECT_EQ(scan("", ec).attachments().size(), 0u);
    EXPECT_FALSE(ec);
}

TEST(Scan, TheMessageHasEveryDefectWithItsPart) {
    // A header line that begins with white space opens the message; its text ends inside the
    // one attachment, whose base64 holds a '*'.
    const std::string damaged =
        " stray\r\n"
        "Subject: Cut\r\n"
        "Content-Type: multipart/mixed; boundary=\"b1\"\r\n"
        "\r\n"
        "--b1\r\n"
        "Content-Type: application/octet-stream; name=\"a.bin\"\r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "\r\n"
        "QU*JD\r\n";
    const Message message = scan(damaged);
    // Each defect is paired with the path of its part, and an empty path means the message itself.
    // The list tag holds the same defects in the same order, joined by commas, with "@" and the
    // path added only where the path is not empty.
    EXPECT_EQ(message.defects(),
              (std::vector<Defect>{
                  {"", "header-continuation-first"}, {"1", "base64-junk"}, {"1", "truncated"}}));
    EXPECT_EQ(message.list().tag(ZU_TAG_DEFECTS),
              "header-continuation-first,base64-junk@1,truncated@1");
    ASSERT_EQ(message.attachments().size(), 1u);
    // The "*" is skipped, not taken as the end: "QU*JD" is read as "QUJD", which gives 3 bytes.
    EXPECT_EQ(message.attachments()[0].size(), 3u);
    std::error_code ec = make_error_code(ZU_E_FAIL);
    EXPECT_EQ(scan(damaged, ec).defects().size(), 3u);
    EXPECT_FALSE(ec);

    // A sound message has none, nor the list tag.
    const Message sound = scan(kMessage);
    EXPECT_TRUE(sound.defects().empty());
    EXPECT_EQ(sound.list().tag(ZU_TAG_DEFECTS), std::nullopt);
    // A message that was never scanned can be asked too, and has no defects.
    EXPECT_TRUE(Message().defects().empty());
}

// A part as the walk tells it, for the table below.
Part PartOf(std::string path, std::uint32_t depth, std::string type,
            std::vector<std::pair<std::string, std::string>> parameters) {
    // Sets what every row of the table has. The other fields keep their defaults, and a row then
    // changes those in which its part differs.
    Part part;
    part.path = std::move(path);
    part.depth = depth;
    part.type = std::move(type);
    part.parameters = std::move(parameters);
    return part;
}

TEST(Scan, PartsTellEveryEntityAndTheAttachmentsTheirCharset) {
    // A dated message whose alternative bodies precede a related page with an image, and a
    // text attachment in ISO-8859-1.
    const std::string message =
        "Date: Tue, 1 Jul 2003 10:52:37 +0200\r\n"
        "Content-Type: multipart/mixed; boundary=m\r\n"
        "\r\n"
        "--m\r\n"
        "Content-Type: multipart/alternative; boundary=a\r\n"
        "\r\n"
        "--a\r\n"
        "Content-Type: text/plain; charset=us-ascii\r\n"
        "\r\n"
        "Hi\r\n"
        "--a\r\n"
        "Content-Type: multipart/related; boundary=r\r\n"
        "\r\n"
        "--r\r\n"
        "Content-Type: text/html; charset=UTF-8\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n"
        "\r\n"
        "<b>Hi</b>=\r\n"
        "--r\r\n"
        "Content-Type: image/png\r\n"
        "Content-ID: <i1>\r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "\r\n"
        "iVBORw==\r\n"
        "--r--\r\n"
        "--a--\r\n"
        "--m\r\n"
        "Content-Type: text/plain; charset=\"ISO-8859-1\"; name=\"a.txt\"\r\n"
        "Content-Disposition: attachment\r\n"
        "\r\n"
        "caf\xE9\r\n"
        "--m--\r\n";
    // The parts come in the order of the text, a container before its children: "", 1, 1.1, 1.2,
    // 1.2.1, 1.2.2, 2. The indexes used further down, such as 5 for the image, rest on this order.
    std::vector<Part> expected;
    expected.push_back(PartOf("", 0, "multipart/mixed", {{"boundary", "m"}}));
    expected.back().multipart = true;
    expected.back().message_entity = true;
    // The zone is taken into account: 10:52:37 +0200 is 08:52:37 UTC, which is 1057049557 seconds
    // after the start of 1970.
    expected.back().date = 1057049557u;
    expected.push_back(PartOf("1", 1, "multipart/alternative", {{"boundary", "a"}}));
    expected.back().multipart = true;
    expected.push_back(PartOf("1.1", 2, "text/plain", {{"charset", "us-ascii"}}));
    expected.back().charset = "us-ascii";
    expected.back().size = 2;
    expected.back().in_alternative = true;
    expected.push_back(PartOf("1.2", 2, "multipart/related", {{"boundary", "r"}}));
    expected.back().multipart = true;
    // The flag tells about the direct container alone. Part 1.2 lies in the alternative and has
    // it, whereas its child 1.2.1 has just in_related.
    expected.back().in_alternative = true;
    expected.push_back(PartOf("1.2.1", 3, "text/html", {{"charset", "UTF-8"}}));
    // The charset field is in lower case, but the parameter list keeps the spelling of the
    // message.
    expected.back().charset = "utf-8";
    expected.back().transfer_encoding = "quoted-printable";
    // The "=" at the end of the line is a soft line break and adds no byte, so the 9 bytes of
    // "<b>Hi</b>" remain.
    expected.back().size = 9;
    expected.back().in_related = true;
    expected.push_back(PartOf("1.2.2", 3, "image/png", {}));
    expected.back().transfer_encoding = "base64";
    expected.back().size = 4;
    expected.back().in_related = true;
    expected.push_back(
        PartOf("2", 1, "text/plain", {{"charset", "ISO-8859-1"}, {"name", "a.txt"}}));
    expected.back().charset = "iso-8859-1";
    expected.back().disposition = "attachment";
    expected.back().name = "a.txt";
    // Counted in bytes as they are sent: "caf" and the single byte E9, without conversion to
    // another charset.
    expected.back().size = 4;

    const Message scanned = scan(message);
    // The image and the text file are attachments, the image's record first; it is named
    // from its path and type.
    ASSERT_EQ(scanned.attachments().size(), 2u);
    // The record index links a part to the attachment list, and it is what sets an attachment
    // apart from a body text here. The rows for the text bodies and containers keep no index.
    expected[5].record = 0;
    expected[5].name = "part-1.2.2.png";
    expected[6].record = 1;
    // Must stop the test on a difference, since the loop reads both vectors by the same index.
    ASSERT_EQ(scanned.parts().size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(expected[index].path);
        EXPECT_EQ(scanned.parts()[index], expected[index]);
    }
    EXPECT_TRUE(scanned.parts()[6].is_attachment());
    EXPECT_FALSE(scanned.parts()[4].is_attachment());
    EXPECT_EQ(scanned.attachments()[0].part(), "1.2.2");
    EXPECT_EQ(scanned.attachments()[0].charset(), "");
    EXPECT_EQ(scanned.attachments()[1].charset(), "iso-8859-1");
    EXPECT_EQ(scanned.attachments()[1].type(), "text/plain");

    // The same from a scan that reads the content, and from the overload with a code.
    const Message again =
        scan_with_content(message, [](std::size_t, std::string_view) { return ContentSink(); });
    // The opener returned an empty sink for every attachment, and yet the sizes are equal, so they
    // don't depend on someone taking the content.
    EXPECT_EQ(again.parts(), scanned.parts());
    std::error_code ec = make_error_code(ZU_E_FAIL);
    EXPECT_EQ(scan(message, ec).parts(), scanned.parts());
    EXPECT_FALSE(ec);
    // A message built from a list alone has no parts, and its attachments no charset.
    const Message fromList(scanned.list());
    // The list has no tag from which the charset could be told, so an attachment's charset depends
    // on the parts of a scan. The second attachment, iso-8859-1 above, has an empty one here.
    EXPECT_TRUE(fromList.parts().empty());
    EXPECT_EQ(fromList.attachments()[1].charset(), "");
}

TEST(Scan, ContentGoesToTheSinkTheOpenerChooses) {
    std::vector<std::string> parts;
    std::string notes;
    const Message message =
        scan_with_content(kMessage, [&](std::size_t index, std::string_view part) {
            // The opener is called for each attachment with its index and path, also for the one
            // whose content it declines. The body text, part 1, is not offered.
            parts.emplace_back(part);
            return index == 1 ? ContentSink([&](std::string_view piece) { notes += piece; })
                              : ContentSink();
        });
    EXPECT_EQ(parts, (std::vector<std::string>{"2", "3"}));
    // The sink appends, so the check holds however the content is split into pieces. The NUL
    // arrives as content and doesn't cut the text.
    EXPECT_EQ(notes, "two\0lines"s);
    EXPECT_EQ(message.attachments().size(), 2u);
    // The message itself, the body text and the two attachments.
    EXPECT_EQ(message.parts().size(), 4u);
    EXPECT_TRUE(message.defects().empty());

    // What the opener or a sink throws comes back once the library has returned.
    EXPECT_THROW(scan_with_content(kMessage,
                                   [](std::size_t, std::string_view) -> ContentSink {
                                       throw std::runtime_error("opener");
                                   }),
                 std::runtime_error);
    // The overload with an error code doesn't swallow exceptions from the caller's functions: the
    // code is for the library's failures, and a thrown object passes through with its type.
    std::error_code ec;
    EXPECT_THROW(scan_with_content(
                     kMessage,
                     [](std::size_t, std::string_view) {
                         return ContentSink([](std::string_view) { throw std::logic_error("x"); });
                     },
                     ScanOptions(), ec),
                 std::logic_error);
}

TEST(Scan, ReadContentHandsOverOneAttachmentByItsPath) {
    std::string content;
    // The sink gets the decoded content, not the base64 text.
    read_content(kMessage, "2", [&](std::string_view piece) { content += piece; });
    EXPECT_EQ(content, "Hello, PDF!");

    std::error_code ec;
    read_content(
        kMessage, "9", [](std::string_view) {}, ec);
    EXPECT_EQ(ec, make_error_code(ZU_TYPE_E_ELEMENTNOTFOUND));
    // Part 1 exists, but it is the body text and no attachment, so it gets the same answer as the
    // path "9", which names nothing.
    EXPECT_EQ(ThrownResult([] { read_content(kMessage, "1", [](std::string_view) {}); }),
              ZU_TYPE_E_ELEMENTNOTFOUND);
    // A path is a text up to its NUL, so one with a NUL is refused.
    read_content(
        kMessage, "2\0"s, [](std::string_view) {}, ScanOptions(), ec);
    // Cut at its NUL, the path would be "2" and would find the PDF, so the refusal has to come
    // before the text is passed on.
    EXPECT_EQ(ec, std::errc::invalid_argument);
}

TEST(Scan, LocalNamesFollowTheScannersRule) {
    // The slash and the colon each become an underscore, so the result is one file name without a
    // directory.
    EXPECT_EQ(make_local_name("a/b:c.txt"), "a_b_c.txt");
    // The number goes in front of the extension, which keeps the file's type recognisable.
    EXPECT_EQ(make_local_name("image001.png", 2), "image001 (2).png");
    std::error_code ec;
    EXPECT_EQ(make_local_name("a\0b"s, 0, ec), "");
    EXPECT_EQ(ec, std::errc::invalid_argument);
}

TEST(Forms, ListsAndRecordsComeBackFromBothForms) {
    const AttachmentList list = Example();
    const std::string mime = to_mime(list);
    AttachmentList decoded = from_mime(mime);
    // The MIME decoder keeps the message's own fields as list tags.
    EXPECT_EQ(decoded.tag("MIME-Version"), "1.0");
    // Compares the records alone, because the decoded list has more tags than the original. The
    // length-prefixed form adds none, so there the whole lists are equal.
    EXPECT_EQ(decoded.records(), list.records());

    const std::string block = to_length_prefixed(list);
    EXPECT_EQ(from_length_prefixed(block), list);
    const Record record = RecordOf("c1", "a.txt");
    // Read in threes: 001 is the version, 002 the number of tags, then each name and value follows
    // its length. "Content-Description" has 19 bytes, "a.txt" 5, "Content-ID" 10 and "c1" 2. The
    // description comes first because tags are kept in byte order.
    EXPECT_EQ(to_length_prefixed(record), "001002019Content-Description005a.txt010Content-ID002c1");
    EXPECT_EQ(record_from_length_prefixed(to_length_prefixed(record)), record);
    EXPECT_EQ(record_from_mime(to_mime(record)), record);

    // The version is checked first: a block that begins with 002 is refused as a bad version.
    EXPECT_EQ(ThrownResult([] { from_length_prefixed("002000"); }), ZU_NTE_BAD_VER);
    std::error_code ec;
    // Nine tags are announced but the text ends there. The overload with a code then returns an
    // empty record.
    EXPECT_EQ(record_from_length_prefixed("001009", ec), Record());
    EXPECT_EQ(ec, make_error_code(ZU_TYPE_E_UNSUPFORMAT));
}

TEST(Forms, TheEncodersRefuseWhatTheyCannotWrite) {
    AttachmentList twice = Example();
    // The id c1 now occurs twice, while the display names still differ, so the id is the one
    // fault.
    twice.add(RecordOf("c1", "c.txt"));
    std::error_code ec;
    EXPECT_EQ(to_mime(twice, ec), "");
    EXPECT_EQ(ec, make_error_code(ZU_TYPE_E_DUPLICATEID));
    validate(Form::mime, twice, ec);
    EXPECT_EQ(ec, make_error_code(ZU_TYPE_E_DUPLICATEID));
    // Repeated ids matter to the MIME form alone. The length-prefixed form accepts them, and the
    // success clears the code left by the call before.
    validate(Form::length_prefixed, twice, ec);
    EXPECT_FALSE(ec);
    EXPECT_EQ(ThrownResult([&] { validate(Form::mime, twice); }), ZU_TYPE_E_DUPLICATEID);

    Record broken = RecordOf("c1", "a.txt");
    // A line feed that begins no folded line can't stand in a header field. Encoding refuses it,
    // but validation, which looks at the id and the name, lets the same record pass.
    broken.set("X-Bad", "line\nbreak");
    EXPECT_EQ(ThrownResult([&] { to_mime(broken); }), ZU_E_INVALIDDATA);
    validate(Form::mime, broken);  // the record has its id and name
    // Without its id the record fails validation, and encoding it gives the same code.
    broken.remove(ZU_TAG_CONTENT_ID);
    EXPECT_EQ(ThrownResult([&] { validate(Form::length_prefixed, broken); }),
              ZU_TYPE_E_UNSUPFORMAT);
    EXPECT_EQ(ThrownResult([&] { to_length_prefixed(broken); }), ZU_TYPE_E_UNSUPFORMAT);
    // The library's texts hold no NUL, so a tag with one is refused before it is reached.
    Record nul = RecordOf("c1", "a\0b"s);
    EXPECT_EQ(ThrownResult([&] { to_mime(nul); }), ZU_E_INVALIDARG);
}

TEST(Format, TheBodyTextsOfAnEncodedList) {
    AttachmentList list;
    // Added against the order of the names, so the two body texts can be told apart: the TIF text
    // sorts the names, the display text keeps the order of the list.
    list.add(RecordOf("c2", "b.doc"));
    list.add(RecordOf("c1", "a.txt"));
    for (Form form : {Form::mime, Form::length_prefixed}) {
        const std::string encoded = form == Form::mime ? to_mime(list) : to_length_prefixed(list);
        EXPECT_EQ(format_for_tif(form, encoded), "a.txt,b.doc");
        EXPECT_EQ(format_for_display(form, encoded), "b.doc,a.txt");
        // Fails because the list has no X-ZU-Content-Hash tag yet. Once the tag is set below, its
        // value is the text.
        EXPECT_EQ(ThrownResult([&] { format_formatted_text(form, encoded); }),
                  ZU_TYPE_E_UNSUPFORMAT);
    }
    list.set_tag("X-ZU-Content-Hash", "h1");
    EXPECT_EQ(format_formatted_text(Form::mime, to_mime(list)), "h1");
    std::error_code ec;
    EXPECT_EQ(format_formatted_text(Form::length_prefixed, to_length_prefixed(list), ec), "h1");
    EXPECT_FALSE(ec);

    // Truncation drops MIME records from the end; the length-prefixed form stays.
    const std::string mime = to_mime(list);
    // One byte too few already costs a whole record: the text is never cut inside one, so the
    // result is well below the limit and still decodes, with one record left.
    const std::string shorter = truncate_list_text(Form::mime, mime, mime.size() - 1);
    EXPECT_LT(shorter.size(), mime.size() - 1);
    EXPECT_EQ(from_mime(shorter).size(), 1u);
    // No record fits into a limit of 0, and the result is an empty text.
    EXPECT_EQ(truncate_list_text(Form::mime, mime, 0, ec), "");
    const std::string block = to_length_prefixed(list);
    // The limit of 5 is not applied to this form, so a caller can't count on the result being
    // short enough.
    EXPECT_EQ(truncate_list_text(Form::length_prefixed, block, 5), block);
}

TEST(TagString, WrittenOntoATextAndReadBackOut) {
    const std::string text = write_tag_string(Example(), "Body");
    // The writer sets a space before the block and one after it. The reader takes away the joining
    // space too, so the rest is "Body" and not "Body ".
    EXPECT_EQ(text, "Body <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>><<c2::b.doc>> <<ZUEND>> ");
    const TagStringRead read = read_tag_string(text);
    EXPECT_EQ(read.rest, "Body");
    EXPECT_EQ(read.list, Example());
    EXPECT_EQ(write_tag_string(Example()),
              " <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>><<c2::b.doc>> <<ZUEND>> ");

    std::error_code ec;
    // The input is not handed back as the rest when it holds no block; the result is empty and the
    // code tells why.
    EXPECT_EQ(read_tag_string("no block", ec).rest, "");
    EXPECT_EQ(ec, make_error_code(ZU_TYPE_E_UNSUPFORMAT));
    // A line break inside the block has a code of its own, apart from the one for a text without a
    // block.
    EXPECT_EQ(ThrownResult([] { read_tag_string("<<ZUBEGIN>> <<c::a\r>> <<ZUEND>>"); }),
              ZU_E_TAGBLOCKLINEBREAK);
    AttachmentList without = Example();
    // The block has the message id as its UID entry, so a list without one can't be written.
    without.remove_tag(ZU_TAG_MESSAGE_ID);
    EXPECT_EQ(ThrownResult([&] { write_tag_string(without, "Body"); }), ZU_TYPE_E_ELEMENTNOTFOUND);
}

TEST(Merge, PairsByDisplayNameAndAppendsTheRest) {
    AttachmentList list = Example();
    AttachmentList other;
    other.add(RecordOf("o2", "b.doc"));
    other.add(RecordOf("o3", "x.pdf"));
    // The last argument names the tag that takes the content id of the other list's record. b.doc
    // is in both lists, so list[1] gets "o2"; x.pdf has no partner and is appended as list[2] with
    // "o3". The appended record holds its old id in that tag alone, as its content id is gone.
    merge(list, other, "X-Link");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].get("X-Link"), std::nullopt);
    EXPECT_EQ(list[1].get("X-Link"), "o2");
    EXPECT_EQ(list[2].get("X-Link"), "o3");
    EXPECT_EQ(list[2].content_id(), std::nullopt);

    // A record of the other list without a display name stops the merge; the list stays.
    AttachmentList nameless;
    Record record;
    record.set_content_id("o4");
    nameless.add(record);
    // Kept to show that a failed merge changes nothing, not even part of the list.
    const AttachmentList before = list;
    std::error_code ec;
    merge(list, nameless, "X-Link", ec);
    EXPECT_EQ(ec, make_error_code(ZU_TYPE_E_ELEMENTNOTFOUND));
    EXPECT_EQ(list, before);
    EXPECT_EQ(ThrownResult([&] { merge(list, nameless, "X-Link"); }), ZU_TYPE_E_ELEMENTNOTFOUND);
}

// A fault with its record and tag (and value), as the rules report it.
ListFault FaultOf(zu_result code, FaultKind kind, std::optional<std::size_t> record,
                  std::optional<std::string> tag, std::optional<std::string> value,
                  std::optional<std::size_t> other = std::nullopt, std::uint32_t number = 0) {
    // The order of the fields differs from that of the parameters: the other record comes right
    // after the record, but it is passed after the value since few faults have one. A fault of the
    // list's own tags has no record.
    return ListFault{make_error_code(code), kind, record, other, tag, value, number};
}

TEST(Faults, EachRuleNamesEveryFaultInTheOrderItsOperationMeetsThem) {
    // m1 with c1 / a.txt, c2 / b.doc, c1 / c.txt and a record c4 without a display name.
    AttachmentList list = Example();
    list.add(RecordOf("c1", "c.txt"));
    Record nameless;
    nameless.set_content_id("c4");
    list.add(nameless);
    // Record 2 repeats the id of record 0, so both indexes are given, counted from 0.
    const ListFault repeated = FaultOf(ZU_TYPE_E_DUPLICATEID, FaultKind::tag_repeated, 2,
                                       ZU_TAG_CONTENT_ID, "c1", std::size_t{0});
    // The code depends on the rule: the tag string reports this same missing name as
    // ZU_TYPE_E_ELEMENTNOTFOUND, so its case below spells out a fault of its own.
    const ListFault missingName = FaultOf(ZU_TYPE_E_UNSUPFORMAT, FaultKind::tag_missing, 3,
                                          ZU_TAG_DISPLAY_NAME, std::nullopt);
    // Each variant is a copy with one change, so its faults are those of the base list and the one
    // added. Faults of the list's own tags come before those of the records.
    AttachmentList withoutId = list;
    withoutId.remove_tag(ZU_TAG_MESSAGE_ID);
    AttachmentList badField = list;
    badField.set_tag("X Bad", "v");
    AttachmentList longValue = list;
    const AttachmentList valid = Example();
    // One byte past the limit of 999; the fault gives the length 1000 as its number.
    longValue.set_tag("X-Long", std::string(1000, 'v'));

    // The cases refer to the lists and don't copy them, so the lists must be named variables that
    // live until the loop has ended.
    const struct {
        const char* label;
        const AttachmentList& list;
        Rule rule;
        std::vector<ListFault> faults;
    } cases[] = {
        {"a valid list, validated", valid, Rule::validation, {}},
        {"a valid list, as a tag string", valid, Rule::tag_string, {}},
        {"record by record: the repeated id, then the missing name",
         list,
         Rule::validation,
         {repeated, missingName}},
        {"the length-prefixed form ignores repeats", list, Rule::length_prefixed, {missingName}},
        {"and counts bytes",
         longValue,
         Rule::length_prefixed,
         {FaultOf(ZU_TYPE_E_UNSUPFORMAT, FaultKind::value_too_long, std::nullopt, "X-Long",
                  std::string(1000, 'v'), std::nullopt, 1000),
          missingName}},
        {"the MIME form: what cannot be a header field first",
         badField,
         Rule::mime,
         {FaultOf(ZU_E_INVALIDDATA, FaultKind::not_field_name, std::nullopt, "X Bad", "v"),
          repeated, missingName}},
        {"the tag string needs the message id",
         withoutId,
         Rule::tag_string,
         {FaultOf(ZU_TYPE_E_ELEMENTNOTFOUND, FaultKind::tag_missing, std::nullopt,
                  ZU_TAG_MESSAGE_ID, std::nullopt),
          FaultOf(ZU_TYPE_E_ELEMENTNOTFOUND, FaultKind::tag_missing, 3, ZU_TAG_DISPLAY_NAME,
                  std::nullopt)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(list_faults(c.list, c.rule), c.faults);
        // Begins as an error to show that finding faults counts as success: the code is cleared,
        // and the faults are in the returned vector alone.
        std::error_code ec = make_error_code(ZU_E_FAIL);
        EXPECT_EQ(list_faults(c.list, c.rule, ec), c.faults);
        EXPECT_FALSE(ec);
    }
    // The first fault is the operation's own answer.
    EXPECT_EQ(ThrownResult([&] { validate(Form::mime, list); }), repeated.code.value());
    EXPECT_EQ(ThrownResult([&] { to_mime(badField); }), ZU_E_INVALIDDATA);

    // A list the library cannot hold (a NUL in a tag) is refused before it is reached.
    AttachmentList nul = Example();
    nul.set_tag("X-Nul", "a\0b"s);
    std::error_code ec;
    // An empty vector is also what a valid list gives, so a caller has to look at the code to tell
    // a refused list from one without faults.
    EXPECT_TRUE(list_faults(nul, Rule::mime, ec).empty());
    EXPECT_EQ(ec, std::errc::invalid_argument);
    EXPECT_EQ(ThrownResult([&] { list_faults(nul, Rule::validation); }), ZU_E_INVALIDARG);
    // A rule the library does not know is its argument fault.
    EXPECT_EQ(ThrownResult([] { list_faults(Example(), static_cast<Rule>(9)); }), ZU_E_INVALIDARG);
}

TEST(Lookups, ExtensionsAndMimeTypesFromMimesIni) {
    EXPECT_EQ(mime_type_of("pdf"), "application/pdf");
    EXPECT_EQ(mime_type_of(".pdf"), "application/pdf");
    EXPECT_EQ(extension_of("application/pdf"), ".pdf");
    // An unknown key is an error and not an empty answer; the overload with a code gives both the
    // empty text and the code.
    EXPECT_EQ(ThrownResult([] { mime_type_of("no-such-extension"); }), ZU_E_FAIL);
    std::error_code ec;
    EXPECT_EQ(extension_of("no/such-type", ec), "");
    EXPECT_EQ(ec, make_error_code(ZU_E_FAIL));

    // The test runs beside the library's own Mimes.ini, which the build puts there.
    const MimesIniPath where = mimes_ini_path();
    EXPECT_TRUE(where.found);
    // The last 9 characters are compared next, the length of "Mimes.ini". The check keeps the
    // subtraction from wrapping around, and asks for a longer path than the bare file name.
    ASSERT_GT(where.path.size(), 9u);
    EXPECT_EQ(where.path.substr(where.path.size() - 9), "Mimes.ini");
    // The code still holds ZU_E_FAIL from the lookup above, so the next check shows that this call
    // clears it.
    const MimesIniPath again = mimes_ini_path(ec);
    EXPECT_FALSE(ec);
    EXPECT_EQ(again.path, where.path);
    EXPECT_TRUE(again.found);
}

}  // namespace
}  // namespace zuattach::test
