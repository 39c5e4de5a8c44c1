// What a header field's name and body may hold (RFC 5322), for the writer, the parser and the
// tool alike. The tool includes this file too, so it uses the standard library only.
#ifndef ZUATTACH_MIME_FIELD_RULES_H
#define ZUATTACH_MIME_FIELD_RULES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zuattach::mime {

// Space and tab: the white space of folds and of the gap after a field's colon.
constexpr bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t';
}

// RFC 5322 ftext: printable US-ASCII except ':'.
constexpr bool IsFieldNameByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 33 && u <= 126 && u != ':';
}

// The length of the NUL-terminated `name` when it is a field name (at least one byte, all of
// them field-name bytes), else -1.
inline std::ptrdiff_t FieldNameLength(const char* name) {
    const char* p = name;
    while (IsFieldNameByte(*p)) {
        ++p;
    }
    return *p == '\0' && p != name ? p - name : -1;
}

// Whether one of the eight bytes at `p` is a control byte (below 32, or 127).
inline bool HasControlByte(const unsigned char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t ones = 0x0101010101010101ULL;
    const std::uint64_t highBits = 0x8080808080808080ULL;
    const std::uint64_t delete7F = word ^ (0x7F * ones);
    return (((word - 0x20 * ones) & ~word) | ((delete7F - ones) & ~delete7F)) & highBits;
}

// A reader drops the white space between a field's colon and its body, so a body that begins
// with white space would not read back as it is. (One that begins with a fold does: the fold's
// white space stays.)
constexpr bool BeginsWithWhiteSpace(const char* body) {
    return IsWhiteSpace(*body);
}

// The length of the NUL-terminated `body` when it is a field body that reads back as it is
// and cannot change a message's structure, else -1: no white space at its start, no control
// bytes but tab, and line breaks only as CR LF folds that go on with white space and more
// text. 0x1F is a control byte, so a body cannot carry the line breaks that a list Decode
// makes of it either.
inline std::ptrdiff_t FieldBodyLength(const char* body) {
    if (BeginsWithWhiteSpace(body)) {
        return -1;
    }
    const size_t length = std::strlen(body);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(body);
    const unsigned char* end = p + length;
    bool foldNeedsText = false;
    while (p < end) {
        // Runs of text without control bytes, eight bytes at a time.
        if (!foldNeedsText && end - p >= 8 && !HasControlByte(p)) {
            p += 8;
            continue;
        }
        const char c = static_cast<char>(*p);
        if (c == '\r') {
            if (foldNeedsText || end - p < 3 || p[1] != '\n' ||
                !IsWhiteSpace(static_cast<char>(p[2]))) {
                return -1;
            }
            foldNeedsText = true;
            p += 3;
        } else if ((*p < 32 && c != '\t') || *p == 127) {
            return -1;
        } else {
            foldNeedsText = foldNeedsText && IsWhiteSpace(c);
            ++p;
        }
    }
    return foldNeedsText ? -1 : static_cast<std::ptrdiff_t>(length);
}

}  // namespace zuattach::mime

#endif  // ZUATTACH_MIME_FIELD_RULES_H
