// Letter case of ASCII, the only case the library folds: names of header fields, media types,
// charsets, settings-file sections and keys, and Windows file names compare this way. Bytes
// outside A-Z and a-z are compared as they are.
#ifndef ZUATTACH_UTIL_ASCII_CASE_H
#define ZUATTACH_UTIL_ASCII_CASE_H

#include <cstddef>
#include <string>
#include <string_view>

namespace zuattach::util {

constexpr char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// `text` with A-Z made a-z.
inline std::string LowerAsciiCopy(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = LowerAscii(c);
    }
    return lower;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

inline bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace zuattach::util

#endif  // ZUATTACH_UTIL_ASCII_CASE_H
