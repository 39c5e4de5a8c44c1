// Byte escapes of the tool. Tag names and values are byte strings; JSON strings are Unicode.
// The JSON form of version 1.0 kept every byte by writing "%" as "%25" and each byte that is
// not part of a valid UTF-8 sequence as "%" and two upper-case hex digits; the tool still reads
// it. Messages and tables show bytes as Printable() renders them.
#ifndef ZUATTACH_TOOL_BYTE_ESCAPE_H
#define ZUATTACH_TOOL_BYTE_ESCAPE_H

#include <string>
#include <string_view>

namespace zuattach::cli {

// The escaped text of the JSON form of version 1.0 back to its bytes. False when a "%" is not
// followed by two hex digits; `bytes` is unspecified then.
bool UnescapeBytes(std::string_view text, std::string& bytes);

// A one-line rendering for tables and messages: control characters (C0, DEL and C1), the
// bidirectional controls and bytes that are not UTF-8 become \xHH, a byte each; everything
// else stays.
std::string Printable(std::string_view bytes);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_BYTE_ESCAPE_H
