// `zuattach scan [OPTIONS] PATH...`: the options of the command line, and the run over every
// message of the paths with the work of scan_message.h on each.
#ifndef ZUATTACH_TOOL_SCAN_COMMAND_H
#define ZUATTACH_TOOL_SCAN_COMMAND_H

#include <string>
#include <vector>

#include "base/failure.h"
#include "commands/command.h"
#include "scan/scan_message.h"
#include "scan/scan_pipeline.h"

namespace zuattach::cli {

enum class ProgressChoice { kTerminal, kShown, kHidden };

struct ScanCommand {
    std::vector<std::string> paths = {"-"};
    bool pathsGiven = false;  // false: standard input, as no PATH names it
    ScanRequest request;
    bool recursive = false;
    ForcedForm form = ForcedForm::kNone;
    unsigned workers = 1;
    ExtractChoices extract;  // a folder: --extract DIR
    ProgressChoice progress = ProgressChoice::kTerminal;
    bool quiet = false;  // no summary
};

// The number of workers when -j is not given: the hardware threads.
unsigned DefaultWorkers();

// Reads an octal permission mode of --mode ("600", "0644"); false for anything else or a mode
// above 0777.
bool ParseFileMode(const std::string& text, unsigned& mode);

void AddScanCommand(CLI::App& app, Commands& commands);

Status RunScan(const ScanCommand& command, const std::string& output);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_SCAN_COMMAND_H
