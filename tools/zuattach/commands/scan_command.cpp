#include "commands/scan_command.h"

#include <cstdio>
#include <memory>
#include <thread>
#include <utility>

#include "base/byte_escape.h"
#include "forms/input_form.h"
#include "forms/json_form.h"
#include "os/output_file.h"
#include "os/platform.h"

namespace zuattach::cli {
namespace {

MessageReport ScanJob(std::string_view bytes, const MessageJob& job, const ScanRequest& request) {
    MessageReport report;
    ScannedMessage scanned;
    const MessageOrigin origin{job.file, job.number, !job.alone};
    if (Status failure = ScanMessage(bytes, origin, request, job.folder, scanned)) {
        report.failure = std::move(failure);
        return report;
    }
    report.output = std::move(scanned.text);
    report.attachments = scanned.attachments;
    report.damaged = !scanned.defects.empty();
    report.saved = scanned.saved;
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
    return threads == 0 ? 1 : threads;
}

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
    if (value > 0777) {
        return false;
    }
    mode = value;
    return true;
}

void AddScanCommand(CLI::App& app, Commands& commands) {
    struct Options {
        ScanCommand command;
        std::string output = "-";
        bool mbox = false;
        bool eml = false;
        std::string mode;
        bool json = false;
        std::string to;
        bool progress = false;
        bool noProgress = false;
    };
    const auto options = std::make_shared<Options>();
    options->command.workers = DefaultWorkers();

    CLI::App* scan = app.add_subcommand(
        "scan", "The attachment lists of real e-mail messages: files, Maildirs and mboxes.");
    scan->footer(
        "PATH: a message file (RFC 5322 with MIME, any name), - for standard input, an mbox "
        "(its first line starts with \"From \"; split at \"From \" lines after an empty "
        "line, \">From \" losing one \">\"), a Maildir (a folder holding cur/ and new/: every "
        "file in both and in its Maildir++ subfolders .NAME/, tmp/ left alone), or with -r any "
        "folder (every file below it that starts like a message; others are skipped and "
        "counted). Output in the order of the paths, then of file names in byte order, then of "
        "the messages of an mbox, whatever the number of workers.\n\n"
        "The table has, per message, a heading line (the file, and #N for the Nth message of an "
        "mbox; left out when the run reads one message file) and one line per attachment: its "
        "part path (IMAP section number), display name, type, size and Content-ID. A part is "
        "an attachment unless it is a body text (text/plain or text/html without file name, "
        "any text/* without file name in a multipart/alternative, neither with disposition "
        "attachment), a signature (application/pgp-signature, application/pkcs7-signature, "
        "application/x-pkcs7-signature), application/pgp-encrypted or "
        "message/external-body. A message the scanner found damaged has one more line, "
        "\"damaged: \" and its defects (truncated@2, ...; the list tag X-ZU-Defects has them "
        "too): truncated, missing-close-delimiter, no-parts, boundary-reused, "
        "missing-blank-line, header-continuation-first, content-type-repaired, "
        "invalid-utf8-header, nul-byte, base64-junk, data-after-pad, depth-limit, "
        "not-walked.\n\n"
        "--json writes one object per line and message: {\"version\": 2, \"file\": ..., "
        "\"message\": N, \"tags\": {...}, \"records\": [...], \"defects\": [{\"part\": ..., "
        "\"defect\": ...}, ...]} (\"message\" only for a message of an mbox, \"defects\" "
        "only for a damaged one; readers ignore both), and {\"version\": 2, \"file\": ..., "
        "\"message\": N, "
        "\"error\": \"...\"} for one that cannot be read; without --json failures are told on "
        "standard error. A message that cannot be read never stops the run.\n\n"
        "--extract DIR saves each attachment's decoded content in DIR (made if missing, not its "
        "parents) under its X-ZU-Local-Name, in a folder per message when the run reads more "
        "than one message file (the file name, or the mbox name and #N, made safe by the same "
        "rule); a name that exists is numbered (\"a (2).pdf\"), never overwritten, and no link "
        "is followed. Each saved record gets X-ZU-Saved-As, its path below DIR.\n\n"
        "Standard error has a summary at the end (files, messages, damaged messages, "
        "attachments, errors, bytes, time) unless -q or the run reads one message file, and a "
        "progress line while it runs "
        "when it is a terminal and the run lasts over a second.\n\n"
        "Exit status: 0 every message was read; 3 a file given by name is not a message or a "
        "message is over 2 GiB; 4 a file could not be read or an attachment not saved; 1 the "
        "scanner failed (memory); the highest applies. 2 usage, also --to with more than one "
        "message.");
    scan->add_option("PATH", options->command.paths,
                     "message files, mboxes, Maildirs, folders with -r; - or none for standard "
                     "input")
        ->type_name("");
    scan->add_flag("--hash", options->command.request.hashes,
                   "give each attachment a CONTENTHASH, the SHA-256 of its content");
    scan->add_flag("--nested", options->command.request.nested,
                   "list the attachments of enclosed messages (message/rfc822) too, after the "
                   "part that encloses them");
    scan->add_flag("-r,--recursive", options->command.recursive,
                   "read every file below a folder that starts like a message");
    auto* scanMboxFlag = scan->add_flag(
        "--mbox", options->mbox, "read every file named as an mbox, whatever it starts with");
    scan->add_flag("--eml", options->eml,
                   "read every file named as one message, also one that starts "
                   "with \"From \"")
        ->excludes(scanMboxFlag);
    auto* scanExtract = scan->add_option("--extract", options->command.extract,
                                         "save each attachment's content in this folder")
                            ->type_name("DIR");
    scan->add_option("--mode", options->mode,
                     "permission bits of the files saved, in octal (default 600; folders get "
                     "an x beside each r)")
        ->type_name("MODE")
        ->needs(scanExtract);
    scan->add_option("-j,--jobs", options->command.workers,
                     "at most this many workers scanning at once, and no more than messages "
                     "found (default: the hardware threads, here " +
                         std::to_string(DefaultWorkers()) + ")")
        ->type_name("N")
        ->check(CLI::Range(1u, 1024u));
    auto* scanJsonFlag = scan->add_flag("--json", options->json,
                                        "write one JSON object per line and message (JSON Lines)");
    scan->add_option("--to", options->to,
                     "write the list of one message in this form, as convert writes it")
        ->type_name("FORM")
        ->check(CLI::IsMember(AllFormNames()))
        ->excludes(scanJsonFlag);
    auto* scanProgressFlag =
        scan->add_flag("--progress", options->progress,
                       "show the progress line even when standard error is no terminal");
    scan->add_flag("--no-progress", options->noProgress, "never show the progress line")
        ->excludes(scanProgressFlag);
    scan->add_flag("-q,--quiet", options->command.quiet, "no summary");
    AddOutput(*scan, options->output);
    commands.push_back({scan, [options]() -> Status {
                            ScanCommand& command = options->command;
                            if (options->json) {
                                command.request.output = ScanOutput::kJson;
                            } else if (!options->to.empty()) {
                                command.request.output = ScanOutput::kForm;
                                command.request.form = *ParseFormName(options->to);
                            }
                            command.form = options->mbox  ? ForcedForm::kMbox
                                           : options->eml ? ForcedForm::kEml
                                                          : ForcedForm::kNone;
                            command.progress = options->progress     ? ProgressChoice::kShown
                                               : options->noProgress ? ProgressChoice::kHidden
                                                                     : ProgressChoice::kTerminal;
                            if (!options->mode.empty() &&
                                !ParseFileMode(options->mode, command.fileMode)) {
                                return Fail(ExitStatus::kUsage,
                                            "--mode takes octal permission bits up to 777, not '" +
                                                Printable(options->mode) + "'");
                            }
                            return RunScan(command, options->output);
                        }});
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
    plan.oneMessage = command.request.output == ScanOutput::kForm;
    plan.extractFolder = command.extract;
    plan.fileMode = command.fileMode;
    plan.progress = command.progress == ProgressChoice::kShown ||
                    (command.progress == ProgressChoice::kTerminal && StandardErrorIsTerminal());
    plan.summary = !command.quiet;
    plan.written = outputs.Written();

    ScanSinks sinks;
    sinks.output = [&](std::string_view text) { return outputs.Append(text); };
    // A run that goes to its end is written, also when some messages failed; one that stops (a
    // usage error, an output that failed) leaves no output file.
    sinks.finish = [&] { return outputs.Finish(); };
    sinks.error = &WriteStandardError;
    if (command.request.output == ScanOutput::kJson) {
        sinks.errorToOutput = [](const std::string& file, std::uint64_t number,
                                 const std::string& text) {
            JsonOrigin origin;
            origin.file = file;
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
    return RunScanPipeline(plan, work, sinks);
}

}  // namespace zuattach::cli
