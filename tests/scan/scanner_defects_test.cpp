// The defects a scan reports: each kind of damage with the part it concerns, the list tag
// "X-ZU-Defects" and its bound, and the pairs that ScanWithDefects hands over. Every list
// scanned here also passes the checks of ExpectListKeepsItsForms.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scan/scan_test_support.h"

namespace {

using zuattach::test::Base64Lines;
using zuattach::test::Column;
using zuattach::test::ExactCopy;
using zuattach::test::MixedMessage;
using zuattach::test::Multipart;
using zuattach::test::Scan;
using zuattach::test::ScannedList;
using zuattach::test::ToScanned;

using Strings = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Every case table runs without and with the hash option, because ExpectDefects adds it. Of these
// two constants, only kEnclosed is therefore named as the option of a case.
constexpr ZuULong kEnclosed = CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES;
constexpr ZuULong kHashes = CZuMessageScanner::ZUMS_CONTENT_HASHES;

// The blank line is part of kText, while kPdf below stops after its last header field. A case adds
// "\n" to kPdf for a sound part, or puts the body right behind it to provoke "missing-blank-line".
const char kText[] = "Content-Type: text/plain\n\nHello.";
const char kPdf[] =
    "Content-Type: application/pdf; name=a.pdf\nContent-Transfer-Encoding: base64\n";

// The X-ZU-Defects tag, "" when there is none.
std::string DefectsOf(const ScannedList& scanned) {
    // A tag that is absent and one that is empty both come out as "", so a case that expects ""
    // does not tell them apart.
    const auto found = scanned.listTags.find("X-ZU-Defects");
    return found == scanned.listTags.end() ? "" : found->second;
}

ZuLong ZUATTACH_CALL CollectDefect(void* context, const char* part, const char* defect) {
    // Both texts become strings of their own here, so the pairs outlive the pointers handed to the
    // sink. The context must point to a Pairs; a null one is usable only where no defect is handed
    // over.
    static_cast<Pairs*>(context)->emplace_back(part, defect);
    return S_OK;
}

// The pairs ScanWithDefects hands over, after checking that its list is Scan's.
Pairs DefectPairs(const std::string& message, ZuULong options) {
    // Both scans read through the raw pointer, so the copy has to live to the end of the function.
    // The checks are EXPECT and not ASSERT because GoogleTest's ASSERT macros return without a
    // value, which a function that returns Pairs cannot do.
    const std::unique_ptr<char[]> copy = ExactCopy(message);
    Pairs pairs;
    CZuAttachmentInfoList list;
    EXPECT_EQ(CZuMessageScanner().ScanWithDefects(copy.get(), message.size(), options, &list,
                                                  CollectDefect, &pairs),
              S_OK);
    CZuAttachmentInfoList plain;
    EXPECT_EQ(CZuMessageScanner().Scan(copy.get(), message.size(), options, &plain), S_OK);
    // The result codes were checked above, so both sides get S_OK and only tags and records are
    // compared. Taking defects through a sink must not change the list.
    EXPECT_EQ(ToScanned(S_OK, list).listTags, ToScanned(S_OK, plain).listTags);
    EXPECT_EQ(ToScanned(S_OK, list).records, ToScanned(S_OK, plain).records);
    return pairs;
}

// The tag as the pairs give it, when it is not cut short.
std::string Joined(const Pairs& pairs) {
    // The tag puts the defect first and the part second, the reverse of the pair. ("2",
    // "truncated") becomes "truncated@2", and ("", "no-parts"), which concerns the message itself,
    // becomes plain "no-parts" without "@".
    std::string tag;
    for (const auto& pair : pairs) {
        tag +=
            (tag.empty() ? "" : ",") + pair.second + (pair.first.empty() ? "" : "@" + pair.first);
    }
    return tag;
}

struct DefectCase {
    const char* what;
    std::string message;
    ZuULong options;
    // The exact tag, entries in order and separated by commas; "" stands for a sound message.
    std::string defects;
    Strings paths;  // the records listed
};

// Checks the tag and the pairs against one expected text, so it suits only cases whose tag is not
// cut short. TheTagKeepsToItsBound covers the long ones by itself.
void ExpectDefects(const std::vector<DefectCase>& cases) {
    for (const DefectCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Hashing makes the scanner do more with the content, yet it must neither add nor lose a
        // defect or a record, hence the same expectations in both rounds.
        for (ZuULong options : {c.options, c.options | kHashes}) {
            SCOPED_TRACE(options);
            const ScannedList scanned = Scan(c.message, options);
            // A failed scan leaves this function at once, so the cases after it in the table are
            // not run.
            ASSERT_EQ(scanned.result, S_OK);
            EXPECT_EQ(DefectsOf(scanned), c.defects);
            EXPECT_EQ(Column(scanned, "X-ZU-Part"), c.paths);
            EXPECT_EQ(Joined(DefectPairs(c.message, options)), c.defects);
        }
    }
}

// Guards against false alarms with input close to real damage. A message that ends after a proper
// header field is sound, whereas "no header at all" in TheHeaders is not. Blanks and line breaks
// within base64 are no junk, and only a line break follows the padding here.
TEST(ScannerDefects, ASoundMessageHasNone) {
    ExpectDefects({
        {"a multipart", MixedMessage({kText, std::string(kPdf) + "\nJVBERi0xLjQK"}), 0, "", {"2"}},
        {"a single part", std::string(kPdf) + "\nJVBERi0xLjQK\n", 0, "", {"1"}},
        {"a header without body", "Subject: only a header\n", 0, "", {}},
        {"UTF-8 in a header (RFC 6532)",
         "Subject: Gr\xC3\xBC\xC3\x9F"
         "e\nContent-Type: image/png; name=\"\xC3\x9C.png\"\n\nPNG",
         0,
         "",
         {"1"}},
        {"base64 in lines with blanks and padding",
         std::string(kPdf) + "\nJVBE Ri0x\r\nLjQK\nYQ==\n",
         0,
         "",
         {"1"}},
        {"an enclosed message",
         MixedMessage({kText,
                       "Content-Type: message/rfc822\n\nContent-Type: multipart/mixed; "
                       "boundary=i\n\n" +
                           Multipart("i", {kText, "Content-Type: image/png\n\nPNG"})}),
         kEnclosed,
         "",
         {"2", "2.2"}},
    });
}

// What ends an open multipart decides the name. If an outer delimiter ends it, the defect is
// "missing-close-delimiter" at the multipart, as in "@2"; if the text runs out, it is "truncated"
// at the innermost open part, as in "@1.1". The base64 message at the end decodes to a text that
// runs out by itself, so it counts as truncated although the outer message is complete.
TEST(ScannerDefects, TheStructure) {
    const std::string png = "Content-Type: image/png\n\nPNG";
    // The first case drops the six characters of the final "--b--\n" and opens part 2 in their
    // place, so nothing ends that part. In the next two, the cut decides whether part 2 is listed:
    // after "Content-Type: image/png; na" the type is known, after "Content-Ty" there is no field
    // yet.
    ExpectDefects({
        {"cut short inside a base64 attachment: listed with what it holds",
         MixedMessage({kText}).substr(0, MixedMessage({kText}).size() - 6) + "--b\n" + kPdf +
             "\nJVBERi0xLjQKJeLjz9MK\nMSAwIG9iag",
         0,
         "truncated@2",
         {"2"}},
        {"cut short in a part's header",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\n" + png +
             "\n--b\nContent-Type: image/png; na",
         0,
         "truncated@2",
         {"1", "2"}},
        {"cut short in a field's name: no blank line is missing",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\n" + png + "\n--b\nContent-Ty",
         0,
         "truncated@2",
         {"1"}},
        {"cut short in a nested multipart",
         MixedMessage({kText, "Content-Type: multipart/related; boundary=r\n\n--r\n" + png}),
         0,
         "missing-close-delimiter@2",
         {"2.1"}},
        {"... which the outer one's end closes",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: multipart/related; "
         "boundary=r\n\n--r\n" +
             png + "\n",
         0,
         "truncated@1.1",
         {"1.1"}},
        {"no boundary",
         "Content-Type: multipart/mixed\n\n--b\n" + png + "\n--b--\n",
         0,
         "no-parts",
         {}},
        {"a boundary no line delimits",
         MixedMessage({kText, "Content-Type: multipart/related; boundary=none\n\n" + png}),
         0,
         "no-parts@2",
         {}},
        {"a close delimiter without part",
         "Content-Type: multipart/mixed; boundary=b\n\npreamble\n--b--\n",
         0,
         "no-parts",
         {}},
        {"a boundary reused inside",
         MixedMessage(
             {"Content-Type: multipart/related; boundary=b\n\n" + Multipart("b", {png}), png}),
         0,
         "boundary-reused@1",
         {"1.1", "2"}},
        {"a repeated close delimiter is no damage",
         MixedMessage({kText, png}) + "--b--\n",
         0,
         "",
         {"2"}},
        {"an enclosed message whose multipart its part's end closes",
         MixedMessage({"Content-Type: message/rfc822\n\nContent-Type: multipart/mixed; "
                       "boundary=i\n\n--i\n" +
                           png,
                       png}),
         kEnclosed,
         "missing-close-delimiter@1",
         {"1", "1.1", "2"}},
        {"an enclosed message in base64 cut short",
         MixedMessage(
             {"Content-Type: message/rfc822\nContent-Transfer-Encoding: base64\n\n" +
              Base64Lines("Content-Type: multipart/mixed; boundary=i\n\n--i\n" + png + "\n")}),
         kEnclosed,
         "truncated@1.1",
         {"1", "1.1"}},
    });
}

// Damage in a header does not cost the part its record: the attachments here are still listed. A
// defect of the message's own header has no "@", one of a part's header names the part.
TEST(ScannerDefects, TheHeaders) {
    // In the last case the message's header comes first with its two defects, then part 2, so the
    // order of the entries is part of the expectation. An enclosed message that is no multipart
    // adds no path level, which is why its header defect is reported at "2".
    ExpectDefects({
        {"a first line that begins with white space",
         " From: a@example.com\nContent-Type: image/png\n\nPNG",
         0,
         "header-continuation-first",
         {"1"}},
        {"... of a part",
         MixedMessage({kText, "  Content-Type: image/png\n\nPNG"}),
         0,
         "header-continuation-first@2",
         {"2"}},
        {"no blank line after a part's header",
         MixedMessage({kText, std::string(kPdf) + "JVBERi0xLjQK"}),
         0,
         "missing-blank-line@2",
         {"2"}},
        {"... a part ending in its header",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: image/png\n--b\n"
         "Content-Type: image/gif\n\nGIF\n--b--\n",
         0,
         "missing-blank-line@1",
         {"1", "2"}},
        {"... of the message", "no header at all\n", 0, "missing-blank-line", {}},
        {"a Content-Type that lost its ';'",
         MixedMessage({kText, "Content-Type: application/pdf name=\"Invoice.pdf\"\n\n%PDF"}),
         0,
         "content-type-repaired@2",
         {"2"}},
        {"header bytes that are not UTF-8",
         "Subject: K\xF6ln\nContent-Type: image/png\n\nPNG",
         0,
         "invalid-utf8-header",
         {"1"}},
        {"... in a part",
         MixedMessage({kText, "Content-Type: image/png; name=\"K\xF6ln.png\"\n\nx"}),
         0,
         "invalid-utf8-header@2",
         {"2"}},
        {"a NUL byte",
         MixedMessage({kText, std::string("Content-Type: image/png; name=\"a\0b.png\"\n\nx", 43)}),
         0,
         "nul-byte@2",
         {"2"}},
        {"an enclosed message's header is its part's",
         MixedMessage({kText, "Content-Type: message/rfc822\n\n Subject: x\n\nbody"}),
         kEnclosed,
         "header-continuation-first@2",
         {"2"}},
        {"several, in walk order",
         " Subject: K\xF6ln\n" + MixedMessage({kText, std::string(kPdf) + "JVBERi0xLjQK"}, ""),
         0,
         "header-continuation-first,invalid-utf8-header,missing-blank-line@2",
         {"2"}},
    });
}

// These defects come from decoding, so they concern attachments alone; the last case has the same
// kind of junk in a body text and expects nothing.
TEST(ScannerDefects, TheContentOfAnAttachment) {
    // "ZA==" closes the data of the second case, so the "ZWY=" behind it is reported. In the
    // third, "--b-->" does not count as a close delimiter: its line is read as more data after
    // "YQ==", and the message then ends with part 1 open, which gives two defects for one mangled
    // line.
    ExpectDefects({
        {"bytes outside the base64 alphabet",
         MixedMessage({kText, std::string(kPdf) + "\nJVBE*Ri0x"}),
         0,
         "base64-junk@2",
         {"2"}},
        {"data after the padding",
         MixedMessage({kText, std::string(kPdf) + "\nYWJj\nZA==\nZWY="}),
         0,
         "data-after-pad@2",
         {"2"}},
        {"a close delimiter mangled after the padding",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\n" + std::string(kPdf) +
             "\nJVBERi0xLjQK\nYQ==\n--b-->\nmore text\n",
         0,
         "data-after-pad@1,truncated@1",
         {"1"}},
        {"only attachments: a body text's content is not read",
         MixedMessage({"Content-Type: text/plain\nContent-Transfer-Encoding: base64\n\n*junk*"}),
         0,
         "",
         {}},
    });
}

TEST(ScannerDefects, TheBounds) {
    std::string deep = "Content-Type: image/png\n\nPNG";
    // Wraps the image in 65 enclosed messages. Each is a record, "1" for the outermost, and the
    // one at the 65th level is listed but not entered, so the image is missing from the paths.
    for (int i = 0; i < 65; ++i) {
        deep = "Content-Type: message/rfc822\n\n" + deep;
    }
    Strings deepPaths = {"1"};
    // Adds 64 levels to "1", which makes 65 paths; the last has 65 numbers and is where the limit
    // is reported.
    for (int i = 0; i < 64; ++i) {
        deepPaths.push_back(deepPaths.back() + ".1");
    }
    const std::string& path = deepPaths.back();
    std::string nestedMultipart = "Content-Type: image/png\n\nPNG\n";
    // The body sees i from 64 down to 0, so b0 is outermost. The boundaries have to differ, or the
    // case would test a reused boundary instead.
    for (int i = 65; i-- > 0;) {
        nestedMultipart = "Content-Type: multipart/mixed; boundary=b" + std::to_string(i) +
                          "\n\n--b" + std::to_string(i) + "\n" + nestedMultipart + "--b" +
                          std::to_string(i) + "--\n";
    }
    std::string qp = "Content-Type: image/png\n\n" + std::string(1000, 'P');
    // The text holds no "=", so it stays the same under quoted-printable at every level and needs
    // no escaping. Because of the encoding each level must be decoded before it can be walked.
    for (int level = 0; level < 4; ++level) {
        qp = "Content-Type: message/rfc822\nContent-Transfer-Encoding: quoted-printable\n\n" + qp;
    }
    // The outermost multipart is the message itself with the empty path, so the 65th has 64
    // numbers: substr(2) takes the leading "1." off. The quoted-printable case lists all four
    // enclosed messages, but the fourth is not entered and its image not listed.
    ExpectDefects({
        {"an enclosed message at the depth bound", deep, kEnclosed, "depth-limit@" + path,
         deepPaths},
        {"... asked for only with the option", deep, 0, "", {"1"}},
        {"a multipart at the depth bound", nestedMultipart, 0, "depth-limit@" + path.substr(2), {}},
        {"an enclosed message whose copy would pass the bound",
         qp,
         kEnclosed,
         "not-walked@1.1.1.1",
         {"1", "1.1", "1.1.1", "1.1.1.1"}},
    });
}

TEST(ScannerDefects, TheTagKeepsToItsBound) {
    // A thousand parts without the blank line after their header.
    std::vector<std::string> parts(1000, "Content-Type: image/png\nPNG");
    // Each part has the same single defect, so the number of entries left out can be worked out
    // from the tag alone.
    const std::string message = MixedMessage(parts);
    const ScannedList scanned = Scan(message);
    const std::string tag = DefectsOf(scanned);
    EXPECT_LE(tag.size(), 999u);
    // The 41 characters are two entries of 20 and the comma between them.
    EXPECT_EQ(tag.compare(0, 41, "missing-blank-line@1,missing-blank-line@2"), 0);
    const std::size_t rest = tag.rfind(",+");
    // Needed before the substr below, which throws when its start is npos.
    ASSERT_NE(rest, std::string::npos);
    // n entries have n - 1 commas between them and one more before the "+", so the commas count
    // the entries kept. The bounds here admit only 45: nine of 20 characters, 36 of 21, 44 commas
    // and the ten of ",+955 more" make 990, while a 46th entry would lead to 1012.
    const std::size_t kept = static_cast<std::size_t>(std::count(tag.begin(), tag.end(), ','));
    EXPECT_EQ(tag.substr(rest), ",+" + std::to_string(1000 - kept) + " more");
    EXPECT_GT(tag.size(), 999u - 30);  // no more room was left than one more entry takes
    // Every one of them as a pair.
    const Pairs pairs = DefectPairs(message, 0);
    // The bound holds for the tag only; the sink gets all thousand. The check must come before
    // back(), which is undefined on an empty vector.
    ASSERT_EQ(pairs.size(), 1000u);
    EXPECT_EQ(pairs.back(), std::make_pair(std::string("1000"), std::string("missing-blank-line")));
}

// Fails on every call and counts them, so the test can tell that the sink was reached.
ZuLong ZUATTACH_CALL FailingSink(void* context, const char*, const char*) {
    ++*static_cast<int*>(context);
    return E_FAIL;
}

TEST(ScannerDefects, ScanWithDefectsResults) {
    // Has exactly one defect, the missing blank line of part 2. The sink must be called for the
    // failure to show, so a sound message would not do here.
    const std::string message = MixedMessage({kText, std::string(kPdf) + "JVBERi0xLjQK"});
    CZuAttachmentInfoList list;
    // A mark to recognise the list by: it comes back as the "Message-ID" tag, and finding it
    // alone, with no records, shows that the failed scan left the list untouched.
    list.SetReferenceID_Native("before");
    int calls = 0;
    const CZuMessageScanner scanner;
    EXPECT_EQ(
        scanner.ScanWithDefects(message.data(), message.size(), 0, &list, FailingSink, &calls),
        E_FAIL);
    EXPECT_EQ(calls, 1);
    const ScannedList unchanged = ToScanned(S_OK, list);
    EXPECT_EQ(unchanged.records.size(), 0u);
    EXPECT_EQ(unchanged.listTags, (zuattach::test::TagMap{{"Message-ID", "before"}}));
    EXPECT_EQ(scanner.ScanWithDefects(message.data(), message.size(), 0, &list, nullptr, nullptr),
              E_INVALIDARG);
    // The context is null in this call and the next, and CollectDefect would dereference it. The
    // message does have a defect, so the arguments must be refused before any is handed over.
    EXPECT_EQ(
        scanner.ScanWithDefects(message.data(), message.size(), 0, nullptr, CollectDefect, nullptr),
        E_INVALIDARG);
    EXPECT_EQ(
        scanner.ScanWithDefects(message.data(), message.size(), 4, &list, CollectDefect, nullptr),
        E_INVALIDARG);
    // A sound message hands nothing over.
    const std::string sound = MixedMessage({kText});
    // DefectPairs also compares the list with Scan's, so this covers the sink that is never
    // called.
    EXPECT_EQ(DefectPairs(sound, 0), Pairs{});
}

}  // namespace
