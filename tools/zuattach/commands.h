// The subcommands of zuattach, each a function from its options to a status; main.cpp parses
// the command line and prints the failure.
#ifndef ZUATTACH_TOOL_COMMANDS_H
#define ZUATTACH_TOOL_COMMANDS_H

#include <zuattach/zuattach.h>

#include <optional>
#include <string>

#include "failure.h"
#include "input_form.h"

namespace zuattach::cli {

// An input file ("-" for standard input) and its form, detected when not given.
struct Source {
    std::string path = "-";
    std::optional<Form> from;
};

enum class FormatKind { Tif, Display, Hash };
enum class LookupKind { MimeTypeOfExtension, ExtensionOfMimeType };

Status RunTagsToMime(const std::string& input, const std::string& output, const std::string& rest);
// With `onto`, the tag string is appended to that file's text, as a sender appends it to a
// message; otherwise it is written alone, with a final line feed.
Status RunMimeToTags(const std::string& input, const std::string& output, const std::string& onto);
Status RunConvert(const Source& input, Form to, const std::string& output);
Status RunShow(const Source& input, const std::string& output);
// With `quiet`, nothing is written: the status alone tells a valid list from one with faults.
Status RunValidate(const Source& input, const std::string& output, bool quiet);
Status RunFormat(FormatKind kind, const Source& input, const std::string& output);
Status RunTruncate(ZuULong limit, const Source& input, const std::string& output);
Status RunMerge(const Source& base, const Source& other, const std::string& link, Form to,
                const std::string& output);
Status RunLookup(LookupKind kind, const std::string& key, const std::string& output);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_COMMANDS_H
