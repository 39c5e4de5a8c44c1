// Settings files in Unicode, read as the Win32 profile reader reads them: a file that starts
// with a byte-order mark is decoded and its answers come back in the ANSI code page.
#ifndef ZUATTACH_UTIL_UNICODE_TEXT_H
#define ZUATTACH_UTIL_UNICODE_TEXT_H

#include <string>
#include <string_view>

namespace zuattach::util {

// If `text` starts with a UTF-8, UTF-16LE or UTF-16BE byte-order mark, stores the rest of it,
// decoded, in `ansi` as Windows-1252 (the ANSI code page of the Windows library in Western
// locales; POSIX has none of its own) and returns true. Characters that Windows-1252 lacks
// become '?', one for each UTF-16 unit (so "??" beyond U+FFFF), and so does each byte of a
// malformed UTF-8 sequence. Unlike Windows, no best-fit mapping is made (U+0100 gives '?', not
// 'A'). Without a mark returns false and leaves `ansi` alone: the bytes are taken as they are.
bool DecodeMarkedUnicode(std::string_view text, std::string& ansi);

}  // namespace zuattach::util

#endif  // ZUATTACH_UTIL_UNICODE_TEXT_H
