// merge: the records of one list paired with those of another by display name.
#ifndef ZUATTACH_TOOL_MERGE_COMMAND_H
#define ZUATTACH_TOOL_MERGE_COMMAND_H

#include <string>

#include "base/failure.h"
#include "commands/command.h"
#include "commands/list_input.h"

namespace zuattach::cli {

void AddMergeCommand(CLI::App& app, Commands& commands);

Status RunMerge(const Source& base, const Source& other, const std::string& link, Form to,
                const std::string& output);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_MERGE_COMMAND_H
