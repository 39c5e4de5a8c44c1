// The strict base64 of the JSON form: what the writer writes, and nothing else read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/base64.h"

namespace zuattach::cli {
namespace {

// Each pair is tried in both directions. The byte FF splits into the six-bit groups 111111 and
// 110000, which are 63 and 48, written "/" and "w"; FB EF BE is four times 111110, or 62, written
// "+".
TEST(Base64, EncodesAndDecodesTheStandardAlphabetWithPadding) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The test vectors of RFC 4648, and the two characters beyond letters and digits.
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFF", "/w=="},
        {"\xFB\xEF\xBE", "++++"},
        {std::string("\0\x01", 2), "AAE="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EncodeBase64(c.bytes), c.text);
        std::string bytes;
        ASSERT_TRUE(DecodeBase64(c.text, bytes));
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(Base64, EveryByteComesBack) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        all += static_cast<char>(byte);
    }
    // The lengths run from 0 to 222. As 37 leaves 1 when divided by 3, they pass through all three
    // remainders, and so through no, two and one padding characters.
    for (std::size_t length = 0; length <= all.size(); length += 37) {
        SCOPED_TRACE(length);
        const std::string bytes = all.substr(all.size() - length);
        std::string back;
        ASSERT_TRUE(DecodeBase64(EncodeBase64(bytes), back));
        EXPECT_EQ(back, bytes);
    }
}

// Besides wrong padding, white space and the URL alphabet, this covers unused bits that are not
// zero: "Zh==" would give the same byte as "Zg==", but the encoder never writes it.
TEST(Base64, DecodeTakesOnlyWhatTheEncoderWrites) {
    for (const char* text : {"Zg", "Zg=", "Zm9", "Z===", "====", "Zh==", "Zm9=", "Zg==Zg==", "Zm=v",
                             "Zm9-", "Zm9v\n", " Zm9v", "Zm 9v", "Zm9_"}) {
        SCOPED_TRACE(text);
        std::string bytes;
        EXPECT_FALSE(DecodeBase64(text, bytes));
    }
}

}  // namespace
}  // namespace zuattach::cli
