// White space as the C library's isspace takes it in the "C" locale: what scanf and atol skip
// before a number. Header-only, for the tool as for the library.
#ifndef ZUATTACH_UTIL_C_SPACE_H
#define ZUATTACH_UTIL_C_SPACE_H

namespace zuattach::util {

constexpr bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace zuattach::util

#endif  // ZUATTACH_UTIL_C_SPACE_H
