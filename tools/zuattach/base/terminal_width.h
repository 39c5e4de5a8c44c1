// How many columns of a terminal a text takes: a character of East Asian width Wide or
// Fullwidth (CJK, Hangul, most emoji) two, a combining mark or zero-width character none,
// every other character one. Tables align by it, never by bytes.
#ifndef ZUATTACH_TOOL_TERMINAL_WIDTH_H
#define ZUATTACH_TOOL_TERMINAL_WIDTH_H

#include <cstddef>
#include <string_view>

namespace zuattach::cli {

// `text` as Printable gives it: valid UTF-8 (a byte that is not counts one column).
std::size_t TerminalColumns(std::string_view text);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_TERMINAL_WIDTH_H
