// The part walk: every part of a message with what the scanner reads of it, and the one pass
// that hands over content, defects and parts together.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scan/scan_test_support.h"

namespace {

using zuattach::test::Multipart;
using zuattach::test::ScannedList;
using zuattach::test::ToScanned;

constexpr ZuULong kEnclosed = CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES;
// A code of the sink's own, different from the S_OK and E_INVALIDARG expected elsewhere here.
// Getting it back shows that the scanner passes on the sink's result and does not replace it by
// one of its own.
const ZuLong kStopped = static_cast<ZuLong>(static_cast<ZuULong>(0x80040201u));

bool Same(const ScannedList& a, const ScannedList& b) {
    return a.result == b.result && a.listTags == b.listTags && a.records == b.records;
}

// One part as told, its texts copied.
struct Told {
    std::string path;
    ZuULong depth = 0;
    std::string type;
    // A vector of pairs and not a map, so that the order of the parameters and any repeated name
    // stay visible to the tests.
    std::vector<std::pair<std::string, std::string>> parameters;
    std::string charset;
    std::string disposition;
    std::string name;
    std::string encoding;
    ZuULong flags = 0;
    // Counts decoded bytes and means something only with ZUSP_HAS_SIZE in the flags; a multipart
    // has 0.
    unsigned long long size = 0;
    // Counts from zero in list order: in kMessage logo.png is 0, the invoice 1, the forwarded
    // message 2 and, when that is walked, the PDF in it 3.
    ZuULong record = 0;
    // Seconds since 1970 in UTC, to be read together with ZUSP_HAS_DATE.
    ZuULong date = 0;
    std::string subject;
    std::string messageId;
};

struct Walk {
    std::vector<Told> parts;
    // Counts the part that stops the walk: with 2, the second part is still stored and then
    // answered with kStopped.
    std::size_t stopAfter = 0;        // 0: never
    std::vector<std::string> events;  // parts, openers and defects in the order they come
};

// Copies everything out of the part, so a Walk does not depend on how long the scanner keeps its
// texts. The strings are built from plain pointers, so none of the text fields may be null; a
// missing value has to arrive as "".
ZuLong ZUATTACH_CALL TellPart(void* context, const ZuScannedPart* part) {
    Walk& walk = *static_cast<Walk*>(context);
    Told told;
    told.path = part->path;
    told.depth = part->depth;
    told.type = part->type;
    // Names and values are two arrays that share one index and one count.
    for (ZuULong i = 0; i < part->parameterCount; ++i) {
        told.parameters.emplace_back(part->parameterNames[i], part->parameterValues[i]);
    }
    told.charset = part->charset;
    told.disposition = part->disposition;
    told.name = part->name;
    told.encoding = part->transferEncoding;
    told.flags = part->flags;
    told.size = part->size;
    told.record = part->record;
    told.date = part->date;
    told.subject = part->subject;
    told.messageId = part->messageId;
    walk.parts.push_back(std::move(told));
    // Reads the path from the stored part, since told has been moved from by now.
    walk.events.push_back("part " + walk.parts.back().path);
    return walk.stopAfter != 0 && walk.parts.size() >= walk.stopAfter ? kStopped : S_OK;
}

// Records the index and the part and leaves both out-parameters as they are: the tests need only
// the moment of the call, not the content.
ZuLong ZUATTACH_CALL Open(void* context, ZuULong index, const char* part, ZuContentSink*, void**) {
    static_cast<Walk*>(context)->events.push_back("open " + std::to_string(index) + " " + part);
    return S_OK;
}

ZuLong ZUATTACH_CALL TellDefect(void* context, const char* part, const char* defect) {
    // Unlike the list tag, this always writes the "@", so a defect of the message itself would end
    // in it.
    static_cast<Walk*>(context)->events.push_back(std::string("defect ") + defect + "@" + part);
    return S_OK;
}

// For walks that must succeed; the tests of failures call WalkParts themselves to see its result.
Walk WalkOf(const std::string& message, ZuULong options = 0) {
    Walk walk;
    EXPECT_EQ(
        CZuMessageScanner().WalkParts(message.data(), message.size(), options, &TellPart, &walk),
        S_OK);
    return walk;
}

// A newsletter: a multipart/related HTML body with its image, inside a multipart/mixed with a
// PDF and a forwarded message.
const std::string kForwarded =
    "Subject: Angebot\nDate: Tue, 14 Nov 2023 10:00:00 +0100\n"
    "Content-Type: multipart/mixed; boundary=f\n\n" +
    Multipart("f", {"Content-Type: text/plain\n\nsiehe PDF",
                    "Content-Type: application/pdf; name=angebot.pdf\n\n%PDF"});
// Uses kForwarded while it is being built. Both are initialised at run time in the order they
// stand in, so kForwarded has to stay above. The tests address parts by index and compare exact
// sizes, so an added part or a changed body means new numbers there.
const std::string kMessage =
    "Subject: Newsletter\nMessage-ID: <n1@example.org>\nDate: Mon, 13 Nov 2023 23:30:00 -0200\n"
    "Content-Type: multipart/mixed; boundary=m\n\n" +
    Multipart(
        "m",
        {"Content-Type: multipart/related; boundary=r; type=\"text/html\"\n\n" +
             Multipart("r", {"Content-Type: multipart/alternative; boundary=a\n\n" +
                                 Multipart("a", {"Content-Type: text/plain; charset=\"UTF-8\"\n"
                                                 "Content-Transfer-Encoding: Quoted-Printable\n\n"
                                                 "caf=C3=A9",
                                                 "Content-Type: text/html; charset=iso-8859-1\n\n"
                                                 "<img src=cid:logo>"}),
                             "Content-Type: image/png; name=logo.png\nContent-ID: <logo>\n"
                             "Content-Disposition: inline\nContent-Transfer-Encoding: base64\n\n"
                             "iVBORw0K"}),
         "Content-Type: application/pdf; name*=UTF-8''Rechnung%20M%C3%A4rz.pdf; x=1\n"
         "Content-Disposition: ATTACHMENT\n\n%PDF-1.4",
         "Content-Type: message/rfc822\n\n" + kForwarded});

// Without kEnclosed the forwarded message is one part with a size and is not entered. The order is
// depth first: a multipart is told before its parts, and all of its parts before its next sibling.
TEST(ScannerPartsTest, EveryPartInWalkOrderWithWhatTheScannerReads) {
    const Walk walk = WalkOf(kMessage);
    struct Expected {
        const char* path;
        ZuULong depth;
        const char* type;
        ZuULong flags;
        unsigned long long size;
    };
    constexpr ZuULong kM = ZUSP_MULTIPART;
    constexpr ZuULong kS = ZUSP_HAS_SIZE;
    // Sizes are those after decoding: "caf=C3=A9" gives 5 bytes because the last letter takes two,
    // and the 8 base64 characters of the image give 6. The flags for the surrounding multipart
    // look at the direct parent only: 1.1.1 lies within the related part too, but is marked just
    // as an alternative.
    const Expected expected[] = {
        {"", 0, "multipart/mixed", kM | ZUSP_MESSAGE_ENTITY | ZUSP_HAS_DATE, 0},
        {"1", 1, "multipart/related", kM, 0},
        {"1.1", 2, "multipart/alternative", kM | ZUSP_IN_RELATED, 0},
        {"1.1.1", 3, "text/plain", kS | ZUSP_IN_ALTERNATIVE, 5},
        {"1.1.2", 3, "text/html", kS | ZUSP_IN_ALTERNATIVE, 18},
        {"1.2", 2, "image/png", kS | ZUSP_IN_RELATED | ZUSP_ATTACHMENT, 6},
        {"2", 1, "application/pdf", kS | ZUSP_ATTACHMENT, 8},
        {"3", 1, "message/rfc822", kS | ZUSP_ATTACHMENT, kForwarded.size()},
    };
    // Must hold before the loop, which indexes expected by the number of parts walked, and before
    // the checks by fixed index below it.
    ASSERT_EQ(walk.parts.size(), std::size(expected));
    for (std::size_t i = 0; i < walk.parts.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(walk.parts[i].path, expected[i].path);
        EXPECT_EQ(walk.parts[i].depth, expected[i].depth);
        EXPECT_EQ(walk.parts[i].type, expected[i].type);
        EXPECT_EQ(walk.parts[i].flags, expected[i].flags);
        EXPECT_EQ(walk.parts[i].size, expected[i].size);
    }
    // 2023-11-14 01:30:00 UTC
    EXPECT_EQ(walk.parts[0].date, 1699925400u);
    EXPECT_EQ(walk.parts[0].subject, "Newsletter");
    // Only a message entity has a subject; an ordinary part gets "".
    EXPECT_EQ(walk.parts[1].subject, "");
    EXPECT_EQ(walk.parts[0].messageId, "<n1@example.org>");
    // Charset, encoding and disposition are told in lower case however the message writes them:
    // "UTF-8", "Quoted-Printable" and "ATTACHMENT" in the source.
    EXPECT_EQ(walk.parts[3].charset, "utf-8");
    EXPECT_EQ(walk.parts[3].encoding, "quoted-printable");
    EXPECT_EQ(walk.parts[4].charset, "iso-8859-1");
    EXPECT_EQ(walk.parts[5].disposition, "inline");
    EXPECT_EQ(walk.parts[5].name, "logo.png");
    EXPECT_EQ(walk.parts[5].encoding, "base64");
    // An inline image that the HTML refers to is an attachment too and takes the first record.
    EXPECT_EQ(walk.parts[5].record, 0u);
    EXPECT_EQ(walk.parts[6].disposition, "attachment");
    // The message has this as an extended parameter, name*=UTF-8''..., in which %C3%A4 are the two
    // bytes of the "ä". It is told decoded, and in the parameters below its name has lost the "*".
    EXPECT_EQ(walk.parts[6].name, "Rechnung März.pdf");
    EXPECT_EQ(walk.parts[6].record, 1u);
    EXPECT_EQ(walk.parts[6].parameters, (std::vector<std::pair<std::string, std::string>>{
                                            {"name", "Rechnung März.pdf"}, {"x", "1"}}));
    // An attachment without file name has the name its record gets.
    EXPECT_EQ(walk.parts[7].name, "Angebot.eml");
    EXPECT_EQ(walk.parts[7].record, 2u);
    // The quotes around "text/html" are syntax and not part of the value.
    EXPECT_EQ(walk.parts[1].parameters, (std::vector<std::pair<std::string, std::string>>{
                                            {"boundary", "r"}, {"type", "text/html"}}));
}

// The option adds three parts to the eight. The path "3" then occurs twice, at depth 1 for the
// message/rfc822 part and at depth 2 for the multipart it encloses, so a path alone does not
// identify a part.
TEST(ScannerPartsTest, EnclosedMessagesAreWalkedWithTheOption) {
    const Walk walk = WalkOf(kMessage, kEnclosed);
    std::vector<std::string> paths;
    for (const Told& part : walk.parts) {
        // The message's own path is empty, so its entry begins with the blank.
        paths.push_back(part.path + " " + std::to_string(part.depth) + " " + part.type);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{
                         " 0 multipart/mixed", "1 1 multipart/related",
                         "1.1 2 multipart/alternative", "1.1.1 3 text/plain", "1.1.2 3 text/html",
                         "1.2 2 image/png", "2 1 application/pdf", "3 1 message/rfc822",
                         "3 2 multipart/mixed", "3.1 3 text/plain", "3.2 3 application/pdf"}));
    const Told& enclosed = walk.parts[8];
    // An enclosed message is an entity like the outer one, with a date and subject of its own.
    EXPECT_EQ(enclosed.flags, ZUSP_MULTIPART | ZUSP_MESSAGE_ENTITY | ZUSP_HAS_DATE);
    EXPECT_EQ(enclosed.date, 1699952400u);  // 2023-11-14 09:00:00 UTC
    EXPECT_EQ(enclosed.subject, "Angebot");
    // Record numbers run on into the enclosed message: its PDF follows 0, 1 and 2 of the outer
    // one.
    EXPECT_EQ(walk.parts[10].record, 3u);
}

// A message that is no multipart has one part, its own entity, "1".
TEST(ScannerPartsTest, AMessageOfOnePart) {
    const Walk walk = WalkOf("Content-Type: text/plain\n\nHello\n");
    ASSERT_EQ(walk.parts.size(), 1u);
    EXPECT_EQ(walk.parts[0].path, "1");
    EXPECT_EQ(walk.parts[0].flags, ZUSP_HAS_SIZE | ZUSP_MESSAGE_ENTITY);
    // Five letters and the final line break, which belongs to the body as no delimiter follows.
    EXPECT_EQ(walk.parts[0].size, 6u);
    EXPECT_EQ(walk.parts[0].name, "");
    // A charset that is not stated stays empty; no default is filled in.
    EXPECT_EQ(walk.parts[0].charset, "");
}

// One pass: each part is told before its record's opener, the defects once the message is
// read, and the list is what Scan makes.
TEST(ScannerPartsTest, HandlersInOnePass) {
    // Leaves out the close delimiter on purpose, so that the defect sink has something to receive.
    const std::string message =
        "Content-Type: multipart/mixed; boundary=b\n\n--b\n"
        "Content-Type: text/plain\n\nHi\n--b\n"
        "Content-Type: application/pdf; name=a.pdf\n\n%PDF\n";
    Walk walk;
    // The braces set every member to null, so a handler that is not assigned counts as not wanted.
    ZuScanHandlers handlers{};
    handlers.opener = &Open;
    handlers.openerContext = &walk;
    handlers.defectSink = &TellDefect;
    handlers.defectContext = &walk;
    handlers.partSink = &TellPart;
    handlers.partContext = &walk;
    CZuAttachmentInfoList list;
    const ScannedList scanned = ToScanned(
        CZuMessageScanner().ScanWithHandlers(message.data(), message.size(), 0, &list, &handlers),
        list);
    // "part " is the message itself with its empty path. In "open 0 2" the 0 is the record and the
    // 2 the part.
    EXPECT_EQ(walk.events, (std::vector<std::string>{"part ", "part 1", "part 2", "open 0 2",
                                                     "defect truncated@2"}));
    // The body text has its size; the attachment, decoded for the opener after, its record.
    EXPECT_EQ(walk.parts[1].flags & ZUSP_HAS_SIZE, static_cast<ZuULong>(ZUSP_HAS_SIZE));
    // This depends on the opener: in the walks without one, attachments are told with their size.
    EXPECT_EQ(walk.parts[2].flags & ZUSP_HAS_SIZE, 0u);
    EXPECT_EQ(scanned.result, S_OK);
    CZuAttachmentInfoList plain;
    EXPECT_TRUE(Same(
        scanned,
        ToScanned(CZuMessageScanner().Scan(message.data(), message.size(), 0, &plain), plain)));
    // Handlers that are all null are allowed and make a plain scan, whereas a null pointer in
    // place of the struct is refused, as ResultCodes checks.
    ZuScanHandlers none{};
    CZuAttachmentInfoList again;
    EXPECT_TRUE(Same(ToScanned(CZuMessageScanner().ScanWithHandlers(message.data(), message.size(),
                                                                    0, &again, &none),
                               again),
                     scanned));
}

TEST(ScannerPartsTest, ResultCodes) {
    const CZuMessageScanner scanner;
    CZuAttachmentInfoList list;
    EXPECT_EQ(scanner.ScanWithHandlers("x", 1, 0, &list, nullptr), E_INVALIDARG);
    EXPECT_EQ(scanner.WalkParts("x", 1, 0, nullptr, nullptr), E_INVALIDARG);
    Walk walk;
    // Null data is refused only together with a length; with length 0 it is an empty message, and
    // the call further down succeeds.
    EXPECT_EQ(scanner.WalkParts(nullptr, 1, 0, &TellPart, &walk), E_INVALIDARG);
    EXPECT_EQ(scanner.WalkParts("x", 1, 8, &TellPart, &walk), E_INVALIDARG);
    // Hashes change nothing of the parts: sizes are told.
    walk = Walk();
    EXPECT_EQ(scanner.WalkParts(kMessage.data(), kMessage.size(),
                                CZuMessageScanner::ZUMS_CONTENT_HASHES, &TellPart, &walk),
              S_OK);
    ASSERT_EQ(walk.parts.size(), 8u);
    EXPECT_EQ(walk.parts[6].size, 8u);
    EXPECT_EQ(scanner.WalkParts(nullptr, 0, 0, &TellPart, &walk), S_OK);
    // A failure of the sink stops the walk and is returned; the list is as it was.
    walk = Walk();
    // TellPart appends to the walk it is given and compares the total with stopAfter, so each run
    // needs a fresh Walk for the count to be right.
    walk.stopAfter = 2;
    EXPECT_EQ(scanner.WalkParts(kMessage.data(), kMessage.size(), 0, &TellPart, &walk), kStopped);
    EXPECT_EQ(walk.parts.size(), 2u);
    ZuScanHandlers handlers{};
    handlers.partSink = &TellPart;
    handlers.partContext = &walk;
    walk = Walk();
    // The seventh part is the PDF "2". By then logo.png has been passed as an attachment, so an
    // empty list shows that a stopped scan leaves no partial records behind.
    walk.stopAfter = 7;
    EXPECT_EQ(scanner.ScanWithHandlers(kMessage.data(), kMessage.size(), 0, &list, &handlers),
              kStopped);
    // Starts at 1 so that the 0 expected below can come only from the call.
    ZuULong count = 1;
    list.GetNumAttachmentItems(&count);
    EXPECT_EQ(count, 0u);
}

}  // namespace
