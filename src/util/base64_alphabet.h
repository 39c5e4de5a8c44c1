// The base64 alphabet (RFC 4648, table 1: the standard one, which MIME uses too). The readers
// around it differ: the library decodes mail leniently, passing over what is not of the
// alphabet; the tool reads its JSON form strictly. Header-only, for the tool as for the library.
#ifndef ZUATTACH_UTIL_BASE64_ALPHABET_H
#define ZUATTACH_UTIL_BASE64_ALPHABET_H

namespace zuattach::util {

// The characters by value.
inline constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value (0 to 63) of a character of the alphabet, or -1 for any other byte ('=' too).
constexpr int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

}  // namespace zuattach::util

#endif  // ZUATTACH_UTIL_BASE64_ALPHABET_H
