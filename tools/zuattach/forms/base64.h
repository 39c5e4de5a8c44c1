// Base64 (RFC 4648, the standard alphabet with padding), for the bytes of the JSON form that
// are not UTF-8 text.
#ifndef ZUATTACH_TOOL_BASE64_H
#define ZUATTACH_TOOL_BASE64_H

#include <string>
#include <string_view>

namespace zuattach::cli {

std::string EncodeBase64(std::string_view bytes);

// Reads only what EncodeBase64 writes: groups of four alphabet characters, the last one padded
// with "=" and its unused bits zero, nothing else (no white space). False otherwise; `bytes` is
// unspecified then.
bool DecodeBase64(std::string_view text, std::string& bytes);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_BASE64_H
