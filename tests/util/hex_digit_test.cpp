// The hex digit values that the library's escape readers and the tool's share.
#include <gtest/gtest.h>

#include <string>

#include "util/hex_digit.h"

namespace zuattach::util {
namespace {

TEST(HexDigit, DigitsOfEitherCaseAndNothingElse) {
    std::string digits;
    for (int c = 0; c < 256; ++c) {
        if (HexValue(static_cast<char>(c)) >= 0) {
            digits += static_cast<char>(c);
        }
    }
    EXPECT_EQ(digits, "0123456789ABCDEFabcdef");
}

TEST(HexDigit, Values) {
    struct Case {
        char digit;
        int value;
    };
    const Case cases[] = {{'0', 0},  {'7', 7},  {'9', 9},  {'a', 10}, {'A', 10},
                          {'c', 12}, {'D', 13}, {'f', 15}, {'F', 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digit);
        EXPECT_EQ(HexValue(c.digit), c.value);
    }
}

}  // namespace
}  // namespace zuattach::util
