// The message scanner, rule by rule: which parts are attachments and their paths, each tag of
// a record, the names, the list tags, enclosed messages, the depth bound and the shapes real
// mail takes. Every list scanned here also passes the checks of ExpectListKeepsItsForms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/scan_test_support.h"

namespace {

using zuattach::test::Column;
using zuattach::test::MixedMessage;
using zuattach::test::Multipart;
using zuattach::test::Scan;
using zuattach::test::ScannedList;
using zuattach::test::TagMap;
using zuattach::test::WithCrLf;

using Strings = std::vector<std::string>;

constexpr ZuULong kEnclosed = CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES;
constexpr ZuULong kHashes = CZuMessageScanner::ZUMS_CONTENT_HASHES;

// A plain body, no attachment itself. Most messages here begin with it, so the part under test is
// part 2, and names and IDs made from the path end in "2".
const char kTextBody[] = "Content-Type: text/plain; charset=utf-8\n\nHello.";

// A message of every shape at once: a body in an alternative with a related part, an
// attachment, and two forwarded messages (one multipart, one not).
std::string NestedMessage() {
    // This becomes part 1.2 of the whole message, and the image its second part, 1.2.2. The image
    // is an attachment although it is inline and the HTML refers to it.
    const std::string related = Multipart(
        "r", {"Content-Type: text/html\n\n<p>Hi <img src=\"cid:img1@x\"></p>",
              "Content-Type: image/png\nContent-ID: <img1@x>\nContent-Disposition: inline; "
              "filename=image001.png\nContent-Transfer-Encoding: base64\n\niVBORw0KGgo="});
    const std::string alternative =
        Multipart("a", {kTextBody, "Content-Type: multipart/related; boundary=r\n\n" + related});
    // A multipart inside the enclosed message: its zip file is found only when enclosed messages
    // are scanned too.
    const std::string forwarded =
        "Subject: Fwd: figures\nContent-Type: multipart/mixed; boundary=f\n\n" +
        Multipart("f", {kTextBody,
                        "Content-Type: application/zip; name=figures.zip\n"
                        "Content-Transfer-Encoding: base64\n\nUEsDBA=="});
    // No multipart, so the whole body of this enclosed message is its part 1.
    const std::string single = "Subject: scan\nContent-Type: application/octet-stream\n\nraw bytes";
    // The order here fixes the top-level numbers: the alternative is 1, the PDF 2, and the two
    // forwarded messages 3 and 4.
    return MixedMessage({
        "Content-Type: multipart/alternative; boundary=a\n\n" + alternative,
        "Content-Type: application/pdf\nContent-Disposition: attachment; filename=report.pdf\n"
        "Content-Transfer-Encoding: base64\n\nJVBERi0xLjQK",
        "Content-Type: message/rfc822\n\n" + forwarded,
        "Content-Type: message/rfc822\n\n" + single,
    });
}

TEST(ScannerPaths, SectionNumbersInWalkOrder) {
    struct Case {
        const char* what;
        std::string message;
        ZuULong options;
        Strings paths;
    };
    // An enclosed multipart adds no number of its own: the zip in the message at 3 is 3.2, not
    // 3.1.2. An enclosed message that is no multipart has a part 1, hence 4.1. An enclosing part
    // comes before what it encloses, and parts that are no attachments still use up their numbers,
    // so the first path is 1.2.2.
    const Case cases[] = {
        {"nested shapes", NestedMessage(), 0, {"1.2.2", "2", "3", "4"}},
        {"nested shapes, enclosed messages too",
         NestedMessage(),
         kEnclosed,
         {"1.2.2", "2", "3", "3.2", "4", "4.1"}},
        {"a message that is no multipart is part 1",
         "Content-Type: application/pdf\n\n%PDF",
         0,
         {"1"}},
        {"a message that is only text has no attachment", "Subject: hi\n\nHello.", 0, {}},
        {"an enclosed message as the message's own body",
         "Content-Type: message/rfc822\n\nContent-Type: image/gif\n\nGIF89a",
         kEnclosed,
         {"1", "1.1"}},
        {"an empty message", "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScannedList scanned = Scan(c.message, c.options);
        // A message without attachments, even an empty one, is scanned with success and gives an
        // empty list, not an error.
        ASSERT_EQ(scanned.result, S_OK);
        EXPECT_EQ(Column(scanned, "X-ZU-Part"), c.paths);
    }
}

// One part after a body text, in a multipart/mixed or a multipart/alternative.
TEST(ScannerAttachments, WhichPartsAreAttachments) {
    struct Case {
        const char* part;
        bool inAlternative;
        bool attachment;
    };
    // Unnamed text/plain and text/html are body text unless their disposition is attachment.
    // Inside an alternative this holds for the other text types here too, such as a calendar, as
    // they are one more form of the same body; an image there is still listed. A file name makes a
    // text part an attachment, but one of blanks alone does not. Signatures are left out even when
    // they have a name.
    const Case cases[] = {
        {"Content-Type: text/plain\n\nhi", false, false},
        {"Content-Type: text/html\n\n<p>hi</p>", false, false},
        {"Content-Type: TEXT/Plain\n\nhi", false, false},
        {"\nno Content-Type at all", false, false},
        {"Content-Type: text\n\nno subtype counts as text/plain", false, false},
        {"Content-Type: text/plain\nContent-Disposition: inline\n\nhi", false, false},
        {"Content-Type: text/plain\nContent-Disposition: attachment\n\nhi", false, true},
        {"Content-Type: text/plain\nContent-Disposition: ATTACHMENT\n\nhi", false, true},
        {"Content-Type: text/plain; name=notes.txt\n\nhi", false, true},
        {"Content-Type: text/html\nContent-Disposition: inline; filename=page.html\n\n", false,
         true},
        {"Content-Type: text/plain\nContent-Disposition: inline; filename=\"  \"\n\nhi", false,
         false},
        {"Content-Type: text/calendar\n\nBEGIN:VCALENDAR", false, true},
        {"Content-Type: text/calendar\n\nBEGIN:VCALENDAR", true, false},
        {"Content-Type: text/enriched\n\n<bold>hi</bold>", true, false},
        {"Content-Type: text/watch-html\n\nhi", true, false},
        {"Content-Type: text/plain\n\nhi", true, false},
        {"Content-Type: text/calendar\nContent-Disposition: attachment\n\n", true, true},
        {"Content-Type: text/calendar; name=invite.ics\n\n", true, true},
        {"Content-Type: image/png\n\n", true, true},
        {"Content-Type: image/png\nContent-Disposition: inline\n\n", false, true},
        {"Content-Type: application/octet-stream\n\n", false, true},
        {"Content-Type: application/pgp-signature; name=signature.asc\n\n", false, false},
        {"Content-Type: application/pkcs7-signature; name=smime.p7s\n\n", false, false},
        {"Content-Type: application/x-pkcs7-signature\n\n", false, false},
        {"Content-Type: application/pgp-encrypted\n\nVersion: 1", false, false},
        {"Content-Type: message/external-body; access-type=URL\n\n", false, false},
        {"Content-Type: message/rfc822\n\nSubject: x\n\nbody", false, true},
        {"Content-Type: message/delivery-status\n\nReporting-MTA: x", false, true},
        {"Content-Type: application/pkcs7-mime; smime-type=enveloped-data\n\nMIAG", false, true},
        {"Content-Type: application/ms-tnef; name=winmail.dat\n\n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        // The part is either put in directly, as part 2, or as the second choice of an
        // alternative, as part 2.2.
        const std::string inner = c.inAlternative
                                      ? "Content-Type: multipart/alternative; boundary=a\n\n" +
                                            Multipart("a", {kTextBody, c.part})
                                      : std::string(c.part);
        ScannedList scanned = Scan(MixedMessage({kTextBody, inner}));
        ASSERT_EQ(scanned.result, S_OK);
        // The body texts and the multiparts around the part give no records, so the count tells
        // about the part under test alone.
        EXPECT_EQ(scanned.records.size(), c.attachment ? 1u : 0u);
    }
}

// In a multipart/digest the default type is message/rfc822 and not text/plain. A part that does
// name its type is taken at its word, so the second one here is plain text and not listed.
TEST(ScannerAttachments, APartWithoutContentTypeInADigestEnclosesAMessage) {
    // The first part begins with the empty line that ends its header, so it has no fields;
    // "Subject: first" already belongs to the enclosed message and gives the record its name.
    const std::string digest =
        "Content-Type: multipart/digest; boundary=d\n\n" +
        Multipart("d", {"\nSubject: first\n\nbody 1", "Content-Type: text/plain\n\nnot a message"});
    ScannedList scanned = Scan(MixedMessage({kTextBody, digest}));
    ASSERT_EQ(scanned.result, S_OK);
    ASSERT_EQ(scanned.records.size(), 1u);
    EXPECT_EQ(scanned.records[0]["Content-Type"], "message/rfc822");
    EXPECT_EQ(scanned.records[0]["X-ZU-Part"], "2.1");
    EXPECT_EQ(scanned.records[0]["Content-Description"], "first.eml");
}

TEST(ScannerTags, ContentTypeIsTypeAndSubtypeInLowerCase) {
    struct Case {
        const char* field;
        const char* type;
    };
    // Each field has a name parameter for a reason: where the type is not valid, the part falls
    // back to text/plain, and an unnamed text/plain part would not be listed at all, so there
    // would be no record to look at. A missing half, a second slash and a byte outside ASCII all
    // cause the fallback.
    const Case cases[] = {
        {"Content-Type: Image/PNG; name=a.png", "image/png"},
        {"Content-Type: application/pdf (a comment); name=a.pdf", "application/pdf"},
        {"Content-Type:\n application/pdf;\n name=a.pdf", "application/pdf"},
        {"Content-Type: image/; name=a.png", "text/plain"},
        {"Content-Type: /png; name=a.png", "text/plain"},
        {"Content-Type: a/b/c; name=a.png", "text/plain"},
        {"Content-Type: ; name=a.png", "text/plain"},
        {"Content-Type: image/p\xC3\xA4ng; name=a.png", "text/plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ScannedList scanned = Scan(MixedMessage({kTextBody, std::string(c.field) + "\n\nx"}));
        ASSERT_EQ(scanned.records.size(), 1u);
        EXPECT_EQ(scanned.records[0]["Content-Type"], c.type);
    }
}

// "type/subtype" and parameters without the ';' between them: read as if it were there.
TEST(ScannerTags, AContentTypeThatLostItsSemicolon) {
    struct Case {
        const char* fields;
        Strings types;
        Strings names;
    };
    // Empty lists mean that the part is not listed: the field was not understood, so the part
    // counts as text/plain, and its name is lost with the rest. A blank, a tab, a fold or a
    // comment may stand where the ';' is missing, but a comma may not. Words after the type that
    // are no parameter are dropped and the type is kept, and the name is then made from the path.
    const Case cases[] = {
        {"Content-Type: application/pdf name=\"Invoice.pdf\"",
         {"application/pdf"},
         {"Invoice.pdf"}},
        {"Content-Type: application/pdf name=\"Invoice.pdf\"\nContent-Disposition: attachment",
         {"application/pdf"},
         {"Invoice.pdf"}},
        {"Content-Type: application/pdf name=\"\"", {"application/pdf"}, {"part-2.pdf"}},
        {"Content-Type: Image/PNG\tname=a.png; x=y", {"image/png"}, {"a.png"}},
        {"Content-Type: image/png (a scan) name=b.png", {"image/png"}, {"b.png"}},
        {"Content-Type:\n image/png\n name=c.png", {"image/png"}, {"c.png"}},
        {"Content-Type: application/pdf junk", {"application/pdf"}, {"part-2.pdf"}},
        // A field that does not begin with a valid type/subtype stays text/plain.
        {"Content-Type: application pdf name=d.pdf", {}, {}},
        {"Content-Type: image/png (a scan); name=g.png", {"image/png"}, {"g.png"}},
        {"Content-Type: application/pdf,name=e.pdf", {}, {}},
        {"Content-Type: appli\"cation/pdf name=f.pdf", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        ScannedList scanned = Scan(MixedMessage({kTextBody, std::string(c.fields) + "\n\n%PDF"}));
        // The columns are compared as lists, so rows without an attachment need no case of their
        // own.
        EXPECT_EQ(Column(scanned, "Content-Type"), c.types);
        EXPECT_EQ(Column(scanned, "Content-Description"), c.names);
    }
    // A multipart that lost it keeps its boundary.
    ScannedList multipart = Scan("Content-Type: multipart/mixed boundary=\"b\"\n\n" +
                                 Multipart("b", {kTextBody, "Content-Type: image/png\n\nPNG"}));
    // If the boundary were lost, the message would have no parts and the list would be empty.
    EXPECT_EQ(Column(multipart, "X-ZU-Part"), Strings{"2"});
}

TEST(ScannerTags, ContentIdOfThePartOrMadeFromThePath) {
    struct Case {
        const char* what;
        Strings fields;  // the Content-ID field of each attachment, "" for none
        Strings ids;
    };
    // An ID is made as "zu-part-" and the path. A mail's own ID of that form is not accepted, as
    // it could clash with the one made for another part: "zu-part-7" found at part 2 becomes
    // "zu-part-2". In the row with three parts the first two IDs differ only in their angle
    // brackets, so they are equal once those are gone, and the later one is replaced.
    const Case cases[] = {
        {"angle brackets and white space go",
         {"Content-ID: < a1@example.com >"},
         {"a1@example.com"}},
        {"folded", {"Content-ID: <a1@\n example.com>"}, {"a1@example.com"}},
        {"absent", {""}, {"zu-part-2"}},
        {"empty", {"Content-ID: <>"}, {"zu-part-2"}},
        {"one the scanner could have made", {"Content-ID: <zu-part-7>"}, {"zu-part-2"}},
        {"equal to an earlier one",
         {"Content-ID: <same@x>", "Content-ID: same@x", "Content-ID: <other@x>"},
         {"same@x", "zu-part-3", "other@x"}},
        {"control bytes replaced", {"Content-ID: <a\x01@x>"}, {"a\xEF\xBF\xBD@x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Strings parts = {kTextBody};
        for (const std::string& field : c.fields) {
            // The line break after the field is added only when there is a field; otherwise it
            // would end the header early and the break after it would become part of the body.
            parts.push_back("Content-Type: image/png\n" + field + (field.empty() ? "" : "\n") +
                            "\nx");
        }
        ScannedList scanned = Scan(MixedMessage(parts));
        ASSERT_EQ(scanned.result, S_OK);
        EXPECT_EQ(Column(scanned, "Content-ID"), c.ids);
    }
}

TEST(ScannerTags, SizeIsTheDecodedLength) {
    struct Case {
        const char* encoding;
        std::string body;
        std::string size;
    };
    // Sizes count decoded bytes. In the first quoted-printable row "caf" is 3, =C3=A9 is 2, the
    // '=' at the line's end removes the break, and "au lait" is 7, together 12. In a uuencoded
    // line the first character gives the length: '%' is 37, less 32 makes 5. An encoding that is
    // not known leaves the body as it stands, like no encoding at all.
    const Case cases[] = {
        {"base64", "aGVsbG8gd29y\nbGQ=", "11"},
        {"BASE64", "aGVsbG8=", "5"},
        {"base64", "aGVs bG8=\n", "5"},
        {"base64", "aGVsbG8", "5"},    // no padding: three characters left give two bytes
        {"base64", "aGVsbG8gd", "6"},  // a lone last character is dropped
        {"base64", "a!G@V#s$", "3"},   // what is not in the alphabet is skipped
        {"base64", "", "0"},
        {"quoted-printable", "caf=C3=A9=\nau lait", "12"},
        {"quoted-printable", "a=\r\nb", "2"},
        {"quoted-printable", "a=ZZb", "5"},  // a broken '=' stays as it stands
        {"quoted-printable", "line\nline", "9"},
        {"x-uuencode", "begin 644 a.txt\n%:&5L;&\\`\n`\nend", "5"},
        {"x-uuencode", "begin 644 a.txt\n%:&5L;&\\`\n`\nend of the file\n", "5"},
        {"uuencode", "begin 600 b\n#86)C\n`\nend", "3"},
        {"7bit", "line\nline", "9"},
        {"8bit", "caf\xC3\xA9", "5"},
        {"binary", std::string("\0\x01\xFF", 3), "3"},
        {"x-unknown", "as it stands", "12"},
        {"", "no encoding", "11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + ": " + c.body);
        // An empty encoding leaves the whole field out, which is not the same as a field with an
        // empty value.
        const std::string field =
            *c.encoding == '\0' ? std::string()
                                : "Content-Transfer-Encoding: " + std::string(c.encoding) + "\n";
        ScannedList scanned = Scan(MixedMessage(
            {kTextBody, "Content-Type: application/octet-stream\n" + field + "\n" + c.body}));
        ASSERT_EQ(scanned.records.size(), 1u);
        EXPECT_EQ(scanned.records[0]["X-ZU-Content-Size"], c.size);
    }
}

TEST(ScannerTags, ABodyEndsBeforeTheLineBreakInFrontOfItsDelimiter) {
    struct Case {
        const char* what;
        std::string message;
        std::string size;
    };
    const std::string part = "Content-Type: application/octet-stream\n\n";
    // The line break in front of a delimiter belongs to the delimiter, be it one byte or two, so
    // "abc" is 3 with LF and with CR LF. A last part that no delimiter closes is treated alike:
    // "abc" and two CR LF are 7 bytes, less one break makes 5. A message that is no multipart has
    // no delimiter, so there the break counts and the size is 4.
    const Case cases[] = {
        {"closed", "Content-Type: multipart/mixed; boundary=b\n\n--b\n" + part + "abc\n--b--\n",
         "3"},
        {"an empty line before the delimiter is the body's",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\n" + part + "abc\n\n--b--\n", "4"},
        {"CR LF",
         WithCrLf("Content-Type: multipart/mixed; boundary=b\n\n--b\n" + part + "abc\n--b--\n"),
         "3"},
        {"the last part without delimiter loses its last line break",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\n" + part + "abc\n", "3"},
        {"... and only that one",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\n" + part + "abc\r\n\r\n", "5"},
        {"the body of a message that is no multipart keeps it", part + "abc\n", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScannedList scanned = Scan(c.message);
        ASSERT_EQ(scanned.records.size(), 1u);
        EXPECT_EQ(scanned.records[0]["X-ZU-Content-Size"], c.size);
    }
}

TEST(ScannerTags, ModificationDateAsSecondsSince1970) {
    struct Case {
        const char* disposition;
        const char* date;  // "" for no tag
    };
    // 16:29:51 at -0500 is 21:29:51 GMT, so the first two rows give the same number. The start of
    // 1970 gives "0", a real date that must not be mistaken for none. A day that does not exist,
    // 31 February, gives no tag rather than a day in March, and a creation date does not stand in
    // for the modification date.
    const Case cases[] = {
        {"attachment; modification-date=\"Wed, 12 Feb 1997 16:29:51 -0500\"", "855782991"},
        {"attachment; modification-date=\"12 Feb 1997 21:29:51 GMT\"", "855782991"},
        {"attachment; modification-date=\"Thu, 01 Jan 1970 00:00:00 +0000\"", "0"},
        {"attachment; modification-date=\"yesterday\"", ""},
        {"attachment; modification-date=\"31 Feb 2020 00:00:00 +0000\"", ""},
        {"attachment; creation-date=\"Wed, 12 Feb 1997 16:29:51 -0500\"", ""},
        {"attachment", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disposition);
        ScannedList scanned =
            Scan(MixedMessage({kTextBody, "Content-Type: image/png\nContent-Disposition: " +
                                              std::string(c.disposition) + "\n\nx"}));
        ASSERT_EQ(scanned.records.size(), 1u);
        // Column gives an empty string where a record lacks the tag.
        EXPECT_EQ(Column(scanned, "X-ZU-Content-Date"), Strings{c.date});
    }
}

TEST(ScannerTags, DispositionAndPartTags) {
    ScannedList scanned = Scan(MixedMessage({
        kTextBody,
        "Content-Type: image/png\nContent-Disposition: INLINE; filename=a.png\n\nx",
        "Content-Type: image/png\nContent-Disposition: Attachment; filename=b.png\n\nx",
        "Content-Type: image/png; name=c.png\nContent-Disposition: form-data\n\nx",
        "Content-Type: image/png; name=d.png\n\nx",
    }));
    // Only inline and attachment are passed on, in lower case. Another value, here form-data,
    // leaves the tag out just as a missing field does.
    EXPECT_EQ(Column(scanned, "Content-Disposition"), (Strings{"inline", "attachment", "", ""}));
    EXPECT_EQ(Column(scanned, "X-ZU-Part"), (Strings{"2", "3", "4", "5"}));
    // No hash unless asked for.
    EXPECT_EQ(Column(scanned, "CONTENTHASH"), (Strings{"", "", "", ""}));
    for (const TagMap& record : scanned.records) {
        // Six tags stand in each of these records: type, ID, description, part, local name and
        // size. The disposition makes a seventh in the first two. A tag that came in unasked, such
        // as a hash or a date, would break the count.
        EXPECT_EQ(record.size(), record.count("Content-Disposition") + 6) << "tags of a record";
    }
}

TEST(ScannerTags, HashIsTheSha256OfTheDecodedContent) {
    // The first two parts hold "hello", once in base64 and once as it stands. Equal hashes show
    // that the decoded bytes are hashed and not the text in the mail. The third is empty and still
    // gets a hash, the SHA-256 of no bytes.
    ScannedList scanned =
        Scan(MixedMessage({kTextBody,
                           "Content-Type: text/plain; name=a.txt\nContent-Transfer-Encoding: "
                           "base64\n\naGVsbG8=",
                           "Content-Type: text/plain; name=b.txt\n\nhello",
                           "Content-Type: text/plain; name=c.txt\n\n"}),
             kHashes);
    EXPECT_EQ(Column(scanned, "CONTENTHASH"),
              (Strings{"2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824",
                       "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824",
                       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"}));
    EXPECT_EQ(Column(scanned, "X-ZU-Content-Size"), (Strings{"5", "5", "0"}));
}

TEST(ScannerNames, DisplayNameFromTheFileName) {
    struct Case {
        const char* what;
        std::string fields;
        std::string name;
    };
    // The order of preference shows in the rows: filename* before filename, and filename before
    // name, with an empty filename counting as absent. In the row with continuations the charset
    // named in piece 0 also holds for piece 2, so %FC and %F6 are both ISO-8859-1, while piece 1
    // has no '*' at its end and is taken literally. Blanks between two encoded words are dropped,
    // which joins "Ü" and "ber.txt".
    const Case cases[] = {
        {"filename", "Content-Disposition: attachment; filename=\"a b.pdf\"", "a b.pdf"},
        {"name", "Content-Type: application/pdf; name=\"c.pdf\"", "c.pdf"},
        {"filename before name",
         "Content-Type: application/pdf; name=x.pdf\nContent-Disposition: attachment; "
         "filename=y.pdf",
         "y.pdf"},
        {"the RFC 2231 form wins",
         "Content-Disposition: attachment; filename=plain.jpg; "
         "filename*=utf-8''Tafel%20%C3%9Cbersicht.jpg",
         "Tafel \xC3\x9C"
         "bersicht.jpg"},
        {"RFC 2231 continuations",
         "Content-Disposition: attachment;\n filename*0*=iso-8859-1''Gr%FC;\n filename*1=\"sse "
         "aus \";\n filename*2*=K%F6ln.txt",
         "Gr\xC3\xBCsse aus K\xC3\xB6ln.txt"},
        {"RFC 2231 in name", "Content-Type: application/pdf; name*=UTF-8'de'%C3%84.pdf",
         "\xC3\x84.pdf"},
        {"RFC 2047 words, adjacent ones joined",
         "Content-Disposition: attachment; filename=\"=?utf-8?b?w5w=?= =?utf-8?q?ber.txt?=\"",
         "\xC3\x9C"
         "ber.txt"},
        {"RFC 2047 in ISO-8859-1",
         "Content-Type: application/pdf; name=\"=?ISO-8859-1?Q?K=F6ln.pdf?=\"", "K\xC3\xB6ln.pdf"},
        {"broken encoded words stay as text",
         "Content-Disposition: attachment; filename=\"=?utf-8?x?abc?=.txt\"",
         "=?utf-8?x?abc?=.txt"},
        {"raw 8-bit bytes are read as UTF-8",
         "Content-Type: application/pdf; name=\"K\xC3\xB6ln.pdf\"", "K\xC3\xB6ln.pdf"},
        {"bytes that are not UTF-8 are Windows-1252",
         "Content-Type: application/pdf; name=\"K\xF6ln.pdf\"", "K\xC3\xB6ln.pdf"},
        {"an unknown charset is read as UTF-8",
         "Content-Disposition: attachment; filename*=x-unknown''%C3%9C.txt", "\xC3\x9C.txt"},
        {"an unknown charset in a word",
         "Content-Type: application/pdf; name=\"=?x-unknown?q?=C3=9C.pdf?=\"", "\xC3\x9C.pdf"},
        {"white space at the ends goes", "Content-Type: application/pdf; name=\"  a.pdf \"",
         "a.pdf"},
        {"control bytes replaced", "Content-Type: application/pdf; name=\"a\tb.pdf\"",
         "a\xEF\xBF\xBD"
         "b.pdf"},
        {"an empty filename counts as none",
         "Content-Type: application/pdf; name=n.pdf\nContent-Disposition: attachment; "
         "filename=\"\"",
         "n.pdf"},
        {"without a name: part-, the path and the extension from Mimes.ini",
         "Content-Type: application/pdf", "part-2.pdf"},
        {"... or .bin when Mimes.ini has none", "Content-Type: application/x-zu-unknown",
         "part-2.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string fields = c.fields;
        // Rows that give only a disposition get a type here; those with a type of their own must
        // not get a second Content-Type field.
        if (fields.find("Content-Type") == std::string::npos) {
            fields = "Content-Type: application/octet-stream\n" + fields;
        }
        ScannedList scanned = Scan(MixedMessage({kTextBody, fields + "\n\nx"}));
        ASSERT_EQ(scanned.records.size(), 1u);
        EXPECT_EQ(scanned.records[0]["Content-Description"], c.name);
    }
}

TEST(ScannerNames, AnEnclosedMessageIsNamedByItsSubject) {
    struct Case {
        const char* what;
        std::string part;
        std::string name;
    };
    // The name is the decoded subject with ".eml" after it, or "message.eml" where the subject is
    // missing or blank, not a name made from the path. No options are passed to Scan, so the
    // subject is read even when the attachments of enclosed messages are not asked for. In the
    // base64 row the body has to be decoded before its header can be read.
    const Case cases[] = {
        {"subject", "Content-Type: message/rfc822\n\nSubject: Re: plans\n\nbody", "Re: plans.eml"},
        {"encoded subject",
         "Content-Type: message/rfc822\n\nSubject: =?utf-8?q?Gr=C3=BC=C3=9Fe?=\n\nbody",
         "Gr\xC3\xBC\xC3\x9F"
         "e.eml"},
        {"no subject", "Content-Type: message/rfc822\n\nFrom: a@b\n\nbody", "message.eml"},
        {"an empty subject", "Content-Type: message/rfc822\n\nSubject:  \n\nbody", "message.eml"},
        {"message/global", "Content-Type: message/global\n\nSubject: global\n\nbody", "global.eml"},
        {"a subject in a base64 body",
         "Content-Type: message/rfc822\nContent-Transfer-Encoding: base64\n\n"
         "U3ViamVjdDogaW4gYmFzZTY0Cgpib2R5Cg==",
         "in base64.eml"},
        {"a file name wins",
         "Content-Type: message/rfc822\nContent-Disposition: attachment; filename=fwd.eml\n\n"
         "Subject: ignored\n\nbody",
         "fwd.eml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScannedList scanned = Scan(MixedMessage({kTextBody, c.part}));
        ASSERT_EQ(scanned.records.size(), 1u);
        EXPECT_EQ(scanned.records[0]["Content-Description"], c.name);
    }
}

TEST(ScannerNames, NamesAreMadeUnique) {
    // The name is put between quotes as it is, so it must hold neither a quote nor a backslash.
    const auto part = [](const std::string& name) {
        return "Content-Type: application/octet-stream; name=\"" + name + "\"\n\nx";
    };
    ScannedList scanned = Scan(MixedMessage({
        part("image001.png"),
        part("image001.png"),
        part("archive.tar.gz"),
        part("archive.tar.gz"),
        part("README"),
        part("README"),
        part(".profile"),
        part(".profile"),
        part("image001 (2).png"),
        part("Image001.PNG"),
    }));
    // Names that the mail itself gives come before made ones. The second image001.png cannot be
    // "image001 (2).png", as the ninth part already has that name, so it becomes (3) although the
    // ninth comes later. The number goes before the last extension; README and .profile have none,
    // so there it goes at the end. Display names do respect letter case, so Image001.PNG stays.
    EXPECT_EQ(Column(scanned, "Content-Description"),
              (Strings{"image001.png", "image001 (3).png", "archive.tar.gz", "archive.tar (2).gz",
                       "README", "README (2)", ".profile", ".profile (2)", "image001 (2).png",
                       "Image001.PNG"}));
    // Local names ignore letter case, as Windows folders do.
    EXPECT_EQ(Column(scanned, "X-ZU-Local-Name"),
              (Strings{"image001.png", "image001 (3).png", "archive.tar.gz", "archive.tar (2).gz",
                       "README", "README (2)", "profile", "profile (2)", "image001 (2).png",
                       "Image001 (4).PNG"}));
}

TEST(ScannerNames, LocalNamesAreSafeFileNames) {
    struct Case {
        std::string name;
        std::string local;
    };
    // The rules are tested in full with the local names' own tests; these rows show that the
    // scanner applies them to names read from a mail. The long name keeps its extension within 200
    // bytes, 196 + 4.
    const Case cases[] = {
        {"../../etc/passwd", "_.._etc_passwd"},
        {"C:\\x.exe", "C__x.exe"},
        {"CON.txt", "_CON.txt"},
        {"nul", "_nul"},
        {"a<b>c:d\"e|f?g*h.txt", "a_b_c_d_e_f_g_h.txt"},
        {"invoice\xE2\x80\xAE"
         "fdp.exe",
         "invoice_fdp.exe"},
        {"a\xC2\x9B"
         "31mb.txt",
         "a_31mb.txt"},
        {"trailing dot.", "trailing dot"},
        {"...", "attachment"},
        {std::string(10000, 'x') + ".pdf", std::string(196, 'x') + ".pdf"},
    };
    for (const Case& c : cases) {
        // Cut to 40 bytes, so that the name of over 10,000 does not flood the output of a failure.
        SCOPED_TRACE(c.name.substr(0, 40));
        std::string quoted;  // as a quoted string
        // In a quoted string a quote would end the value and a backslash would escape the
        // character after it, so both get a backslash in front. The name C:\x.exe would otherwise
        // lose its backslash.
        for (char ch : c.name) {
            quoted += (ch == '"' || ch == '\\') ? std::string("\\") + ch : std::string(1, ch);
        }
        ScannedList scanned = Scan(MixedMessage(
            {"Content-Type: application/octet-stream\nContent-Disposition: attachment; "
             "filename=\"" +
             quoted + "\"\n\nx"}));
        ASSERT_EQ(scanned.records.size(), 1u);
        EXPECT_EQ(scanned.records[0]["X-ZU-Local-Name"], c.local);
    }
    // A NUL in a name is a control byte: the display name has U+FFFD in its place, and so has
    // the local name made from it.
    ScannedList nul = Scan(MixedMessage(
        {std::string("Content-Type: application/octet-stream; name=\"a\0b\"\n\nx", 51)}));
    // The message was built with an explicit length, as a C string would have ended at the NUL.
    ASSERT_EQ(nul.records.size(), 1u);
    EXPECT_EQ(nul.records[0]["Content-Description"],
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(nul.records[0]["X-ZU-Local-Name"],
              "a\xEF\xBF\xBD"
              "b");
}

// The rule of local names on its own, for callers that name files the way the scanner does.
TEST(ScannerNames, MakeLocalNameOfAFileName) {
    // Numbers 0 and 1 leave the name alone; from 2 on, " (n)" goes before the extension, or at the
    // end without one. The name is made fit for a file first and numbered after. The number takes
    // its room from the stem: 192 + 4 for " (2)" + 4 for ".pdf" is 200.
    const struct {
        const char* what;
        std::string name;
        ZuULong number;
        std::string local;
    } cases[] = {
        {"a safe name stays", "report.pdf", 0, "report.pdf"},
        {"number 1 adds nothing", "report.pdf", 1, "report.pdf"},
        {"a path becomes one name", "../../etc/passwd", 0, "_.._etc_passwd"},
        {"a device name", "CON.txt", 0, "_CON.txt"},
        {"a Maildir file name", "1700000001.M2P1.example:2,S", 0, "1700000001.M2P1.example_2,S"},
        {"an mbox message", "mail.mbox#3", 0, "mail.mbox#3"},
        {"nothing left", "...", 0, "attachment"},
        {"numbered before the extension", "image001.png", 2, "image001 (2).png"},
        {"numbered without extension", "README", 12, "README (12)"},
        {"made safe, then numbered", "a/b.txt", 3, "a_b (3).txt"},
        {"numbered within 200 bytes", std::string(10000, 'x') + ".pdf", 2,
         std::string(192, 'x') + " (2).pdf"},
    };
    // One constant scanner serves all rows, so a name must not depend on the names made before it;
    // unlike a scan, this call does not make names unique.
    const CZuMessageScanner scanner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Room for the longest local name, 200 bytes, and its terminating NUL.
        char buffer[201];
        ZuULong size = sizeof buffer;
        EXPECT_EQ(scanner.MakeLocalName(c.name.c_str(), c.number, &size, buffer), S_OK);
        EXPECT_EQ(std::string(buffer), c.local);
        // The size comes back as the bytes used, with the NUL counted.
        EXPECT_EQ(size, c.local.size() + 1);
        // A local name is its own local name.
        EXPECT_EQ(zuattach::MakeLocalName(c.local).text, c.local);
        EXPECT_EQ(zuattach::MakeLocalName(c.name, c.number).text, c.local);
    }
}

TEST(ScannerNames, MakeLocalNameIntoACallerBuffer) {
    const CZuMessageScanner scanner;
    // Ten bytes with the NUL, so it fits; the failed call below must leave it as it is.
    char buffer[11] = "untouched";
    ZuULong size = 10;  // "report.pdf" needs 11
    // One byte short: the ten letters fit, but not the NUL. The call reports the size needed and
    // writes nothing to the buffer, not even a shortened name.
    EXPECT_EQ(scanner.MakeLocalName("report.pdf", 0, &size, buffer), TYPE_E_BUFFERTOOSMALL);
    EXPECT_EQ(size, 11u);
    EXPECT_EQ(std::string(buffer), "untouched");
    // Works without setting the size again, because the call before left the needed 11 in it. This
    // is the order a caller follows: ask, make room, call again.
    EXPECT_EQ(scanner.MakeLocalName("report.pdf", 0, &size, buffer), S_OK);
    EXPECT_EQ(std::string(buffer), "report.pdf");
    ZuULong none = 0;
    // With a size of 0 the buffer may be null, which is how a caller asks for the size alone: 'a'
    // and the NUL make 2.
    EXPECT_EQ(scanner.MakeLocalName("a", 0, &none, nullptr), TYPE_E_BUFFERTOOSMALL);
    EXPECT_EQ(none, 2u);
    // Null arguments are refused. A null buffer is an error here, unlike in the question above,
    // because the size given with it is not 0.
    EXPECT_EQ(scanner.MakeLocalName(nullptr, 0, &size, buffer), E_INVALIDARG);
    EXPECT_EQ(scanner.MakeLocalName("a", 0, nullptr, buffer), E_INVALIDARG);
    EXPECT_EQ(scanner.MakeLocalName("a", 0, &size, nullptr), E_INVALIDARG);
}

TEST(ScannerListTags, MessageIdAndSubject) {
    struct Case {
        const char* what;
        std::string header;
        TagMap tags;
    };
    // The Message-ID keeps its angle brackets, unlike the Content-ID of a part. Unfolding removes
    // the line break but not the blanks after it, so "two" and "lines" stay two blanks apart. In
    // an encoded word '_' is a blank, and that one survives when the words are joined, while the
    // blank between the words does not. A field that is empty after trimming gives no tag, the
    // same as a missing one.
    const Case cases[] = {
        {"both",
         "Message-ID: <m1@example.com>\nSubject: Plans\n",
         {{"Message-ID", "<m1@example.com>"}, {"Subject", "Plans"}}},
        {"names in any case, folded, trimmed",
         "message-id:\n  <m1@example.com> \nSUBJECT: two\n  lines\n",
         {{"Message-ID", "<m1@example.com>"}, {"Subject", "two  lines"}}},
        {"decoded subject",
         "Subject: =?iso-8859-1?q?K=F6ln?= =?iso-8859-1?q?_Dom?=\n",
         {{"Subject", "K\xC3\xB6ln Dom"}}},
        {"the first of a name", "Subject: first\nSubject: second\n", {{"Subject", "first"}}},
        {"none", "From: a@b\n", {}},
        {"empty ones are left out", "Message-ID:\nSubject: \n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fields stand in front of the message's own Content-Type, so they belong to the
        // outermost header, the one that the list tags are read from.
        ScannedList scanned = Scan(c.header + "Content-Type: application/pdf; name=a.pdf\n\n%PDF");
        EXPECT_EQ(scanned.listTags, c.tags);
    }
}

TEST(ScannerEnclosed, AttachmentsOfEnclosedMessages) {
    const std::string inner = "Subject: inner\nContent-Type: multipart/mixed; boundary=i\n\n" +
                              Multipart("i", {kTextBody, "Content-Type: image/gif\n\nGIF89a"});
    // The decoded form of the base64 row below, written out so that its size can be computed. It
    // is no multipart, so its PDF keeps the last line break: "%PDF-1.4" and the break are 9 bytes.
    const std::string base64Inner =
        "Subject: coded\nContent-Type: application/pdf; name=c.pdf\n\n%PDF-1.4\n";
    struct Case {
        const char* what;
        std::string message;
        ZuULong options;
        Strings paths;
        Strings sizes;
    };
    // The size of an enclosed message covers its header and body as enclosed, and it is the same
    // with and without the option. In the row for two levels, the outer message is 28 + 2 bytes of
    // header and empty line and the 28 bytes of the inner one, 58 in all; the inner has 23 + 2 +
    // 3. In the row with the unclosed multipart the GIF has 7 bytes, as its own line break is
    // followed by the one that goes with the outer delimiter.
    const Case cases[] = {
        {"without the option",
         MixedMessage({kTextBody, "Content-Type: message/rfc822\n\n" + inner}),
         0,
         {"2"},
         {std::to_string(inner.size())}},
        {"with it",
         MixedMessage({kTextBody, "Content-Type: message/rfc822\n\n" + inner}),
         kEnclosed,
         {"2", "2.2"},
         {std::to_string(inner.size()), "6"}},
        {"a message enclosed in base64 is decoded",
         MixedMessage({kTextBody,
                       "Content-Type: message/rfc822\nContent-Transfer-Encoding: base64\n\n"
                       "U3ViamVjdDogY29kZWQKQ29udGVudC1UeXBlOiBhcHBsaWNhdGlvbi9wZGY7IG5hbWU9Yy5w\n"
                       "ZGYKCiVQREYtMS40Cg=="}),
         kEnclosed,
         {"2", "2.1"},
         {std::to_string(base64Inner.size()), "9"}},
        {"an enclosed message ends where its part ends",
         MixedMessage({"Content-Type: message/rfc822\n\nContent-Type: multipart/mixed; "
                       "boundary=i\n\n--i\nContent-Type: image/gif\n\nGIF89a\n",
                       "Content-Type: image/png\n\nPNG"}),
         kEnclosed,
         {"1", "1.1", "2"},
         // The GIF ends before the line break in front of the outer delimiter, as if the
         // enclosed message were not there.
         {"79", "7", "3"}},
        {"two levels",
         MixedMessage({"Content-Type: message/rfc822\n\nContent-Type: "
                       "message/rfc822\n\nContent-Type: image/gif\n\nGIF"}),
         kEnclosed,
         {"1", "1.1", "1.1.1"},
         {"58", "28", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScannedList scanned = Scan(c.message, c.options);
        EXPECT_EQ(Column(scanned, "X-ZU-Part"), c.paths);
        EXPECT_EQ(Column(scanned, "X-ZU-Content-Size"), c.sizes);
    }
}

// A forward of a forward, each in base64, as mail clients send them: the decoded copies alive
// at once hold more bytes than the message.
TEST(ScannerEnclosed, AForwardOfAForwardInBase64) {
    // About 100,000 bytes with values over the whole range, NUL and line breaks among them. The
    // shifted term keeps the pattern from repeating every 256 bytes, so a block that is lost or
    // doubled is more likely to show.
    std::string pdf = "%PDF-1.4\n";
    for (int i = 0; pdf.size() < 100000; ++i) {
        pdf += static_cast<char>((i * 131) ^ (i >> 7));
    }
    // The subject also serves as the boundary, so the two levels have different ones, and as the
    // name of the record in the message around it.
    const auto forward = [](const std::string& subject, const std::string& enclosed) {
        return "Subject: " + subject + "\nContent-Type: multipart/mixed; boundary=" + subject +
               "\n\n" +
               Multipart(subject, {kTextBody,
                                   "Content-Type: message/rfc822\nContent-Transfer-Encoding: "
                                   "base64\n\n" +
                                       zuattach::test::Base64Lines(enclosed)});
    };
    const std::string inner =
        "Subject: inner\nContent-Type: multipart/mixed; boundary=i\n\n" +
        Multipart("i", {kTextBody,
                        "Content-Type: application/pdf; name=plan.pdf\nContent-Transfer-Encoding: "
                        "base64\n\n" +
                            zuattach::test::Base64Lines(pdf)});
    // "outer" is the message itself and gives no record. Its part 2 encloses "middle", whose part
    // 2 encloses "inner", whose part 2 is the PDF; this gives the paths 2, 2.2 and 2.2.2.
    const std::string message = forward("outer", forward("middle", inner));
    ScannedList scanned = Scan(message, kEnclosed);
    EXPECT_EQ(Column(scanned, "X-ZU-Part"), (Strings{"2", "2.2", "2.2.2"}));
    EXPECT_EQ(Column(scanned, "Content-Description"),
              (Strings{"middle.eml", "inner.eml", "plan.pdf"}));
    ASSERT_EQ(scanned.records.size(), 3u);
    // The PDF went through base64 three times, once by itself and once with each message around
    // it, so the exact size shows that no level dropped or added a byte.
    EXPECT_EQ(scanned.records[2]["X-ZU-Content-Size"], std::to_string(pdf.size()));
}

// Multiparts nested `levels` deep, an attachment in the innermost.
std::string Nested(int levels, const std::string& innermost) {
    std::string message;
    // Opens the multiparts from the outside in, boundary b0 first. With more than ten levels some
    // boundaries begin like others, b1 and b10 for example, so the delimiters must be matched as
    // whole lines.
    for (int i = 0; i < levels; ++i) {
        message += "Content-Type: multipart/mixed; boundary=b" + std::to_string(i) + "\n\n--b" +
                   std::to_string(i) + "\n";
    }
    message += innermost + "\n";
    // Closes them in the opposite order, the innermost first. The test lowers i before the body
    // runs, so the last round has i = 0; with no levels neither loop runs.
    for (int i = levels; i-- > 0;) {
        message += "--b" + std::to_string(i) + "--\n";
    }
    return message;
}

TEST(ScannerDepth, PartsBelowTheBoundAreNotListed) {
    const std::string attachment = "Content-Type: image/png\n\nPNG";
    // The message's multipart is at depth 0; the multipart at depth 64 is not split.
    ScannedList at64 = Scan(Nested(64, attachment));
    // The 64 multiparts stand at depths 0 to 63, all of them within the bound, so the image in the
    // innermost is listed.
    ASSERT_EQ(at64.records.size(), 1u);
    std::string path = "1";
    // One number for each multipart: the "1" above and 63 more make 64.
    for (int i = 1; i < 64; ++i) {
        path += ".1";
    }
    EXPECT_EQ(at64.records[0]["X-ZU-Part"], path);
    // One level more puts the innermost multipart at depth 64. It is not split, and as a multipart
    // is no attachment itself, the list is empty.
    EXPECT_EQ(Scan(Nested(65, attachment)).records.size(), 0u);
    // Enclosed messages count as a level each.
    std::string enclosed = attachment;
    for (int i = 0; i < 65; ++i) {
        enclosed = "Content-Type: message/rfc822\n\n" + enclosed;
    }
    // Without a bound there would be 66 records, 65 messages and the image. The message at depth
    // 64 is still listed, but it is not opened, so the image is missing.
    EXPECT_EQ(Scan(enclosed, kEnclosed).records.size(), 65u);
    enclosed = "Content-Type: message/rfc822\n\n" + enclosed;
    // Another level around it moves the innermost message below the bound as well, so the count
    // stays at 65.
    EXPECT_EQ(Scan(enclosed, kEnclosed).records.size(), 65u);
}

TEST(ScannerStructure, DelimitersAndTheTextAroundThem) {
    struct Case {
        const char* what;
        std::string message;
        Strings paths;
        Strings sizes;
    };
    // Ends with the empty line, so what is put after it is the body, and its length is the
    // expected size.
    const std::string png = "Content-Type: image/png\n\n";
    // Some rows turn on what is no delimiter: anything after the closing one, a bare "--" when no
    // boundary is given, and "--abc" where the boundaries are "a" and "ab", which stays in the
    // body as its 5 bytes. Other rows show that a part whose header is cut off, by a delimiter or
    // by the end of the text, is still listed with size 0, that an inner multipart left open ends
    // at the outer delimiter, and that a multipart without parts still uses its number.
    const Case cases[] = {
        {"preamble and epilogue belong to no part",
         "Content-Type: multipart/mixed; boundary=b\n\npreamble\n--b\n" + png +
             "x\n--b--\nepilogue\n--b\n" + png + "y\n",
         {"1"},
         {"1"}},
        {"no delimiter at all: no parts",
         "Content-Type: multipart/mixed; boundary=b\n\n" + png + "x\n",
         {},
         {}},
        {"no boundary: no parts", "Content-Type: multipart/mixed\n\n--\n" + png + "x\n", {}, {}},
        {"a multipart with no parts takes its number",
         MixedMessage(
             {"Content-Type: multipart/related; boundary=none\n\n" + png + "x", png + "y"}),
         {"2"},
         {"1"}},
        {"an outer delimiter ends the parts inside",
         MixedMessage(
             {"Content-Type: multipart/related; boundary=r\n\n--r\n" + png + "x", png + "y"}),
         {"1.1", "2"},
         {"1", "1"}},
        {"boundaries that prefix each other",
         "Content-Type: multipart/mixed; boundary=ab\n\n--ab\nContent-Type: multipart/related; "
         "boundary=a\n\n--a\n" +
             png + "--abc\n--a--\n--ab\n" + png + "y\n--ab--\n",
         {"1.1", "2"},
         {"5", "1"}},
        {"a delimiter line directly after another opens no part",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\n--b\n" + png + "x\n--b--\n",
         {"1"},
         {"1"}},
        {"transport padding after a delimiter",
         "Content-Type: multipart/mixed; boundary=b\n\n--b \t\n" + png + "x\n--b-- \n",
         {"1"},
         {"1"}},
        {"a boundary with a colon ends a header",
         "Content-Type: multipart/mixed; boundary=\"a:b\"\n\n--a:b\n" + png + "x\n--a:b\n" + png +
             "y\n--a:b--\n",
         {"1", "2"},
         {"1", "1"}},
        {"a delimiter before the header's empty line",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: image/png\n--b\n" + png +
             "y\n--b--\n",
         {"1", "2"},
         {"0", "1"}},
        {"a header cut short by the end of the text",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: image/png",
         {"1"},
         {"0"}},
        {"an mbox From line",
         "From someone@example.com Mon Jan  1 00:00:00 2024\n" + png + "x",
         {"1"},
         {"1"}},
        {"a body in a text that ends without line break", png + "abc", {"1"}, {"3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same sizes hold for both kinds of line break because no body in the table has a
        // break inside it that counts. A new row with one would need a size for each kind.
        for (bool crlf : {false, true}) {
            SCOPED_TRACE(crlf ? "CR LF" : "LF");
            ScannedList scanned = Scan(crlf ? WithCrLf(c.message) : c.message);
            ASSERT_EQ(scanned.result, S_OK);
            EXPECT_EQ(Column(scanned, "X-ZU-Part"), c.paths);
            EXPECT_EQ(Column(scanned, "X-ZU-Content-Size"), c.sizes);
        }
    }
}

// Header lines as the header reader reads them (mime::BeginsHeaderField), the forms real mail
// has beside the sound one.
TEST(ScannerStructure, HeaderFieldLines) {
    struct Case {
        const char* what;
        std::string message;
        Strings types;
        Strings names;
    };
    // Blanks around the colon are allowed, and so are blanks before the field on a header's first
    // line, where there is no field yet to be continued. If that line holds no field, it is
    // skipped and the header goes on. From the second line on a leading blank means continuation:
    // in the last row the type becomes part of the subject, so the message is plain text and the
    // list is empty.
    const Case cases[] = {
        {"white space before the colon",
         "Content-Type : application/pdf; name=a.pdf\n\n%PDF",
         {"application/pdf"},
         {"a.pdf"}},
        {"... in a part",
         MixedMessage({kTextBody,
                       "Content-Type\t:\timage/png\nContent-Disposition :"
                       " attachment; filename=b.png\n\nPNG"}),
         {"image/png"},
         {"b.png"}},
        {"a first line that begins with white space",
         " From: a@example.com\nContent-Type: application/pdf; name=a.pdf\n\n%PDF",
         {"application/pdf"},
         {"a.pdf"}},
        {"... which is the field the part needs",
         MixedMessage({kTextBody, "  Content-Type: image/png; name=c.png\n\nPNG"}),
         {"image/png"},
         {"c.png"}},
        {"... with a continuation",
         " Content-Type: application/pdf;\n name=d.pdf\n\n%PDF",
         {"application/pdf"},
         {"d.pdf"}},
        {"a first line of white space and no field is passed over",
         "  -- exported --\nContent-Type: application/pdf; name=e.pdf\n\n%PDF",
         {"application/pdf"},
         {"e.pdf"}},
        {"only the first line: a later one continues the field before it",
         "Subject: x\n Content-Type: application/pdf\n\n%PDF",
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Folding and the end of the header both depend on finding line breaks, so each form is
        // read with one-byte and two-byte breaks.
        for (bool crlf : {false, true}) {
            SCOPED_TRACE(crlf ? "CR LF" : "LF");
            ScannedList scanned = Scan(crlf ? WithCrLf(c.message) : c.message);
            ASSERT_EQ(scanned.result, S_OK);
            EXPECT_EQ(Column(scanned, "Content-Type"), c.types);
            EXPECT_EQ(Column(scanned, "Content-Description"), c.names);
        }
    }
}

TEST(ScannerStructure, NulBytesInBinaryParts) {
    // Lines that look like delimiters of "b" but are none.
    const std::string zeros(100, '\0');
    // "--b-" has one dash too few to close, "--bx" goes on after the boundary, and "x--b" does not
    // start its line with the dashes. The NUL bytes before each of them would stop a search that
    // treats the text as a C string.
    const std::string binary = zeros + "\n--b-\n" + zeros + "\n--bx\nx--b\n" + zeros;
    const std::string message = MixedMessage(
        {"Content-Type: application/octet-stream; name=zeros.bin\nContent-Transfer-Encoding: "
         "binary\n\n" +
             binary,
         "Content-Type: image/png\n\nPNG"});
    ScannedList scanned = Scan(message, kHashes);
    EXPECT_EQ(Column(scanned, "X-ZU-Part"), (Strings{"1", "2"}));
    // The size is 3 * 100 zeros, 6 bytes for the first line between them and 11 for the other two,
    // so 317 shows that the part was neither split nor ended early. Part 2 was found behind it.
    EXPECT_EQ(Column(scanned, "X-ZU-Content-Size"), (Strings{"317", "3"}));
}

}  // namespace
