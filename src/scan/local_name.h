// The file name under which a scanned attachment may be saved: safe to create in a folder on
// Linux and on Windows.
#ifndef ZUATTACH_SCAN_LOCAL_NAME_H
#define ZUATTACH_SCAN_LOCAL_NAME_H

#include <cstddef>
#include <string>
#include <string_view>

namespace zuattach::scan {

// The longest local name, in bytes.
inline constexpr std::size_t kMaxLocalNameBytes = 200;

// The name that stands for an attachment whose name leaves nothing.
inline constexpr std::string_view kFallbackLocalName = "attachment";

// The local name made from a display name, in these steps:
// 1. Bytes that are not valid UTF-8 become U+FFFD (one per maximal invalid subpart).
// 2. Each byte below 0x20 and DEL, each of / \ < > : " | ? *, each C1 control (U+0080..U+009F)
//    and each bidirectional control (U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069)
//    becomes "_".
// 3. Cut to 200 bytes at a character boundary. The last extension (from the last '.' that is
//    not the first byte) stays whole when it has at most 100 bytes: the part before it is cut.
// 4. Dots and blanks (space, tab) at the start go ("..", "../x", ".profile" and ". notes" lose
//    them), then dots and blanks at the end.
// 5. A reserved Windows device name gets "_" in front: CON, PRN, AUX, NUL, COM0-9, LPT0-9 and
//    COM/LPT with a superscript 1, 2 or 3, in any case, alone or before any extension
//    ("nul.tar.gz"), blanks at the end of that part ignored ("CON .txt"). When that passes
//    200 bytes, the name is cut again as in step 3.
// 6. A name left empty is kFallbackLocalName.
// The result is never empty, at most 200 bytes, valid UTF-8, and keeps all the rules above.
std::string MakeLocalName(std::string_view displayName);

// Cuts `name` (valid UTF-8) to at most `maxBytes` bytes at a character boundary, keeping its
// last extension whole when that has at most half of `maxBytes` (step 3 above) and something
// of the part before it still fits.
std::string CutName(std::string_view name, std::size_t maxBytes);

// The last extension of `name`: from its last '.' unless that is its first byte; empty when it
// has none ("a.tar.gz" gives ".gz"; ".profile" and "README" none).
std::string_view LastExtension(std::string_view name);

}  // namespace zuattach::scan

#endif  // ZUATTACH_SCAN_LOCAL_NAME_H
