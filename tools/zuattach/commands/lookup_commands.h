// mime-type and extension: the two lookups in Mimes.ini.
#ifndef ZUATTACH_TOOL_LOOKUP_COMMANDS_H
#define ZUATTACH_TOOL_LOOKUP_COMMANDS_H

#include <string>

#include "base/failure.h"
#include "commands/command.h"
#include "commands/list_input.h"

namespace zuattach::cli {

enum class LookupKind { kMimeTypeOfExtension, kExtensionOfMimeType };

void AddLookupCommands(CLI::App& app, Commands& commands);

Status RunLookup(LookupKind kind, const std::string& key, const std::string& output);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_LOOKUP_COMMANDS_H
