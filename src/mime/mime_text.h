// Byte-level rules of MIME text shared by the parser and the assembler.
#ifndef ZUATTACH_MIME_MIME_TEXT_H
#define ZUATTACH_MIME_MIME_TEXT_H

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "mime/field_rules.h"
#include "util/ascii_case.h"
#include "util/hex_digit.h"

namespace zuattach::mime {

// Appends `text` with each `escape` and two hex digits decoded to that byte ("%3D" in RFC 2231
// values, "=3D" in Q encoded words); any other `escape` stays as it stands.
inline void AppendHexEscapesDecoded(std::string_view text, char escape, std::string& out) {
    for (size_t i = 0; i < text.size(); ++i) {
        const int high =
            text[i] == escape && i + 2 < text.size() ? util::HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? util::HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
}

// RFC 2045 token bytes: printable US-ASCII but the tspecials.
inline bool IsTokenByte(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u > 32 && u < 127 && std::strchr("()<>@,;:\\\"/[]?=", c) == nullptr;
}

using util::LowerAscii;

// `text` equals the lower-case `lower` without regard to ASCII case.
inline bool EqualsNoCase(const char* text, size_t length, const char* lower) {
    return util::EqualsIgnoringAsciiCase(std::string_view(text, length), lower);
}

inline bool EqualsNoCase(const std::string& text, const char* lower) {
    return EqualsNoCase(text.data(), text.size(), lower);
}

// One line of [begin, end): its bytes without the line end, and where the next line starts.
struct Line {
    const char* begin;
    const char* end;
    const char* next;
};

// The line that starts at `begin`. A line ends at LF (a CR before it is part of the line end)
// or at `end`.
inline Line LineAt(const char* begin, const char* end) {
    const void* lf = std::memchr(begin, '\n', static_cast<size_t>(end - begin));
    Line line;
    line.begin = begin;
    if (lf == nullptr) {
        line.end = end;
        line.next = end;
    } else {
        line.end = static_cast<const char*>(lf);
        line.next = line.end + 1;
    }
    if (line.end > begin && line.end[-1] == '\r') {
        --line.end;
    }
    return line;
}

}  // namespace zuattach::mime

#endif  // ZUATTACH_MIME_MIME_TEXT_H
