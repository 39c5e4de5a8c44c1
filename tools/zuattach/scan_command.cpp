/*
 * Runs the scan command: RunScan opens the output, turns the command into a plan and a set of
 * sinks, and lets RunScanPipeline drive the work. For a message the pipeline calls ScanJob, which
 * wraps ScanMessage and repacks its result as a MessageReport. The output is opened before the
 * pipeline starts and finished only after it returns.
 */
#include "scan_command.h"

#include <cstdio>
#include <thread>
#include <utility>

#include "json_form.h"
#include "output_file.h"
#include "platform.h"

namespace zuattach::cli {
namespace {

MessageReport ScanJob(std::string_view bytes, const MessageJob& job, const ScanRequest& request) {
    MessageReport report;
    ScannedMessage scanned;
    const MessageOrigin origin{job.file, job.number, !job.alone};
    // A message that fails to scan reports its failure alone; nothing gathered in `scanned` is
    // passed on.
    if (Status failure = ScanMessage(bytes, origin, request, job.folder, scanned)) {
        report.failure = std::move(failure);
        return report;
    }
    report.output = std::move(scanned.text);
    report.attachments = scanned.attachments;
    report.damaged = !scanned.defects.empty();
    report.saved = scanned.saved;
    // A failure to save travels beside the output and the counts, so the message's text is still
    // reported.
    report.failure = std::move(scanned.saveFailure);
    return report;
}

void WriteStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

unsigned DefaultWorkers() {
    const unsigned threads = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the number is not known; one worker is then used.
    return threads == 0 ? 1 : threads;
}

// Reads one to four octal digits: "0644" goes 0, 6, 52, 420. `mode` is set only on success, so a
// refused text leaves the caller's value alone.
bool ParseFileMode(const std::string& text, unsigned& mode) {
    if (text.empty() || text.size() > 4) {
        return false;
    }
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '7') {
            return false;
        }
        value = value * 8 + static_cast<unsigned>(c - '0');
    }
    // Four digits reach 07777, so this refuses modes with bits above the permissions: "1777" is
    // 1023, over 511.
    if (value > 0777) {
        return false;
    }
    mode = value;
    return true;
}

Status RunScan(const ScanCommand& command, const std::string& output) {
    OutputFiles outputs;
    if (Status failure = outputs.Open({output})) {
        return failure;
    }
    ScanPlan plan;
    plan.paths = command.paths;
    plan.recursive = command.recursive;
    plan.form = command.form;
    plan.workers = command.workers;
    plan.oneMessage = command.request.output == ScanOutput::Form;
    plan.extractFolder = command.extract;
    plan.fileMode = command.fileMode;
    plan.progress = command.progress == ProgressChoice::Shown ||
                    (command.progress == ProgressChoice::Terminal && StandardErrorIsTerminal());
    plan.summary = !command.quiet;

    ScanSinks sinks;
    // This sink and `work` below hold references to locals and to `command`, so they must not be
    // called once RunScan has returned.
    sinks.output = [&](std::string_view text) { return outputs.Append(text); };
    sinks.error = &WriteStandardError;
    if (command.request.output == ScanOutput::Json) {
        sinks.errorToOutput = [](const std::string& file, std::uint64_t number,
                                 const std::string& text) {
            JsonOrigin origin;
            origin.file = file;
            // Messages are numbered from 1; 0 means no number, and the origin's message is then
            // left unset.
            if (number > 0) {
                origin.message = number;
            }
            return WriteJsonError(origin, text);
        };
    }
    const ScanRequest& request = command.request;
    const MessageWork work = [&request](std::string_view bytes, const MessageJob& job) {
        return ScanJob(bytes, job, request);
    };
    Status status = RunScanPipeline(plan, work, sinks);
    // A run that went to its end is written, also when some messages failed; one that stopped
    // (a usage error, an output that failed) leaves no output file.
    if (!status || status->message.empty()) {
        // A failure to finish the output replaces the run's own status, even one that says some
        // messages failed.
        if (Status failure = outputs.Finish()) {
            return failure;
        }
    }
    return status;
}

}  // namespace zuattach::cli
