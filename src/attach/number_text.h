// Numbers kept in tags as decimal text: written as printf's "%ld" / "%lu" write a 32-bit value,
// read back as scanf's "%ld" / "%lu" read one.
#ifndef ZUATTACH_ATTACH_NUMBER_TEXT_H
#define ZUATTACH_ATTACH_NUMBER_TEXT_H

#include "zuattach/zu_types.h"

namespace zuattach::detail {

// Room for "-2147483648" and its NUL, with the margin of the usual 32-character buffer.
constexpr int kNumberTextSize = 32;

// "%ld" for ZuLong, "%lu" for ZuULong.
void WriteNumber(ZuLong value, char (&text)[kNumberTextSize]);
void WriteNumber(ZuULong value, char (&text)[kNumberTextSize]);

// Leading white space is skipped, one sign is accepted, decimal digits are read up to the first
// other character and the rest is ignored. Without a digit, *value is left as it was. A value
// beyond 32 bits reads as strtol / strtoul read it where long is 32 bits wide: the signed form
// saturates at -2147483648 and 2147483647; the unsigned form gives 4294967295 when the digits
// alone exceed it, and otherwise wraps a negative value modulo 2^32 ("-1" gives 4294967295).
void ReadNumber(const char* text, ZuLong* value);
void ReadNumber(const char* text, ZuULong* value);

}  // namespace zuattach::detail

#endif  // ZUATTACH_ATTACH_NUMBER_TEXT_H
