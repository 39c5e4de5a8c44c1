// Hostile and broken messages: each is read to a list that keeps its forms, with the results
// the rules give. How long they take and how much memory is the benchmarks' business
// (bench/scan/scan_bench.cpp).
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

using Strings = std::vector<std::string>;

constexpr ZuULong kHashes = CZuMessageScanner::ZUMS_CONTENT_HASHES;
constexpr ZuULong kEnclosed = CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES;

TEST(ScannerBadInput, MalformedBase64DecodesWhatIsValid) {
    struct Case {
        std::string body;
        std::string size;
    };
    const Case cases[] = {
        {"aGVs\nbG8=\n====\n", "5"},
        {"aGVsbG8=aGVsbG8=", "5"},  // padding ends the data
        {"YWJj\nZA==\nZWY=\n", "4"},
        // A close delimiter mangled: the lines after the padding are no content.
        {"SGVsbG8s\nIHdvcmxk\nIQ==\n--b-->\nthirty more bytes of text here\n", "13"},
        {std::string("aG\0Vs\x80\xFF", 7) + "bG8", "5"},
        {"!!!!", "0"},
        {"a", "0"},
        {"aGV", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ScannedList scanned =
            Scan(MixedMessage(
                     {"Content-Type: image/png\nContent-Transfer-Encoding: base64\n\n" + c.body}),
                 kHashes);
        ASSERT_EQ(scanned.records.size(), 1u);
        EXPECT_EQ(scanned.records[0]["X-ZU-Content-Size"], c.size);
    }
}

TEST(ScannerBadInput, UnknownCharsetsAndEncodings) {
    ScannedList scanned = Scan(MixedMessage({
        "Content-Type: application/octet-stream\nContent-Transfer-Encoding: x-gzip64\n\nH4sI",
        "Content-Type: application/octet-stream\nContent-Transfer-Encoding:\n\nabc",
        "Content-Type: application/octet-stream; name*=x-zu-nothing'en'%E4%C3%A4.bin\n\n",
        "Content-Type: application/octet-stream; name=\"=?x-zu-nothing?B?w6Q=?=.bin\"\n\n",
        "Content-Type: application/octet-stream; name*=''plain.bin\n\n",
    }));
    EXPECT_EQ(Column(scanned, "X-ZU-Content-Size"), (Strings{"4", "3", "0", "0", "0"}));
    EXPECT_EQ(Column(scanned, "Content-Description"),
              (Strings{"part-1.bin", "part-2.bin", "\xEF\xBF\xBD\xC3\xA4.bin", "\xC3\xA4.bin",
                       "plain.bin"}));
}

TEST(ScannerBadInput, EncodedWordsWithBrokenSyntaxStayText) {
    const Strings names = {
        "=?utf-8?q?unclosed.txt", "=?utf-8?b?!!!?=.txt", "=??q?x?=.txt",
        "=?utf-8?q?a?b?=.txt",    "=?utf-8?z?abc?=.txt", "?==?=?.txt",
    };
    Strings parts;
    for (const std::string& name : names) {
        parts.push_back("Content-Type: text/plain; name=\"" + name + "\"\n\nx");
    }
    ScannedList scanned = Scan(MixedMessage(parts));
    // "!!!" is base64 of nothing: the word decodes to the empty text. A "?" in the text of a
    // word, or an encoding other than B and Q, makes it no word.
    EXPECT_EQ(Column(scanned, "Content-Description"),
              (Strings{"=?utf-8?q?unclosed.txt", ".txt", "=??q?x?=.txt", "=?utf-8?q?a?b?=.txt",
                       "=?utf-8?z?abc?=.txt", "?==?=?.txt"}));
}

TEST(ScannerBadInput, ADelimiterInsideABase64BodyEndsIt) {
    ScannedList scanned =
        Scan(MixedMessage({"Content-Type: image/png\nContent-Transfer-Encoding: base64\n\n"
                           "aGVs\n--bx\n--b\nbG8=\n",
                           "Content-Type: image/gif\n\nGIF"}),
             kHashes);
    // "--bx" is no delimiter of "b" (and holds no base64 but "bx"); "--b" is: the rest opens
    // a part without header, a text body.
    EXPECT_EQ(Column(scanned, "X-ZU-Part"), (Strings{"1", "3"}));
    EXPECT_EQ(Column(scanned, "X-ZU-Content-Size"), (Strings{"4", "3"}));
}

TEST(ScannerBadInput, BoundariesThatPrefixEachOther) {
    // Each level's boundary is the one of the level around it and one more character.
    std::string message = "Content-Type: multipart/mixed; boundary=b\n\n";
    std::string boundary = "b";
    for (int level = 0; level < 20; ++level) {
        message += "--" + boundary + "\nContent-Type: image/png\n\nlevel " + std::to_string(level) +
                   "\n--" + boundary + "\nContent-Type: multipart/mixed; boundary=" + boundary +
                   "b\n\n";
        boundary += 'b';
    }
    for (int level = 20; level-- > 0;) {
        boundary.pop_back();
        message += "--" + boundary + "b--\n";
    }
    ScannedList scanned = Scan(message);
    ASSERT_EQ(scanned.records.size(), 20u);
    std::string path = "1";
    for (const auto& record : scanned.records) {
        EXPECT_EQ(record.at("X-ZU-Part"), path);
        path.back() = '2';
        path += ".1";
    }
}

TEST(ScannerBadInput, AHundredThousandParts) {
    Strings parts;
    for (int i = 0; i < 100000; ++i) {
        parts.push_back(i % 2 == 0
                            ? "Content-Type: image/png; name=same.png\nContent-ID: <same>\n\nx"
                            : "Content-Type: application/pdf\n\n");
    }
    ScannedList scanned = Scan(MixedMessage(parts));
    ASSERT_EQ(scanned.records.size(), 100000u);
    EXPECT_EQ(scanned.records[0].at("Content-ID"), "same");
    EXPECT_EQ(scanned.records[2].at("Content-ID"), "zu-part-3");
    EXPECT_EQ(scanned.records[2].at("Content-Description"), "same (2).png");
    EXPECT_EQ(scanned.records[99998].at("Content-Description"), "same (50000).png");
    EXPECT_EQ(scanned.records[99999].at("Content-Description"), "part-100000.pdf");
    EXPECT_EQ(scanned.records[99999].at("X-ZU-Part"), "100000");
}

TEST(ScannerBadInput, AHundredMegabyteHeaderLine) {
    const std::string huge(100u << 20, 'a');
    ScannedList scanned = Scan("Content-Type: multipart/mixed; boundary=b; x=" + huge +
                               "\n\n--b\nContent-Type: image/png; name=\"" +
                               std::string(1u << 20, 'n') + ".png\"\n\nPNG\n--b--\n");
    ASSERT_EQ(scanned.records.size(), 1u);
    EXPECT_EQ(scanned.records[0].at("Content-Description").size(), (1u << 20) + 4);
    EXPECT_EQ(scanned.records[0].at("X-ZU-Local-Name"), std::string(196, 'n') + ".png");
    EXPECT_EQ(scanned.records[0].at("X-ZU-Content-Size"), "3");
}

TEST(ScannerBadInput, AFieldOfVeryManyTinyParameters) {
    std::string many;
    for (int i = 0; i < 20000; ++i) {
        many += ";a=b";
    }
    const std::string parts = "\n\n--b\nContent-Type: image/png\n\nPNG\n--b--\n";
    // The first 10,000 parameters are read, the rest of the field is not.
    EXPECT_EQ(Scan("Content-Type: multipart/mixed; boundary=b" + many + parts).records.size(), 1u);
    EXPECT_EQ(Scan("Content-Type: multipart/mixed" + many + "; boundary=b" + parts).records.size(),
              0u);
}

TEST(ScannerBadInput, TenThousandNestedMultiparts) {
    std::string message;
    for (int i = 0; i < 10000; ++i) {
        message += "Content-Type: multipart/mixed; boundary=n" + std::to_string(i) + "\n\n--n" +
                   std::to_string(i) + "\n";
    }
    message += "Content-Type: image/png\n\nPNG\n";
    std::string enclosed;
    for (int i = 0; i < 10000; ++i) {
        enclosed += "Content-Type: message/rfc822\n\n";
    }
    enclosed += "Content-Type: image/png\n\nPNG\n";
    // Not split below the depth bound, not closed at all: nothing is listed but enclosing
    // parts down to the bound.
    EXPECT_EQ(Scan(message).records.size(), 0u);
    EXPECT_EQ(Scan(enclosed, kEnclosed).records.size(), 65u);
}

TEST(ScannerBadInput, EncodedEnclosedMessagesKeepToABoundOfTheInputsSize) {
    // Quoted-printable that decodes to as many bytes as it has, enclosing the same again: the
    // decoded copies alive at one time may hold three times as many bytes as the message, no
    // more.
    std::string inner = "Content-Type: image/png\n\n" + std::string(1000, 'P');
    for (int level = 0; level < 4; ++level) {
        inner =
            "Content-Type: message/rfc822\nContent-Transfer-Encoding: quoted-printable\n\n" + inner;
    }
    ScannedList scanned = Scan(inner, kEnclosed);
    // Three copies fit (each a little shorter than the message); a fourth would pass the
    // bound, so the message enclosed at 1.1.1.1 is not walked into.
    EXPECT_EQ(Column(scanned, "X-ZU-Part"), (Strings{"1", "1.1", "1.1.1", "1.1.1.1"}));
}

}  // namespace
