// The base64 alphabet that the library's transfer decoding and the tool's JSON form share.
#include <gtest/gtest.h>

#include <string>

#include "util/base64_alphabet.h"

namespace zuattach::util {
namespace {

// Each character's value is its place in the alphabet, and no other byte has one: what the
// tool writes, both readers read back.
TEST(Base64Alphabet, ValuesAreThePlacesInTheAlphabet) {
    const std::string alphabet = kBase64Alphabet;
    ASSERT_EQ(alphabet.size(), 64u);
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        SCOPED_TRACE(c);
        const std::size_t place = alphabet.find(byte);
        EXPECT_EQ(Base64Value(byte), place == std::string::npos ? -1 : static_cast<int>(place));
    }
}

// The standard alphabet of RFC 4648, table 1.
TEST(Base64Alphabet, StandardValues) {
    struct Case {
        char character;
        int value;
    };
    const Case cases[] = {{'A', 0},  {'Z', 25}, {'a', 26}, {'z', 51}, {'0', 52}, {'9', 61},
                          {'+', 62}, {'/', 63}, {'=', -1}, {'-', -1}, {'_', -1}, {'\0', -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        EXPECT_EQ(Base64Value(c.character), c.value);
    }
}

}  // namespace
}  // namespace zuattach::util
