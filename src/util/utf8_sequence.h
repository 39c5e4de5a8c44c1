// One UTF-8 sequence read (RFC 3629, Unicode table 3-7), and the byte-order mark. Header-only,
// for the tool as for the library (util/utf8_text.h builds on it).
#ifndef ZUATTACH_UTIL_UTF8_SEQUENCE_H
#define ZUATTACH_UTIL_UTF8_SEQUENCE_H

#include <cstddef>
#include <string_view>

namespace zuattach::util {

// U+FEFF in UTF-8, with which some texts start.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// One sequence read at a position: a valid one gives its code point and byte count; an
// invalid one gives the length of its maximal subpart (Unicode 15, 3.9: the longest start of a
// well-formed sequence there, or 1 byte), which is what one U+FFFD stands for.
struct Utf8Sequence {
    char32_t code;
    std::size_t length;
    bool valid;
};

// The sequence at `text[position]`; `position` is below `text.size()`. Overlong forms,
// surrogates and values past U+10FFFF are invalid.
inline Utf8Sequence ReadUtf8(std::string_view text, std::size_t position) {
    const unsigned char lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    // The byte count and the range of the second byte that the lead allows (Unicode table
    // 3-7); the later bytes are always 80..BF.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {0, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (position + i >= text.size()) {
            return {0, i, false};
        }
        const unsigned char next = static_cast<unsigned char>(text[position + i]);
        if (next < low || next > high) {
            return {0, i, false};
        }
        code = (code << 6) | (next & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {code, length, true};
}

}  // namespace zuattach::util

#endif  // ZUATTACH_UTIL_UTF8_SEQUENCE_H
