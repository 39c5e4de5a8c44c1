// A subcommand of zuattach: each family of commands registers its own options on the app and
// says what runs once the command line names it; main.cpp builds the app from them and
// dispatches.
#ifndef ZUATTACH_TOOL_COMMAND_H
#define ZUATTACH_TOOL_COMMAND_H

#include <CLI/CLI.hpp>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/failure.h"

namespace zuattach::cli {

struct Command {
    CLI::App* app;                // the subcommand: parsed() once the command line names it
    std::function<Status()> run;  // its work, on the options the parse filled in
};

using Commands = std::vector<Command>;

// The input file of a command, "-" or none for standard input.
void AddInputFile(CLI::App& command, std::string& path, const char* name = "FILE");
// --from FORM, one of `forms`.
void AddFrom(CLI::App& command, std::string& from, const std::set<std::string>& forms);
// -o/--output FILE.
CLI::Option* AddOutput(CLI::App& command, std::string& path);

// The names of the forms for --from and --to: all four, and the encoded ones (ia, mime).
const std::set<std::string>& AllFormNames();
const std::set<std::string>& EncodedFormNames();

// Help shared by the tool's own help and its commands'.
extern const char kFormsHelp[];
extern const char kJsonFormHelp[];
extern const char kExitStatusHelp[];

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_COMMAND_H
