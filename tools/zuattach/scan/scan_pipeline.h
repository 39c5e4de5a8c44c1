// `zuattach scan` over many inputs: the walk, the split of mboxes, the work on each message on
// worker threads, the output in input order, the progress line, the summary and the exit
// status. What is done with one message (scanning it, writing its list, saving its
// attachments) is the caller's MessageWork.
#ifndef ZUATTACH_TOOL_SCAN_PIPELINE_H
#define ZUATTACH_TOOL_SCAN_PIPELINE_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "os/output_file.h"
#include "scan/extract_run.h"
#include "scan/message_job.h"
#include "scan/scan_progress.h"

namespace zuattach::cli {

enum class ForcedForm { kNone, kMbox, kEml };

// Runs on worker threads, several at once; must not throw.
using MessageWork = std::function<MessageReport(std::string_view bytes, const MessageJob& job)>;

// How a failure of an input or a message is told: a text for the output (the JSON form has an
// object for it) or for standard error. Called on worker threads.
using ErrorOutput = std::function<std::string(const std::string& file, std::uint64_t number,
                                              const Failure& failure)>;

struct ScanPlan {
    std::vector<std::string> paths;
    bool recursive = false;
    ForcedForm form = ForcedForm::kNone;
    unsigned workers = 1;
    // The run reads one message (--to a form other than json, -O), as this option says ("--to
    // writes the list of one message"); a second one is a usage error (status 2) and the
    // output of the first is not written. Empty: any number.
    std::string oneMessage;
    ExtractChoices extract;  // a folder: --extract
    bool progress = false;
    // The summary at the end, unless the run read one message file and nothing else.
    bool summary = true;
    // The files the run writes (its output and the temporary file of it): a path named that is
    // one of them is a usage error (status 2), and the walk below folders leaves them out.
    std::vector<WrittenFile> written;
};

// Where the pieces go. `output` may fail (a full disk): the run then stops with status 4.
struct ScanSinks {
    std::function<Status(std::string_view)> output;
    // Ends the output of a run that went to its end, before the summary, which counts its
    // failure (a standard output that was closed, a disk that filled); may be null.
    std::function<Status()> finish;
    std::function<void(std::string_view)> error;  // standard error
    ErrorOutput errorToOutput;  // null: failures go to standard error as "zuattach: FILE: TEXT"
    ProgressLine::Clock clock = &std::chrono::steady_clock::now;
};

// The whole run. The status is the highest of every failure (0 when none); the messages of
// failures of inputs and messages have been told already, a failure returned with a message is
// one the run stopped for (usage, output).
Status RunScanPipeline(const ScanPlan& plan, const MessageWork& work, const ScanSinks& sinks);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_SCAN_PIPELINE_H
