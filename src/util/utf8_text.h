// UTF-8 as the library hands text out: reading one sequence (util/utf8_sequence.h), writing a
// code point, repairing byte strings that are not valid UTF-8, and the rule every value of a
// scanned list keeps.
#ifndef ZUATTACH_UTIL_UTF8_TEXT_H
#define ZUATTACH_UTIL_UTF8_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

#include "util/utf8_sequence.h"

namespace zuattach::util {

// U+FFFD REPLACEMENT CHARACTER in UTF-8.
inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// Appends `code` (at most U+10FFFF, no surrogate) as UTF-8.
void AppendUtf8(char32_t code, std::string& out);

// True when `text` is valid UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

// Appends `bytes` to `out` with every maximal invalid subpart replaced by one U+FFFD, as
// Python's bytes.decode("utf-8", errors="replace") does.
void AppendValidUtf8(std::string_view bytes, std::string& out);

// The rule for a value the scanner hands out: made valid UTF-8 as AppendValidUtf8 does, white
// space (space, HT, CR, LF, VT, FF) removed at both ends, then each remaining C0 control byte
// and DEL replaced by U+FFFD.
std::string CleanValue(std::string_view bytes);

}  // namespace zuattach::util

#endif  // ZUATTACH_UTIL_UTF8_TEXT_H
