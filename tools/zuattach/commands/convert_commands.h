// tags-to-mime, mime-to-tags and convert: a list from one form into another.
#ifndef ZUATTACH_TOOL_CONVERT_COMMANDS_H
#define ZUATTACH_TOOL_CONVERT_COMMANDS_H

#include <string>

#include "base/failure.h"
#include "commands/command.h"
#include "commands/list_input.h"

namespace zuattach::cli {

void AddConvertCommands(CLI::App& app, Commands& commands);

Status RunTagsToMime(const std::string& input, const std::string& output, const std::string& rest);
// With `onto`, the tag string is appended to that file's text, as a sender appends it to a
// message; otherwise it is written alone, with a final line feed.
Status RunMimeToTags(const std::string& input, const std::string& output, const std::string& onto);
Status RunConvert(const Source& input, Form to, const std::string& output);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_CONVERT_COMMANDS_H
