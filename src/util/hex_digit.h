// The value of a hex digit, for every reader of "%HH" and "=HH" escapes: RFC 2231 values and Q
// encoded words, quoted-printable, and the tool's escapes of version 1.0. Header-only, for the
// tool as for the library.
#ifndef ZUATTACH_UTIL_HEX_DIGIT_H
#define ZUATTACH_UTIL_HEX_DIGIT_H

namespace zuattach::util {

// The value of a hex digit of either case, or -1.
constexpr int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace zuattach::util

#endif  // ZUATTACH_UTIL_HEX_DIGIT_H
