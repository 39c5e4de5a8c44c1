// show and validate: a list read, shown as a table or checked as the MIME encoder validates it.
#ifndef ZUATTACH_TOOL_SHOW_VALIDATE_COMMANDS_H
#define ZUATTACH_TOOL_SHOW_VALIDATE_COMMANDS_H

#include <string>

#include "base/failure.h"
#include "commands/command.h"
#include "commands/list_input.h"

namespace zuattach::cli {

void AddShowValidateCommands(CLI::App& app, Commands& commands);

Status RunShow(const Source& input, const std::string& output);
// With `quiet`, nothing is written: the status alone tells a valid list from one with faults.
Status RunValidate(const Source& input, const std::string& output, bool quiet);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_SHOW_VALIDATE_COMMANDS_H
