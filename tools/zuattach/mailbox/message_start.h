// What the first bytes of a file say about it: a message, an mbox of messages, or neither.
#ifndef ZUATTACH_TOOL_MESSAGE_START_H
#define ZUATTACH_TOOL_MESSAGE_START_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zuattach::cli {

// How many leading bytes the checks below need: a header field name fits (RFC 5322 lines have
// at most 998 characters).
inline constexpr std::size_t kMessageStartBytes = 1024;

// The largest message the tool reads, 2 GiB; a larger one is an error of that message.
inline constexpr std::uint64_t kMaxMessageBytes = std::uint64_t{1} << 31;

// True when `head` starts with the "From " line of an mbox.
bool StartsWithFromLine(std::string_view head);

// True when the first line of `head` (its first kMessageStartBytes bytes are enough) starts
// like a message: a header field as the scanner's header reader reads the first line
// (mime::BeginsHeaderField), or an mbox "From " line.
bool StartsLikeMessage(std::string_view head);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_MESSAGE_START_H
