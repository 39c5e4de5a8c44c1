// One message of a scan as the pipeline hands it to the work, and what the work gives back.
#ifndef ZUATTACH_TOOL_MESSAGE_JOB_H
#define ZUATTACH_TOOL_MESSAGE_JOB_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/failure.h"
#include "scan/extract_run.h"

namespace zuattach::cli {

struct MessageJob {
    std::string file;          // the file as the output names it ("-" for standard input)
    std::uint64_t number = 0;  // from 1 for a message of an mbox, 0 for a message file
    // The run reads this one message file and nothing else: no heading, and with --extract
    // its files go into the folder named itself.
    bool alone = false;
    // With --extract: the message's turn in the run; null without.
    std::shared_ptr<ExtractTicket> ticket;
};

struct MessageReport {
    std::string output;  // for the output, in input order
    std::uint64_t attachments = 0;
    bool damaged = false;     // the scan found defects
    std::uint64_t saved = 0;  // files saved
    // The message could not be read (the output then holds nothing), or an attachment could
    // not be saved: its status and text, without the file's name.
    Status failure;
    // The output tells the failure already (JSON: the attachment's "saveError"): it is counted,
    // not told again.
    bool failureInOutput = false;
    // Set when the rest of the report waits for the message's files to be written (--extract
    // with the run's writer): called once, in the message's turn on the output side, on a
    // report of its own, which is then read in place of this one.
    std::function<void(MessageReport&)> finish;
};

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_MESSAGE_JOB_H
