// format and truncate: the body texts of an encoded (ia or mime) list, and the list text shortened.
#ifndef ZUATTACH_TOOL_ENCODED_COMMANDS_H
#define ZUATTACH_TOOL_ENCODED_COMMANDS_H

#include <string>

#include "base/failure.h"
#include "commands/command.h"
#include "commands/list_input.h"

namespace zuattach::cli {

enum class FormatKind { kTif, kDisplay, kHash };

void AddEncodedCommands(CLI::App& app, Commands& commands);

Status RunFormat(FormatKind kind, const Source& input, const std::string& output);
Status RunTruncate(ZuULong limit, const Source& input, const std::string& output);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_ENCODED_COMMANDS_H
