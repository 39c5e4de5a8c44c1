// The names of parts without a file name when no Mimes.ini can be read: the scanner takes the
// extensions from the shipped table compiled into the library, while QueryMIMEInfo keeps
// failing; a Mimes.ini that is read and lacks a type gives ".bin", since its entry may have
// been taken out on purpose. The program links the tests' static copy, which looks beside the
// program and names no installed file, and lives in a directory of its own, so the Mimes.ini
// beside it belongs to it alone. Its steps run in order in one process, since a found file is
// kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "scan/scan_test_support.h"

namespace {

using zuattach::test::Column;
using zuattach::test::MixedMessage;
using zuattach::test::Scan;

const std::string kIniPath = std::string(ZU_TEST_PROGRAM_DIR) + "/Mimes.ini";

// The names of parts 1, 2 and 3 without a file name, of these types.
std::vector<std::string> NamesOfUnnamedParts() {
    const auto scanned = Scan(
        MixedMessage({"Content-Type: image/png\n\nPNG", "Content-Type: application/pdf\n\n%PDF",
                      "Content-Type: application/x-zu-unknown\n\nx"}));
    EXPECT_EQ(scanned.result, S_OK);
    return Column(scanned, "Content-Description");
}

// What QueryMIMEInfo answers for image/png: the result, and the value on success.
std::string QueryPng() {
    CZuEncoderMIME encoder;
    unsigned char value[64] = {};
    ZuULong needed = 0;
    const ZuLong result = encoder.QueryMIMEInfo(
        1, reinterpret_cast<const unsigned char*>("image/png"), value, sizeof value, &needed);
    return result == S_OK ? reinterpret_cast<const char*>(value) : "failed";
}

TEST(ScannerWithoutMimesIni, NamesFallBackOnTheShippedTableOnlyWhileNoFileCanBeRead) {
    const std::vector<std::string> shipped = {"part-1.png", "part-2.pdf", "part-3.bin"};
    std::remove(kIniPath.c_str());
    {
        SCOPED_TRACE("no Mimes.ini");
        EXPECT_EQ(NamesOfUnnamedParts(), shipped);
        EXPECT_EQ(QueryPng(), "failed");
    }
    {
        SCOPED_TRACE("a Mimes.ini without image/png");
        std::ofstream(kIniPath) << "[MIMEToExtension]\napplication/pdf=.zu-pdf\n";
        EXPECT_EQ(NamesOfUnnamedParts(),
                  (std::vector<std::string>{"part-1.bin", "part-2.zu-pdf", "part-3.bin"}));
        EXPECT_EQ(QueryPng(), "failed");
    }
    {
        SCOPED_TRACE("the Mimes.ini found before, taken away");
        ASSERT_EQ(std::remove(kIniPath.c_str()), 0);
        EXPECT_EQ(NamesOfUnnamedParts(), shipped);
        EXPECT_EQ(QueryPng(), "failed");
    }
    {
        SCOPED_TRACE("put back with image/png");
        std::ofstream(kIniPath) << "[MIMEToExtension]\nimage/png=.zu-png\n";
        EXPECT_EQ(NamesOfUnnamedParts(),
                  (std::vector<std::string>{"part-1.zu-png", "part-2.bin", "part-3.bin"}));
        EXPECT_EQ(QueryPng(), ".zu-png");
    }
    std::remove(kIniPath.c_str());
}

}  // namespace
