// The rules the scanner's values and local names keep, checked on their own, apart from the
// code that makes them: used by the table tests and by the fuzz targets of the scanner and of
// the name rules.
#ifndef ZUATTACH_TESTS_SCAN_SCANNED_VALUE_RULES_H
#define ZUATTACH_TESTS_SCAN_SCANNED_VALUE_RULES_H

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace zuattach::test {

// The length of the well-formed UTF-8 sequence at `i`, or 0.
inline std::size_t SequenceLength(std::string_view s, std::size_t i) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    auto at = [&](std::size_t k) {
        return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u;
    };
    auto tail = [&](std::size_t k) { return (at(k) & 0xC0) == 0x80; };
    if (b < 0x80) {
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        return tail(1) ? 2 : 0;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        const bool second =
            (b == 0xE0 && at(1) >= 0xA0) || (b == 0xED && at(1) < 0xA0) || (b != 0xE0 && b != 0xED);
        return second && tail(1) && tail(2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        const bool second =
            (b == 0xF0 && at(1) >= 0x90) || (b == 0xF4 && at(1) < 0x90) || (b != 0xF0 && b != 0xF4);
        return second && tail(1) && tail(2) && tail(3) ? 4 : 0;
    }
    return 0;
}

// The first rule `value` breaks as a value the scanner made, or "": valid UTF-8, no control
// byte, no white space at its ends.
inline std::string BrokenValueRule(std::string_view value) {
    for (std::size_t i = 0; i < value.size();) {
        const std::size_t length = SequenceLength(value, i);
        if (length == 0) {
            return "not UTF-8";
        }
        const unsigned char b = static_cast<unsigned char>(value[i]);
        if (b < 0x20 || b == 0x7F) {
            return "control byte";
        }
        i += length;
    }
    if (!value.empty() && (value.front() == ' ' || value.back() == ' ')) {
        return "white space at an end";
    }
    return "";
}

// The first rule `name` breaks, or "" when it keeps them all.
inline std::string BrokenLocalNameRule(std::string_view name) {
    if (name.empty()) {
        return "empty";
    }
    if (name.size() > 200) {
        return "longer than 200 bytes";
    }
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = SequenceLength(name, i);
        if (length == 0) {
            return "not UTF-8";
        }
        const unsigned char b = static_cast<unsigned char>(name[i]);
        if (b < 0x20 || b == 0x7F) {
            return "control byte";
        }
        if (length == 1 && std::strchr("/\\<>:\"|?*", name[i]) != nullptr) {
            return "forbidden character";
        }
        // U+0080..U+009F are C2 80..C2 9F.
        if (length == 2 && b == 0xC2 && static_cast<unsigned char>(name[i + 1]) <= 0x9F) {
            return "C1 control";
        }
        for (const char* bidi : {"\xD8\x9C", "\xE2\x80\x8E", "\xE2\x80\x8F", "\xE2\x80\xAA",
                                 "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE",
                                 "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9"}) {
            if (name.substr(i, length) == bidi) {
                return "bidirectional control";
            }
        }
        i += length;
    }
    if (name.front() == '.' || name.front() == ' ') {
        return "leading dot or blank";
    }
    if (name.back() == '.' || name.back() == ' ') {
        return "trailing dot or blank";
    }
    std::string base(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') {
        base.pop_back();
    }
    for (char& c : base) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    for (const char* device : {"con", "prn", "aux", "nul"}) {
        if (base == device) {
            return "device name";
        }
    }
    for (const char* prefix : {"com", "lpt"}) {
        for (const char* digit : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "\xC2\xB9",
                                  "\xC2\xB2", "\xC2\xB3"}) {
            if (base == std::string(prefix) + digit) {
                return "device name";
            }
        }
    }
    return "";
}

}  // namespace zuattach::test

#endif  // ZUATTACH_TESTS_SCAN_SCANNED_VALUE_RULES_H
