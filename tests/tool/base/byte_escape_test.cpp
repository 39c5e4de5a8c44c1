// The byte escapes of the JSON form of version 1.0, and bytes shown as they are printable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/byte_escape.h"

namespace zuattach::cli {
namespace {

TEST(ByteEscape, ReadsTheEscapesOfVersion1) {
    struct Case {
        std::string escaped;
        std::string bytes;
    };
    const Case cases[] = {
        {"", ""},
        {"report.pdf", "report.pdf"},
        {"100%25.txt", "100%.txt"},
        {"%2525", "%25"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},  // UTF-8 stays
        {"%FF", "\xFF"},                 // never UTF-8
        {"a%80z", "a\x80z"},             // lone continuation byte
        {"%C0%AF", "\xC0\xAF"},          // overlong "/"
        {"%ED%A0%80", "\xED\xA0\x80"},   // surrogate U+D800
        {"%c3%A9%2a", "\xC3\xA9*"},      // either case of hex digits
        {"tab\there\r\n", "tab\there\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        std::string bytes;
        ASSERT_TRUE(UnescapeBytes(c.escaped, bytes));
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(ByteEscape, UnescapeRefusesAPercentWithoutTwoHexDigits) {
    for (const char* text : {"%", "%4", "a%", "%G1", "%1G", "%%41", "50% off"}) {
        SCOPED_TRACE(text);
        std::string bytes;
        EXPECT_FALSE(UnescapeBytes(text, bytes));
    }
}

TEST(ByteEscape, PrintableShowsControlAndBrokenBytesAsHex) {
    EXPECT_EQ(Printable("a.txt"), "a.txt");
    EXPECT_EQ(Printable("a\r\nb"), "a\\x0D\\x0Ab");
    EXPECT_EQ(Printable("\x7F\xFF\xC3\xA9"), "\\x7F\\xFF\xC3\xA9");
    // C1 controls (the one-byte CSI) and bidirectional controls act on a terminal.
    EXPECT_EQ(Printable("a\xC2\x9B"
                        "31mb\xC2\xA0"),
              "a\\xC2\\x9B31mb\xC2\xA0");
    EXPECT_EQ(Printable("x\xE2\x80\xAEgpj.exe \xE2\x81\xA6\xD8\x9C\xE2\x80\x94"),
              "x\\xE2\\x80\\xAEgpj.exe \\xE2\\x81\\xA6\\xD8\\x9C\xE2\x80\x94");
}

}  // namespace
}  // namespace zuattach::cli
