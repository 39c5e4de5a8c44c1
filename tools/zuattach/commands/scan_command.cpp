/*
 * Declares the options of the scan command and turns them into a run over messages. The parser
 * fills one shared Options struct, and the callback folds its flags into a ScanCommand, mostly by
 * choosing one enum value from several flags that exclude each other. RunScan then checks and
 * opens the output, builds a ScanPlan, and hands RunScanPipeline the plan, the work for one
 * message and the sinks that take the results. Whatever the sinks and the work refer to has to
 * live until that call returns.
 */
#include "commands/scan_command.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>
#include <utility>

#include "base/byte_escape.h"
#include "forms/input_form.h"
#include "forms/json_form.h"
#include "os/output_file.h"
#include "os/platform.h"
#include "scan/scan_report.h"

namespace zuattach::cli {
namespace {

// Writes by length, as a string_view need not end in a zero byte. The flush makes text without a
// newline appear at once.
void WriteStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// Whether the file `output` would be written (links followed) inside the folder `folder` or a
// folder below it, where a file the run saves could have its name.
bool IsInside(const std::string& output, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    FileIdentity top;
    std::string reason;
    // "-" names standard output, which lies in no folder. A folder that cannot be identified gives
    // false as well, so there is nothing to compare with.
    if (output == "-" || !IdentifyPath(folder, top, reason)) {
        return false;
    }
    // weakly_canonical resolves links in the part of the path that exists and accepts a rest that
    // does not, as the output file may not have been made yet.
    fs::path at = fs::weakly_canonical(fs::u8path(output), error);
    if (error) {
        return false;
    }
    // Climbs from the folder of the output up to the root. For /a/b/out.txt it compares /a/b, then
    // /a, then /, so a folder --extract /a is found at the second step.
    for (at = at.parent_path(); !at.empty(); at = at.parent_path()) {
        FileIdentity identity;
        // Compares the identity of the folders and not their names, so that two spellings of one
        // folder match. A folder on the way that cannot be identified is passed over and the climb
        // goes on.
        if (IdentifyPath(at.u8string(), identity, reason) && identity == top) {
            return true;
        }
        // The parent of a root path is that root itself, never an empty path, so without this
        // break the loop would not end for an absolute path.
        if (at == at.root_path()) {
            break;
        }
    }
    return false;
}

}  // namespace

unsigned DefaultWorkers() {
    // The standard lets hardware_concurrency return 0 when the number is not known; one worker is
    // then used, so the result is at least 1.
    const unsigned threads = std::thread::hardware_concurrency();
    return threads == 0 ? 1 : threads;
}

bool ParseFileMode(const std::string& text, unsigned& mode) {
    // Four digits at most also bound the value: the largest text, "7777", gives 4095, so the sum
    // below cannot overflow.
    if (text.empty() || text.size() > 4) {
        return false;
    }
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '7') {
            return false;
        }
        // Each digit shifts the value by one octal place: "0644" runs through 0, 6, 52 and 420,
        // which is 0644 in octal.
        value = value * 8 + static_cast<unsigned>(c - '0');
    }
    // Four digits can still go beyond the nine permission bits: "1777" gives 1023, above 511
    // (octal 0777), and is refused.
    if (value > 0777) {
        return false;
    }
    // The caller's variable is set on success alone; a refused text leaves it as it was.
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
        bool tree = false;
        bool content = false;
        bool overwrite = false;
        bool skipExisting = false;
        bool progress = false;
        bool noProgress = false;
    };
    // The parser writes into these fields after this function has returned. The callback holds a
    // share of the struct, which keeps the fields that the options are bound to alive until the
    // run.
    const auto options = std::make_shared<Options>();
    // Set before the options are bound, so that a run without -j finds the number of hardware
    // threads here instead of the 1 of ScanCommand.
    options->command.workers = DefaultWorkers();
    // A reference and not a copy: --part, --name, --type and --attachments-only have to fill the
    // selection inside the request that RunScan gets.
    PartSelection& selection = options->command.request.selection;

    CLI::App* scan = app.add_subcommand(
        "scan", "List and extract the attachments of e-mail messages: files, Maildirs and mboxes.");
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
        "part path (IMAP section number), display name, type, disposition, size, the "
        "Content-ID the message gives, and with --hash the start of its SHA-256. A part is "
        "an attachment unless it is a body text (text/plain or text/html without file name, "
        "any text/* without file name in a multipart/alternative, neither with disposition "
        "attachment), a signature (application/pgp-signature, application/pkcs7-signature, "
        "application/x-pkcs7-signature), application/pgp-encrypted or "
        "message/external-body. A message the scanner found damaged has one more line, "
        "\"damaged: \" and its defects (truncated@2, ...; the list tag X-ZU-Defects has them "
        "too): truncated, missing-close-delimiter, no-parts, boundary-reused, "
        "missing-blank-line, header-continuation-first, content-type-repaired, "
        "invalid-utf8-header, nul-byte, base64-junk, data-after-pad, depth-limit, "
        "not-walked. --tree shows every part instead (multiparts and body texts too, those of "
        "enclosed messages indented), attachments marked *.\n\n"
        "--json writes one object per line and message (version 3): {\"version\": 3, "
        "\"file\": ..., \"index\": N, \"messageId\": ..., \"subject\": ..., \"defects\": [...], "
        "\"attachments\": [{\"partId\": ..., \"name\": ..., \"type\": ..., \"charset\": ..., "
        "\"disposition\": ..., \"cid\": ..., \"size\": N, \"sha256\": ..., \"localName\": ..., "
        "\"savedAs\": ...}, ...]} (\"index\" only for a message of an mbox; a key without a "
        "value is left out), and {\"version\": 3, \"file\": ..., \"index\": N, \"error\": "
        "{\"status\": N, \"message\": ...}} for one that cannot be read; without --json "
        "failures are told on standard error. A message that cannot be read never stops the "
        "run. --to json writes each message's attachment list, one compact object per line "
        "when the run reads more than one message.\n\n"
        "--part, --name, --type and --attachments-only select the attachments listed, saved "
        "or written (each may be given more than once; one value of each option given must "
        "match). -O writes the decoded content of the one attachment selected to standard "
        "output.\n\n"
        "--extract DIR saves each attachment's decoded content in DIR (made if missing, not its "
        "parents) under its X-ZU-Local-Name, in a folder per message when the run reads more "
        "than one message file (the date, the subject and a hash of the Message-ID, "
        "\"2023-11-14 Protokoll 3fa2c1d0\"; the same on a later run), or all in DIR with "
        "--flat. A name that exists is numbered (\"a (2).pdf\"), never overwritten, unless "
        "--overwrite or --skip-existing; no link is followed. A file is written under a "
        "provisional name and renamed when complete. Files get the mode the umask gives (as "
        "cp gives it), or --mode. Each saved record gets X-ZU-Saved-As, its path below DIR.\n\n"
        "Standard error has a summary at the end (files, messages, damaged messages, "
        "attachments, errors, bytes, time) unless -q or the run reads one message file, and a "
        "progress line while it runs "
        "when it is a terminal and the run lasts over a second.\n\n"
        "Exit status: 0 every message was read; 3 a path is not mail (a file given by name "
        "that is not a message, a folder that is no Maildir without -r), a message is over 2 "
        "GiB, or -O finds not exactly one attachment; 4 a file could not be read or an "
        "attachment not saved; 1 the scanner failed (memory); the highest applies. 2 usage, "
        "also --to (but json) or -O with more than one message.");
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
    // An option bound to a vector would otherwise go on taking the words after it: in "--part 2
    // mail.eml" the file would become a second part path. With allow_extra_args(false) each use
    // takes one value, and repeating the option adds further ones. --name and --type need it for
    // the same reason.
    scan->add_option("--part", selection.paths,
                     "only the attachment of this part path (IMAP section number: 2, 1.2); "
                     "may be repeated")
        ->type_name("PATH")
        ->allow_extra_args(false);
    scan->add_option("--name", selection.names,
                     "only attachments whose display name matches this pattern (*, ?, [...]; "
                     "letters of any case); may be repeated")
        ->type_name("GLOB")
        ->allow_extra_args(false);
    scan->add_option("--type", selection.types,
                     "only attachments whose type matches this pattern (image/*, "
                     "application/pdf); may be repeated")
        ->type_name("PATTERN")
        ->allow_extra_args(false);
    scan->add_flag("--attachments-only", selection.attachmentsOnly,
                   "leave out parts disposed inline and the parts of a multipart/related (the "
                   "images of an HTML body) not disposed attachment");
    auto* scanExtract = scan->add_option("--extract", options->command.extract.folder,
                                         "save each attachment's content in this folder")
                            ->type_name("DIR");
    // Kept in a variable because --skip-existing excludes it: a name that exists can be replaced
    // or left alone, not both.
    auto* scanOverwrite = scan->add_flag(
        "--overwrite", options->overwrite,
        "with --extract, replace a file of the same name (never one this run saved)");
    scanOverwrite->needs(scanExtract);
    scan->add_flag("--skip-existing", options->skipExisting,
                   "with --extract, leave an attachment unsaved when a file of its name is "
                   "there")
        ->needs(scanExtract)
        ->excludes(scanOverwrite);
    scan->add_flag("--flat", options->command.extract.flat,
                   "with --extract, every file in DIR itself, names unique across the messages")
        ->needs(scanExtract);
    // Read as text, since its digits are octal: "600" must not become the decimal number 600.
    // ParseFileMode converts it in the callback, where a bad value gets a message of its own.
    scan->add_option("--mode", options->mode,
                     "permission bits of the files saved, in octal, whatever the umask (folders "
                     "get an x beside each r); default: 666 less the umask")
        ->type_name("MODE")
        ->needs(scanExtract);
    // The range check applies to a number typed on the command line; the default comes from
    // DefaultWorkers and does not pass through it.
    scan->add_option("-j,--jobs", options->command.workers,
                     "at most this many workers scanning at once, and no more than messages "
                     "found (default: the hardware threads, here " +
                         std::to_string(DefaultWorkers()) + ")")
        ->type_name("N")
        ->check(CLI::Range(1u, 1024u));
    // The forms of output rule each other out: --json, --to, --tree and -O are excluded pairwise
    // by the excludes calls from here to -O. The callback relies on this when it picks one
    // ScanOutput. A new form of output needs an exclusion against each of the others as well as a
    // branch in the callback.
    auto* scanJsonFlag = scan->add_flag("--json", options->json,
                                        "write one JSON object per line and message (JSON Lines)");
    auto* scanTo = scan->add_option("--to", options->to,
                                    "write the attachment list in this form, as convert "
                                    "writes it (json: one line per message)")
                       ->type_name("FORM")
                       ->check(CLI::IsMember(AllFormNames()))
                       ->excludes(scanJsonFlag);
    // The tree excludes --extract too, while --json and --to may be combined with it.
    auto* scanTree = scan->add_flag("--tree", options->tree,
                                    "show every part of each message: path, type, "
                                    "disposition, name, charset, encoding, size")
                         ->excludes(scanJsonFlag)
                         ->excludes(scanTo)
                         ->excludes(scanExtract);
    auto* scanOutput = AddOutput(*scan, options->output);
    // -O also excludes -o and --extract, as its content goes to standard output and nowhere else.
    scan->add_flag("-O,--stdout", options->content,
                   "write the decoded content of the one attachment selected to standard "
                   "output")
        ->excludes(scanJsonFlag)
        ->excludes(scanTo)
        ->excludes(scanTree)
        ->excludes(scanExtract)
        ->excludes(scanOutput);
    auto* scanProgressFlag =
        scan->add_flag("--progress", options->progress,
                       "show the progress line even when standard error is no terminal");
    scan->add_flag("--no-progress", options->noProgress, "never show the progress line")
        ->excludes(scanProgressFlag);
    scan->add_flag("-q,--quiet", options->command.quiet, "no summary");
    // Runs after parsing, when the fields of options have their final values. The pointer scan is
    // captured as it is, because app owns the subcommand; it is needed to ask which options were
    // given.
    commands.push_back({scan, [options, scan]() -> Status {
                            ScanCommand& command = options->command;
                            // The paths default to "-", so their value cannot tell a typed "-"
                            // from no PATH at all. The count can, and RunScan uses it to decide
                            // whether to show a hint.
                            command.pathsGiven = scan->count("PATH") > 0;
                            ScanRequest& request = command.request;
                            // At most one of these conditions holds, as the options exclude each
                            // other, so the order of the branches carries no priority. With none
                            // of them, request.output keeps its initial value.
                            if (options->json) {
                                request.output = ScanOutput::kJson;
                            } else if (!options->to.empty()) {
                                request.output = ScanOutput::kForm;
                                // Dereferenced without a test, as the IsMember check on --to has
                                // already refused names that are not forms.
                                request.form = *ParseFormName(options->to);
                            } else if (options->tree) {
                                request.output = ScanOutput::kTree;
                            } else if (options->content) {
                                request.output = ScanOutput::kContent;
                            }
                            command.form = options->mbox  ? ForcedForm::kMbox
                                           : options->eml ? ForcedForm::kEml
                                                          : ForcedForm::kNone;
                            command.progress = options->progress     ? ProgressChoice::kShown
                                               : options->noProgress ? ProgressChoice::kHidden
                                                                     : ProgressChoice::kTerminal;
                            // Numbering is the choice when neither flag is given, so an existing
                            // file is replaced only on request.
                            command.extract.existing = options->overwrite ? ExistingName::kOverwrite
                                                       : options->skipExisting
                                                           ? ExistingName::kSkip
                                                           : ExistingName::kNumber;
                            // An empty folder name is how RunScan recognises a run without
                            // --extract. Passed on, --extract '' would look like that, so it is
                            // refused here, where the count still shows that the option was given.
                            if (scan->count("--extract") > 0 && command.extract.folder.empty()) {
                                return Fail(ExitStatus::kUsage, "--extract needs a folder, not ''");
                            }
                            if (!options->mode.empty()) {
                                unsigned mode = 0;
                                if (!ParseFileMode(options->mode, mode)) {
                                    return Fail(ExitStatus::kUsage,
                                                "--mode takes octal permission bits up to 777, "
                                                "not '" +
                                                    Printable(options->mode) + "'");
                                }
                                // Set only when --mode was given; otherwise extract.files keeps
                                // its initial value.
                                command.extract.files = Permissions{true, mode};
                            }
                            return RunScan(command, options->output);
                        }});
}

Status RunScan(const ScanCommand& command, const std::string& output) {
    const ScanRequest& request = command.request;
    // Comes before outputs.Open, so a refused output path is not opened. The rule matters because
    // a saved attachment takes its name from the message and could meet the output file under that
    // name.
    if (!command.extract.folder.empty() && IsInside(output, command.extract.folder)) {
        return Fail(ExitStatus::kUsage, "-o '" + Printable(output) +
                                            "' is inside the folder of --extract '" +
                                            Printable(command.extract.folder) +
                                            "', where a file saved could have its name");
    }
    // The sinks below hold references to this object, so it is declared before them and has to
    // outlive the pipeline run.
    OutputFiles outputs;
    if (Status failure = outputs.Open({output})) {
        return failure;
    }
    ScanPlan plan;
    plan.paths = command.paths;
    plan.recursive = command.recursive;
    plan.form = command.form;
    plan.workers = command.workers;
    // A text in oneMessage marks a run that may cover one message only, and says why. The json
    // form is exempt because it writes one list per line; -O is not, since it writes the content
    // of a single attachment.
    if (request.output == ScanOutput::kForm && request.form != Form::kJson) {
        plan.oneMessage = "--to writes the list of one message (--to json one per line)";
    } else if (request.output == ScanOutput::kContent) {
        plan.oneMessage = "-O writes the content of an attachment of one message";
    }
    plan.extract = command.extract;
    // An explicit --progress or --no-progress decides alone; only the choice kTerminal depends on
    // whether standard error is a terminal.
    plan.progress = command.progress == ProgressChoice::kShown ||
                    (command.progress == ProgressChoice::kTerminal && StandardErrorIsTerminal());
    plan.summary = !command.quiet;
    plan.written = outputs.Written();
    // A hint for someone who gave no PATH and would otherwise see the tool wait in silence. It
    // goes to standard error, so the output stays free of it, and a typed "-" does not bring it
    // up.
    if (!command.pathsGiven && StandardInputIsTerminal()) {
        WriteStandardError("zuattach: reading a message from standard input (Ctrl-D ends it)\n");
    }

    ScanSinks sinks;
    sinks.output = [&](std::string_view text) { return outputs.Append(text); };
    // A run that goes to its end is written, also when some messages failed; one that stops (a
    // usage error, an output that failed) leaves no output file.
    sinks.finish = [&] { return outputs.Finish(); };
    sinks.error = &WriteStandardError;
    // With --json a message that cannot be read becomes an object in the output, with the exit
    // status as a number. For the other forms errorToOutput stays unset.
    if (request.output == ScanOutput::kJson) {
        sinks.errorToOutput = [](const std::string& file, std::uint64_t number,
                                 const Failure& failure) {
            return WriteScanReportError(file, number, static_cast<int>(failure.status),
                                        failure.message);
        };
    }
    // The work of one message: it uses its arguments and the request, which it reads through a
    // const reference and does not change, as several workers may be scanning at once. The request
    // belongs to command, so the caller's ScanCommand has to last until the pipeline returns.
    const MessageWork work = [&request](std::string_view bytes, const MessageJob& job) {
        return ScanMessage(bytes, job, request);
    };
    return RunScanPipeline(plan, work, sinks);
}

}  // namespace zuattach::cli
