#include "util/unicode_text.h"

#include <cstdint>

#include "util/utf8_sequence.h"

namespace zuattach::util {
namespace {

constexpr char kUnmapped = '?';

// Windows-1252 at 0x80 to 0x9F; 0 where the code page leaves the byte undefined, which
// Windows maps to the C1 control of the same value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendWindows1252(std::uint32_t code, std::string& out) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        out += static_cast<char>(code);
        return;
    }
    for (unsigned i = 0; i < 32; ++i) {
        if (kHighControls[i] == 0 ? code == 0x80 + i : code == kHighControls[i]) {
            out += static_cast<char>(0x80 + i);
            return;
        }
    }
    out += kUnmapped;
}

void DecodeUtf8(std::string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Sequence sequence = ReadUtf8(text, i);
        if (!sequence.valid) {
            out.append(sequence.length, kUnmapped);  // one for each byte of a malformed sequence
        } else if (sequence.code > 0xFFFF) {
            out += "??";  // two UTF-16 units, neither of them in the code page
        } else {
            AppendWindows1252(sequence.code, out);
        }
        i += sequence.length;
    }
}

void DecodeUtf16(std::string_view text, bool bigEndian, std::string& out) {
    auto unit = [&](std::size_t i) {
        const unsigned char a = static_cast<unsigned char>(text[i]);
        const unsigned char b = static_cast<unsigned char>(text[i + 1]);
        return static_cast<std::uint32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const std::uint32_t code = unit(i);
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < text.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                out += kUnmapped;  // each unit of a pair counts on its own
                i += 2;
            }
            out += kUnmapped;
        } else {
            AppendWindows1252(code, out);
        }
    }
}

}  // namespace

bool DecodeMarkedUnicode(std::string_view text, std::string& ansi) {
    if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
        ansi.clear();
        DecodeUtf8(text.substr(kUtf8ByteOrderMark.size()), ansi);
        return true;
    }
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
        ansi.clear();
        DecodeUtf16(text.substr(2), text[0] == '\xFE', ansi);
        return true;
    }
    return false;
}

}  // namespace zuattach::util
