// Input of the tool: a file or standard input, read whole as bytes.
#ifndef ZUATTACH_TOOL_TOOL_IO_H
#define ZUATTACH_TOOL_TOOL_IO_H

#include <string>

#include "base/failure.h"

namespace zuattach::cli {

// Reads `path` whole, or standard input when `path` is "-".
Status ReadInput(const std::string& path, std::string& bytes);

// What the user calls the input in messages.
std::string InputName(const std::string& path);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_TOOL_IO_H
