// The RFC 2045 token bytes that field parameters, media types and encoded words are read and
// written with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mime/mime_text.h"

namespace zuattach::mime {
namespace {

TEST(MimeText, TokenBytesArePrintableAsciiButTheTspecials) {
    std::string accepted;
    for (int c = 0; c < 256; ++c) {
        if (IsTokenByte(static_cast<char>(c))) {
            accepted += static_cast<char>(c);
        }
    }
    const char kTspecials[] = "()<>@,;:\\\"/[]?=";
    std::string expected;
    for (char c = '!'; c <= '~'; ++c) {
        if (std::strchr(kTspecials, c) == nullptr) {
            expected += c;
        }
    }
    EXPECT_EQ(accepted, expected);
}

}  // namespace
}  // namespace zuattach::mime
