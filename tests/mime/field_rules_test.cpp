// The rules for header field names and bodies that the writer, the parser and the tool share.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "mime/field_rules.h"

namespace zuattach::mime {
namespace {

// All 256 byte values are tried and the accepted ones gathered in order, so a byte wrongly let in
// shows up as well as one wrongly refused.
TEST(FieldRules, NameBytesArePrintableAsciiButTheColon) {
    std::string accepted;
    for (int c = 0; c < 256; ++c) {
        // Where char is signed, the values from 128 on turn negative in this cast; the rule must
        // refuse them and not take them for small numbers.
        if (IsFieldNameByte(static_cast<char>(c))) {
            accepted += static_cast<char>(c);
        }
    }
    std::string expected;
    for (char c = '!'; c <= '~'; ++c) {
        if (c != ':') {
            expected += c;
        }
    }
    EXPECT_EQ(accepted, expected);
}

TEST(FieldRules, NameLength) {
    struct Case {
        const char* name;
        // The length in bytes, or -1 for a name that may not be used. The empty name is refused
        // with -1 too and not given as 0.
        std::ptrdiff_t length;
    };
    const Case cases[] = {
        {"Content-ID", 10},        {"--x", 3},          {"~!", 2},         {"", -1},
        {"Two Words", -1},         {"Colon:", -1},      {"Tab\tName", -1}, {"Del\x7f", -1},
        {"\xc3\xa9t\xc3\xa9", -1}, {"New\r\nLine", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FieldNameLength(c.name), c.length);
    }
}

// A line break is allowed only as part of a fold: CR LF, then white space, then some text before
// the next break. The break counts towards the length, so "a\r\n b" gives 5. A blank may not come
// first, though a fold may.
TEST(FieldRules, BodyLength) {
    struct Case {
        std::string body;
        // Here 0 is a good answer, for an empty body, and only -1 refuses; a test for "not
        // positive" would be wrong.
        std::ptrdiff_t length;
    };
    const Case cases[] = {
        {"", 0},
        {"a.txt", 5},
        {"tab\there", 8},
        {"8-bit \xc3\xa9\xff", 9},
        {"a\r\n b", 5},
        {"a\r\n\tb\r\n  c", 10},
        {"a long value that folds\r\n after more than eight bytes", 53},
        {"a\r\nInjected: x", -1},
        {"line\nfeed", -1},
        {"carriage\rreturn", -1},
        {"ends with a break\r\n", -1},
        {"fold without text\r\n ", -1},
        {"fold without text\r\n \t\r\n more", -1},
        {"unit\x1fseparator", -1},
        {"del\x7f", -1},
        {" a.txt", -1},
        {"\ta", -1},
        {" ", -1},
        {"\r\n a", 4},
        {"a ", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(FieldBodyLength(c.body.c_str()), c.length);
    }
    // A refused byte anywhere in a long body, which is read eight bytes at a time.
    for (std::size_t at = 0; at < 24; ++at) {
        // Twenty-four bytes make three groups of eight, so each refused byte is tried at every
        // place of a group and in the first, a middle and the last group.
        for (char refused : {'\x01', '\x1f', '\x7f', '\n', '\r'}) {
            std::string body(24, 'v');
            body[at] = refused;
            SCOPED_TRACE("byte " + std::to_string(static_cast<int>(refused)) + " at " +
                         std::to_string(at));
            EXPECT_EQ(FieldBodyLength(body.c_str()), -1);
        }
    }
}

}  // namespace
}  // namespace zuattach::mime
