// UTF-8 reading, repair and the value rule of scanned lists.
#include <gtest/gtest.h>

#include <string>

#include "util/utf8_text.h"

namespace {

using zuattach::util::AppendUtf8;
using zuattach::util::AppendValidUtf8;
using zuattach::util::CleanValue;
using zuattach::util::IsValidUtf8;
using zuattach::util::ReadUtf8;

// A std::string and not a char pointer, so that the expected texts below can be joined with +.
const std::string R = "\xEF\xBF\xBD";  // U+FFFD

// Serves both the repair and the value rule tests. The texts are std::string because some hold a
// NUL; those rows pass the length too, since conversion from a bare literal would stop at the NUL.
struct RepairCase {
    const char* what;
    std::string bytes;
    std::string expected;
};

// One U+FFFD per maximal subpart, as Python's decode("utf-8", "replace") gives.
TEST(Utf8Repair, OneReplacementPerMaximalSubpart) {
    // In Unicode's example F1 80 80 is a four-byte sequence cut short, E1 80 a three-byte one and
    // C2 a lone lead byte, hence three replacements before "b". The literals are split after a hex
    // escape because a following "b", "c" or "d" would be read as another digit of it.
    const RepairCase cases[] = {
        {"empty", "", ""},
        {"ASCII", "plain text", "plain text"},
        {"valid sequences of every length", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"Unicode's example",
         "a\xF1\x80\x80\xE1\x80\xC2"
         "b\x80"
         "c\x80\xBF"
         "d",
         "a" + R + R + R + "b" + R + "c" + R + R + "d"},
        {"overlong two bytes", "\xC0\xAF", R + R},
        {"overlong three bytes", "\xE0\x80\xAF", R + R + R},
        {"surrogate", "\xED\xA0\x80", R + R + R},
        {"past U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"four bytes cut short", "\xF0\x9F\x98", R},
        {"three bytes cut short before text", "\xE2\x82x", R + "x"},
        {"bytes that never start a sequence", "\xFF\xFE", R + R},
        {"lead byte at the end", "ok\xC2", "ok" + R},
        {"F5 lead", "\xF5\x80", R + R},
        {"NUL is valid", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The text already in the output must survive, which shows that the repair appends and
        // does not overwrite.
        std::string out = "<";
        AppendValidUtf8(c.bytes, out);
        EXPECT_EQ(out, "<" + c.expected);
        // Input counts as valid exactly when the repair leaves it unchanged.
        EXPECT_EQ(IsValidUtf8(c.bytes), c.bytes == c.expected);
        EXPECT_EQ(IsValidUtf8(out), true);
    }
}

TEST(Utf8Repair, ReadsCodePointsAndLengths) {
    // In the invalid rows the length is that of the maximal subpart. For E2 80 x it is 2, since 80
    // may follow E2 but x may not; for E0 9F 80 it is 1, since E0 needs a second byte of at least
    // A0.
    const struct {
        const char* what;
        std::string text;
        char32_t code;
        std::size_t length;
        bool valid;
    } cases[] = {
        {"ASCII", "A", U'A', 1, true},
        {"two bytes", "\xC3\xA9", U'\u00E9', 2, true},
        {"three bytes", "\xE2\x80\xAE", U'\u202E', 3, true},
        {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4, true},
        {"highest", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4, true},
        {"subpart of two", "\xE2\x80x", 0, 2, false},
        {"bad second byte", "\xE0\x9F\x80", 0, 1, false},
        {"continuation alone", "\x80", 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto sequence = ReadUtf8(c.text, 0);
        EXPECT_EQ(sequence.valid, c.valid);
        EXPECT_EQ(sequence.length, c.length);
        // The 0 in the invalid rows is a filler, so the code is compared for valid sequences
        // alone.
        if (c.valid) {
            EXPECT_EQ(sequence.code, c.code);
        }
    }
}

// The cases sit at the edges where the encoding grows: U+007F takes one byte and U+0080 two,
// U+07FF two and U+0800 three, U+10000 four.
TEST(Utf8Repair, WritesCodePoints) {
    const struct {
        char32_t code;
        std::string utf8;
    } cases[] = {{U'\0', std::string(1, '\0')},
                 {U'\x7F', "\x7F"},
                 {U'\u0080', "\xC2\x80"},
                 {U'\u07FF', "\xDF\xBF"},
                 {U'\u0800', "\xE0\xA0\x80"},
                 {U'\uFFFD', R},
                 {U'\U00010000', "\xF0\x90\x80\x80"},
                 {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.code));
        std::string out;
        AppendUtf8(c.code, out);
        EXPECT_EQ(out, c.utf8);
        // Reading back must consume the whole output, so a surplus byte after the sequence would
        // fail here.
        const auto back = ReadUtf8(out, 0);
        EXPECT_EQ(back.code, c.code);
        EXPECT_EQ(back.length, out.size());
    }
}

// Trimming has to see the original bytes: a tab at an end disappears, while a tab inside becomes
// U+FFFD. Were controls replaced first, the tabs at the ends would stay behind as replacements.
TEST(ValueRule, TrimsAndReplacesControls) {
    const RepairCase cases[] = {
        {"nothing to do", "report.pdf", "report.pdf"},
        {"white space at both ends", " \t\r\n\v\freport.pdf \t\r\n\v\f", "report.pdf"},
        {"white space inside stays", "a b\tc", "a b" + R + "c"},
        {"controls inside",
         std::string("a\0b\x01"
                     "c\x1F"
                     "d\x7F"
                     "e",
                     9),
         "a" + R + "b" + R + "c" + R + "d" + R + "e"},
        {"control at an end is not white space",
         "\x01"
         "a\x02",
         R + "a" + R},
        {"invalid UTF-8 repaired", "caf\xE9", "caf" + R},
        {"only white space", " \r\n ", ""},
        {"no-break space is no white space", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},
        {"C1 controls are characters", "\xC2\x85", "\xC2\x85"},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CleanValue(c.bytes), c.expected);
    }
}

}  // namespace
