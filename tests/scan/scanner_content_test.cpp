// The content of scanned attachments: one attachment by its path, all of them in one pass,
// and the result codes of the scanner's operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "scan/scan_test_support.h"

namespace {

using zuattach::test::Column;
using zuattach::test::ExactCopy;
using zuattach::test::MixedMessage;
using zuattach::test::Multipart;
using zuattach::test::ScannedList;
using zuattach::test::ToScanned;

using Strings = std::vector<std::string>;

constexpr ZuULong kEnclosed = CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES;
constexpr ZuULong kHashes = CZuMessageScanner::ZUMS_CONTENT_HASHES;

// A failure of the caller's own, which the scanner passes on.
const ZuLong kStopped = static_cast<ZuLong>(static_cast<ZuULong>(0x80040201u));

// Enclosed message whose second part, a zip, becomes path 4.2 in kMessage. Its base64 "UEsDBA=="
// decodes to the four bytes 50 4B 03 04. It must be defined before kMessage, which copies it
// during static initialisation; that runs in order of definition within a source file.
const std::string kForwarded =
    "Subject: fwd\nContent-Type: multipart/mixed; boundary=f\n\n" +
    Multipart("f", {"Content-Type: text/plain\n\nsee the zip",
                    "Content-Type: application/zip; name=z.zip\nContent-Transfer-Encoding: "
                    "base64\n\nUEsDBA=="});

// Parts are numbered from 1 and the body text counts, so the first attachment has path 2. Each
// attachment tests another decoding: base64 split over two lines, quoted-printable with a soft
// line break that must vanish, and an enclosed message taken as it stands. Many expectations below
// depend on this order and on there being three attachments at the top level.
const std::string kMessage = MixedMessage({
    "Content-Type: text/plain\n\nHello.",
    "Content-Type: application/pdf; name=a.pdf\nContent-Transfer-Encoding: base64\n\n"
    "JVBERi0x\nLjQK",
    "Content-Type: text/plain; name=notes.txt\nContent-Transfer-Encoding: "
    "quoted-printable\n\ncaf=C3=A9=\n au lait",
    "Content-Type: message/rfc822\n\n" + kForwarded,
});

// Collects what a sink is handed.
struct Collected {
    std::string bytes;
    std::size_t pieces = 0;
    std::vector<std::size_t> sizes;  // of each piece
    // Returned from each sink call; a test sets a failure code here to stop the reading, or
    // another success code to show that it goes on.
    ZuLong answer = S_OK;
};

// Stores the piece before it answers, so a call that returns a failure is still counted in
// `pieces` and its bytes are kept.
ZuLong ZUATTACH_CALL CollectingSink(void* context, const char* data, size_t length) {
    Collected& collected = *static_cast<Collected*>(context);
    collected.bytes.append(data, length);
    ++collected.pieces;
    collected.sizes.push_back(length);
    return collected.answer;
}

// The rule of the pieces: at least 8 KiB and at most 64 KiB each, only the last shorter.
void ExpectPieceSizes(const Collected& collected) {
    for (std::size_t i = 0; i < collected.sizes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(collected.sizes[i], 65536u);
        EXPECT_GT(collected.sizes[i], 0u);
        // The last piece is exempt from the minimum. A body of 100,000 bytes, for example, comes
        // as 65,536 and then 34,464, and one of 5 bytes as a single piece.
        if (i + 1 < collected.sizes.size()) {
            EXPECT_GE(collected.sizes[i], 8192u);
        }
    }
}

// One ReadContent call and what it must give. Where a failure is expected, `content` is empty,
// since the sink must not have received a byte.
struct ContentCase {
    std::string path;
    ZuULong options;
    ZuLong result;
    std::string content;
};

TEST(ScannerContent, OneAttachmentByItsPath) {
    const ContentCase cases[] = {
        {"2", 0, S_OK, "%PDF-1.4\n"},
        {"3", 0, S_OK, "caf\xC3\xA9 au lait"},
        {"4", 0, S_OK, kForwarded},
        {"4.2", kEnclosed, S_OK, "PK\x03\x04"},
        {"4.2", 0, TYPE_E_ELEMENTNOTFOUND, ""},  // not listed without the option
        {"1", 0, TYPE_E_ELEMENTNOTFOUND, ""},    // a body text is no attachment
        {"4.1", kEnclosed, TYPE_E_ELEMENTNOTFOUND, ""},
        {"5", 0, TYPE_E_ELEMENTNOTFOUND, ""},
        {"", 0, TYPE_E_ELEMENTNOTFOUND, ""},
        {"2.", 0, TYPE_E_ELEMENTNOTFOUND, ""},
    };
    // An exact-length heap copy rather than the string's own buffer, which has a terminating NUL
    // that would hide a read one byte past the end.
    const std::unique_ptr<char[]> message = ExactCopy(kMessage);
    CZuMessageScanner scanner;
    for (const ContentCase& c : cases) {
        // Path 4.2 appears twice, with and without the option, so the trace names the option to
        // tell the two apart.
        SCOPED_TRACE(c.path + (c.options != 0 ? " with enclosed messages" : ""));
        Collected collected;
        EXPECT_EQ(scanner.ReadContent(message.get(), kMessage.size(), c.options, c.path.c_str(),
                                      CollectingSink, &collected),
                  c.result);
        EXPECT_EQ(collected.bytes, c.content);
    }
}

// A multipart inside another with the same boundary takes the delimiter lines for its own, so
// the parts after it are found only by splitting it: reading one part walks the whole
// structure, as the scan does.
TEST(ScannerContent, EveryPathReadsWhatTheScanListsWhenBoundariesRepeat) {
    // The outer and the inner multipart both use the boundary "b". The outer body holds "--b", the
    // inner part's header, two images between more "--b" lines, the inner "--b--", and then "--b"
    // again for the PDF.
    const std::string text = MixedMessage(
        {"Content-Type: multipart/related; boundary=b\n\n" +
             Multipart("b", {"Content-Type: image/png\n\nPNG", "Content-Type: image/gif\n\nGIF"}),
         "Content-Type: application/pdf\n\n%PDF"});
    CZuAttachmentInfoList list;
    ASSERT_EQ(CZuMessageScanner().Scan(text.data(), text.size(), 0, &list), S_OK);
    ScannedList scanned = ToScanned(S_OK, list);
    // The inner close delimiter closes the inner multipart; the lines after it are the outer
    // one's again.
    ASSERT_EQ(Column(scanned, "X-ZU-Part"), (Strings{"1.1", "1.2", "2"}));
    // In the order of the paths asserted above, so the index of a record is also the index of its
    // content.
    const Strings contents = {"PNG", "GIF", "%PDF"};
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const std::string path = scanned.records[i]["X-ZU-Part"];
        SCOPED_TRACE(path);
        Collected collected;
        // The path comes from the scan's own record, which ties the two operations together: a
        // path that Scan lists must lead ReadContent to the same part.
        EXPECT_EQ(CZuMessageScanner().ReadContent(text.data(), text.size(), 0, path.c_str(),
                                                  CollectingSink, &collected),
                  S_OK);
        EXPECT_EQ(collected.bytes, contents[i]);
    }
}

TEST(ScannerContent, TheSinksFailureStopsTheReading) {
    const std::unique_ptr<char[]> message = ExactCopy(kMessage);
    Collected collected;
    collected.answer = kStopped;
    EXPECT_EQ(CZuMessageScanner().ReadContent(message.get(), kMessage.size(), 0, "2",
                                              CollectingSink, &collected),
              kStopped);
    // The one piece is the call that returned kStopped; the sink is not called again after it.
    EXPECT_EQ(collected.pieces, 1u);
    // Success codes other than S_OK let it go on.
    collected = Collected();
    // A positive code has the top bit clear, so it counts as a success in the COM result
    // convention, and the caller still gets S_OK rather than this 1.
    collected.answer = 1;
    EXPECT_EQ(CZuMessageScanner().ReadContent(message.get(), kMessage.size(), 0, "2",
                                              CollectingSink, &collected),
              S_OK);
    EXPECT_EQ(collected.bytes, "%PDF-1.4\n");
}

// Large bodies in every encoding, and small ones: the contents, and the message of one part
// each.
struct LargeBodies {
    std::vector<std::string> contents;
    std::string message;
};

// Builds five parts. Entry i of `contents` is the decoded body of part i + 1, so `bodies` and
// `contents` must be kept in the same order.
LargeBodies MakeLargeBodies() {
    std::string bytes;
    for (int i = 0; bytes.size() < 1000000; ++i) {
        // As 7 is odd, each block of 256 steps yields every byte value once, NUL and line ends
        // included. The shifted term changes the pattern every 512 steps, so that a piece dropped
        // or repeated is less likely to go unnoticed.
        bytes += static_cast<char>((i * 7) ^ (i >> 9));
    }
    std::string quoted;
    std::string unquoted;
    for (std::size_t i = 0; i < 300000; ++i) {
        // `quoted` and `unquoted` grow in step: every 60th step is a soft line break that decodes
        // to nothing, and every 7th step writes "=3D" for "=". The 300,000 steps hold 5,000
        // breaks, so 295,000 decoded bytes remain. The last step is a break too, so the body ends
        // in one.
        quoted += i % 60 == 59 ? "=\n" : (i % 7 == 0 ? "=3D" : "q");
        unquoted += i % 60 == 59 ? "" : (i % 7 == 0 ? "=" : "q");
    }
    const std::pair<const char*, std::string> bodies[] = {
        {"base64", zuattach::test::Base64Lines(bytes)},
        {"quoted-printable", quoted},
        {"binary", bytes},
        {"base64", zuattach::test::Base64Lines(bytes.substr(0, 100000))},
        {"base64", zuattach::test::Base64Lines("small")},
    };
    LargeBodies large;
    large.contents = {bytes, unquoted, bytes, bytes.substr(0, 100000), "small"};
    std::vector<std::string> parts;
    for (const auto& body : bodies) {
        parts.push_back("Content-Type: application/octet-stream\nContent-Transfer-Encoding: " +
                        std::string(body.first) + "\n\n" + body.second);
    }
    large.message = MixedMessage(parts);
    return large;
}

TEST(ScannerContent, ALargeBodyComesInLargePieces) {
    const LargeBodies large = MakeLargeBodies();
    for (std::size_t i = 0; i < large.contents.size(); ++i) {
        SCOPED_TRACE(i + 1);
        Collected collected;
        ASSERT_EQ(CZuMessageScanner().ReadContent(large.message.data(), large.message.size(), 0,
                                                  std::to_string(i + 1).c_str(), CollectingSink,
                                                  &collected),
                  S_OK);
        EXPECT_EQ(collected.bytes, large.contents[i]);
        ExpectPieceSizes(collected);
        // Not one piece per encoded line: as few as the rule allows.
        EXPECT_EQ(collected.pieces, (large.contents[i].size() + 65535) / 65536);
    }
}

// What the one-pass form hands over, by record.
struct Handed {
    std::vector<std::pair<ZuULong, std::string>> opened;  // index and path
    // One entry for each opener call that succeeds, in call order, also for a record passed over.
    // The position is therefore the record's index less the number of records the list held before
    // the scan.
    std::vector<Collected> contents;
    // The index whose opener call fails with kStopped, the one whose sink does, and the one
    // whose content is passed over.
    ZuULong openerFailsAt = 0xFFFFFFFFu;
    // The default is an index that no record in these tests reaches, so nothing fails or is
    // skipped unless a test sets it.
    ZuULong sinkFailsAt = 0xFFFFFFFFu;
    ZuULong skip = 0xFFFFFFFFu;
};

// Gives each record its own Collected as the sink's context. That context points into `contents`,
// so a reallocation would leave earlier pointers dangling; the tests that scan reserve 16 entries
// first, and a message with more attachments needs a larger reserve.
ZuLong ZUATTACH_CALL Opener(void* context, ZuULong index, const char* part, ZuContentSink* sink,
                            void** sinkContext) {
    Handed& handed = *static_cast<Handed*>(context);
    // The scanner must hand the sink in as null, because an opener that leaves it so asks for the
    // content to be passed over.
    EXPECT_EQ(*sink, nullptr);
    // Recorded before the failure check, so a call that fails is counted in `opened` but adds
    // nothing to `contents`.
    handed.opened.emplace_back(index, part);
    if (index == handed.openerFailsAt) {
        return kStopped;
    }
    handed.contents.emplace_back();
    if (index == handed.sinkFailsAt) {
        handed.contents.back().answer = kStopped;
    }
    if (index != handed.skip) {
        *sink = CollectingSink;
        *sinkContext = &handed.contents.back();
    }
    return S_OK;
}

TEST(ScannerContent, OnePassHandsEveryRecordsContentInWalkOrder) {
    // Without the enclosed option the walk gives paths 2, 3 and 4; with it, 4.2 follows 4. The
    // hashes must change neither the contents nor the pieces' destination.
    for (ZuULong options : {ZuULong{0}, kEnclosed, kEnclosed | kHashes}) {
        SCOPED_TRACE(options);
        const std::unique_ptr<char[]> message = ExactCopy(kMessage);
        Handed handed;
        handed.contents.reserve(16);
        CZuAttachmentInfoList list;
        CZuMessageScanner scanner;
        ASSERT_EQ(scanner.ScanWithContent(message.get(), kMessage.size(), options, &list, Opener,
                                          &handed),
                  S_OK);
        ScannedList scanned = ToScanned(S_OK, list);
        const Strings paths = Column(scanned, "X-ZU-Part");
        // Has to stop the test on a mismatch, since the loop below indexes `opened` and `contents`
        // by the number of paths.
        ASSERT_EQ(handed.opened.size(), paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            SCOPED_TRACE(paths[i]);
            EXPECT_EQ(handed.opened[i], std::make_pair(static_cast<ZuULong>(i), paths[i]));
            Collected alone;
            ASSERT_EQ(scanner.ReadContent(message.get(), kMessage.size(), options, paths[i].c_str(),
                                          CollectingSink, &alone),
                      S_OK);
            EXPECT_EQ(handed.contents[i].bytes, alone.bytes);
            // The size tag counts decoded bytes and is right with or without hashes: part 2 has
            // "9" for "%PDF-1.4\n", not the length of its base64.
            EXPECT_EQ(scanned.records[i]["X-ZU-Content-Size"], std::to_string(alone.bytes.size()));
        }
        // The same list as Scan gives.
        CZuAttachmentInfoList plain;
        ASSERT_EQ(scanner.Scan(message.get(), kMessage.size(), options, &plain), S_OK);
        EXPECT_EQ(ToScanned(S_OK, plain).records, scanned.records);
    }
}

TEST(ScannerContent, OnePassHandsLargePiecesPerRecord) {
    const LargeBodies large = MakeLargeBodies();
    // Run with and without hashes because the piece rule must hold in both modes.
    for (ZuULong options : {ZuULong{0}, kHashes}) {
        SCOPED_TRACE(options);
        Handed handed;
        handed.contents.reserve(16);
        CZuAttachmentInfoList list;
        ASSERT_EQ(CZuMessageScanner().ScanWithContent(large.message.data(), large.message.size(),
                                                      options, &list, Opener, &handed),
                  S_OK);
        ASSERT_EQ(handed.contents.size(), large.contents.size());
        for (std::size_t i = 0; i < large.contents.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(handed.contents[i].bytes, large.contents[i]);
            ExpectPieceSizes(handed.contents[i]);
        }
    }
}

TEST(ScannerContent, OnePassNumbersRecordsAfterThoseTheListHolds) {
    CZuAttachmentInfoList list;
    CZuAttachmentInfo earlier;
    earlier.SetAttachmentID("earlier");
    list.AddAttachment(earlier, nullptr);
    Handed handed;
    handed.contents.reserve(16);
    // Index 2 is the second attachment, notes.txt: the earlier record holds index 0, so the
    // message's own records get 1, 2 and 3.
    handed.skip = 2;
    ASSERT_EQ(CZuMessageScanner().ScanWithContent(kMessage.data(), kMessage.size(), 0, &list,
                                                  Opener, &handed),
              S_OK);
    ASSERT_EQ(handed.opened.size(), 3u);
    EXPECT_EQ(handed.opened.front().first, 1u);
    EXPECT_EQ(handed.contents[1].bytes, "");  // passed over
    EXPECT_EQ(handed.contents[2].bytes, kForwarded);
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    // The earlier record and the three new ones: a record whose content is passed over is still
    // listed.
    EXPECT_EQ(count, 4u);
}

TEST(ScannerContent, AFailureOfTheOpenerOrASinkLeavesTheListAsItWas) {
    for (bool inSink : {false, true}) {
        SCOPED_TRACE(inSink ? "sink" : "opener");
        CZuAttachmentInfoList list;
        list.SetReferenceID_Native("before");
        Handed handed;
        // The failure is set for index 1, the second attachment, so that one record has already
        // been handed over when the scan stops.
        handed.contents.reserve(16);
        (inSink ? handed.sinkFailsAt : handed.openerFailsAt) = 1;
        EXPECT_EQ(CZuMessageScanner().ScanWithContent(kMessage.data(), kMessage.size(), 0, &list,
                                                      Opener, &handed),
                  kStopped);
        // The first record's call and the failing record's; the third attachment is not opened.
        EXPECT_EQ(handed.opened.size(), 2u);
        ScannedList scanned = ToScanned(S_OK, list);
        EXPECT_EQ(scanned.records.size(), 0u);
        // The tag set before the scan is kept, and the message's own Message-ID does not replace
        // it, as it would after a success.
        EXPECT_EQ(scanned.listTags, (zuattach::test::TagMap{{"Message-ID", "before"}}));
    }
}

TEST(ScannerResults, ArgumentsAreCheckedFirst) {
    CZuMessageScanner scanner;
    CZuAttachmentInfoList list;
    Collected collected;
    Handed handed;
    EXPECT_EQ(scanner.Scan("x", 1, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(scanner.Scan(nullptr, 1, 0, &list), E_INVALIDARG);
    // The values 4 and, below, 8 and 0x80000000 are option bits the scanner does not accept; it
    // refuses them rather than ignoring them.
    EXPECT_EQ(scanner.Scan("x", 1, 4, &list), E_INVALIDARG);
    EXPECT_EQ(scanner.Scan("x", 1, 0x80000000u, &list), E_INVALIDARG);
    EXPECT_EQ(scanner.ScanWithContent("x", 1, 0, &list, nullptr, &handed), E_INVALIDARG);
    EXPECT_EQ(scanner.ScanWithContent("x", 1, 0, nullptr, Opener, &handed), E_INVALIDARG);
    EXPECT_EQ(scanner.ReadContent("x", 1, 0, nullptr, CollectingSink, &collected), E_INVALIDARG);
    EXPECT_EQ(scanner.ReadContent("x", 1, 0, "1", nullptr, &collected), E_INVALIDARG);
    EXPECT_EQ(scanner.ReadContent(nullptr, 1, 0, "1", CollectingSink, &collected), E_INVALIDARG);
    EXPECT_EQ(scanner.ReadContent("x", 1, 8, "1", CollectingSink, &collected), E_INVALIDARG);
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    // The refused calls added no record and called neither the opener nor the sink.
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(handed.opened.size(), 0u);
    EXPECT_EQ(collected.pieces, 0u);
    // No data and no length is the empty message.
    EXPECT_EQ(scanner.Scan(nullptr, 0, 0, &list), S_OK);
    EXPECT_EQ(scanner.ReadContent(nullptr, 0, 0, "1", CollectingSink, &collected),
              TYPE_E_ELEMENTNOTFOUND);
}

TEST(ScannerResults, RecordsAreAppendedAndListTagsAdded) {
    CZuAttachmentInfoList list;
    CZuAttachmentInfo earlier;
    earlier.SetAttachmentID("earlier");
    list.AddAttachment(earlier, nullptr);
    list.SetReferenceID_Native("old");
    list.SetReferenceID_IMAP4("imap");
    // A copy of a scanner is one more scanner.
    const CZuMessageScanner original;
    // Covers both the copy constructor and, on the next line, assignment; the scan then runs on
    // the copy.
    CZuMessageScanner copy(original);
    copy = original;
    ASSERT_EQ(copy.Scan(kMessage.data(), kMessage.size(), 0, &list), S_OK);
    ScannedList scanned = ToScanned(S_OK, list);
    EXPECT_EQ(Column(scanned, "Content-ID"),
              (Strings{"earlier", "zu-part-2", "zu-part-3", "zu-part-4"}));
    // The message's Message-ID replaces "old", while the IMAP4 reference, for which the message
    // has no value, stays. The map is compared whole, so a further list tag would fail the test.
    EXPECT_EQ(scanned.listTags, (zuattach::test::TagMap{{"Message-ID", "<m1@example.com>"},
                                                        {"X-ZU-ReferenceID_IMAP4", "imap"}}));
}

}  // namespace
