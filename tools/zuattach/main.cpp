// zuattach: the attachment metadata formats of the ZuAttach library on the command line.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <new>
#include <string>

#include "byte_escape.h"
#include "commands.h"
#include "mimes_ini_location.h"
#include "platform.h"
#include "scan_command.h"

namespace {

using namespace zuattach::cli;

const char kForms[] =
    "Forms of a list: tags (a text with a tag block <<ZUBEGIN>> ... <<ZUEND>>), ia (the "
    "length-prefixed block 001...), mime (a MIME message), json (the tool's JSON form). "
    "Without --from the form is detected; when the input could be more than one, the tool "
    "stops and asks for --from.";

const char kExitStatuses[] =
    "Exit status: 0 success, 1 memory ran out, the library failed otherwise or a lookup "
    "found nothing, 2 "
    "usage error (also two outputs that are one file), 3 bad input (it cannot be read in its form, "
    "or the list cannot be written "
    "in the form asked for), 4 I/O error (a file cannot be read or written).";

const char kJsonForm[] =
    "JSON form (version 2): {\"version\": 2, \"tags\": {NAME: VALUE, ...}, \"records\": "
    "[{NAME: VALUE, ...}, ...]}. A name or value that is valid UTF-8 without a NUL is a JSON "
    "string; other bytes are {\"base64\": \"...\"}. Tags with a name that is not UTF-8 are an "
    "array of [NAME, VALUE] pairs instead of an object. \"file\", \"message\" and "
    "\"defects\" (written by scan) are ignored. Without \"version\", the form of version 1.0 is "
    "read: \"%\" as %25 "
    "and each byte that is not UTF-8 as %HH.";

// Where the library that the tool runs with reads its table, found at run time.
std::string MimesIniText() {
    const std::string path = LibraryMimesIni();
    return "The library looks the value up in the file Mimes.ini in the folder of its own file, "
           "which users may edit" +
           (path.empty() ? std::string(".") : "; here that is " + path + ".");
}

struct Input {
    std::string path = "-";
    std::string from;

    Source ToSource() const { return Source{path, ParseFormName(from)}; }
};

void AddInputFile(CLI::App& command, std::string& path, const char* name = "FILE") {
    command.add_option(name, path, "input file, - or none for standard input")->type_name("");
}

void AddFrom(CLI::App& command, std::string& from, const std::set<std::string>& forms) {
    command.add_option("--from", from, "form of the input (detected when not given)")
        ->type_name("FORM")
        ->check(CLI::IsMember(forms));
}

void AddOutput(CLI::App& command, std::string& path) {
    command
        .add_option("-o,--output", path,
                    "output file (default: standard output): a file is replaced whole "
                    "through a temporary file beside it, keeping its mode; a device or FIFO "
                    "is written in place")
        ->type_name("FILE");
}

int Report(const Status& status) {
    if (!status) {
        return 0;
    }
    if (status->message.empty()) {
        return static_cast<int>(status->status);  // quiet: the status says it all
    }
    // Every line of a message is one fault.
    std::string::size_type start = 0;
    const std::string& message = status->message;
    while (start <= message.size()) {
        const std::string::size_type end = message.find('\n', start);
        const std::string line =
            message.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::cerr << "zuattach: " << line << '\n';
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return static_cast<int>(status->status);
}

// The names of the subcommands, in the order of the help.
std::string SubcommandNames(const CLI::App& app) {
    std::string names;
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
        names += (names.empty() ? "" : ", ") + command->get_name();
    }
    return names;
}

// CLI11 calls a word that names no subcommand "not expected"; the tool says what it is.
Status CheckSubcommand(const CLI::App& app, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (!word.empty() && word[0] == '-') {
            continue;  // the tool's own options take no value
        }
        const auto named = app.get_subcommands(
            [&](const CLI::App* command) { return command->get_name() == word; });
        if (named.empty()) {
            return Fail(ExitStatus::Usage, "unknown subcommand '" + Printable(word) +
                                               "'\nthe subcommands: " + SubcommandNames(app));
        }
        break;
    }
    return std::nullopt;
}

int PrintHelp(const CLI::App& app, const std::string& topic) {
    if (topic.empty()) {
        // app.help() would give the help of the subcommand parsed, "help" itself.
        std::cout << app.get_formatter()->make_help(&app, "zuattach", CLI::AppFormatMode::Normal);
        return 0;
    }
    const auto named =
        app.get_subcommands([&](const CLI::App* command) { return command->get_name() == topic; });
    if (named.empty()) {
        return Report(Fail(ExitStatus::Usage, "unknown subcommand '" + Printable(topic) +
                                                  "'\nthe subcommands: " + SubcommandNames(app)));
    }
    std::cout << named.front()->help("zuattach");
    return 0;
}

int Run(int argc, char** argv) {
    const std::set<std::string> allForms = {"tags", "ia", "mime", "json"};
    const std::set<std::string> encodedForms = {"ia", "mime"};

    CLI::App app("Converts and inspects the attachment metadata of e-mail messages.", "zuattach");
    app.set_version_flag("--version", "zuattach " ZUATTACH_TOOL_VERSION);
    app.require_subcommand(1);
    // Paths like /work/list.json are files, also on Windows, not options in the "/opt" style.
    app.allow_windows_style_options(false);
    app.footer(std::string(kForms) + "\n\n" + kJsonForm + "\n\n" + kExitStatuses);

    Input input;
    std::string output = "-";

    auto* tagsToMime = app.add_subcommand(
        "tags-to-mime", "A message text holding a tag block in, the MIME text of its list out.");
    // Its own footer: the one it would take from the tool speaks of --from, which it has not.
    tagsToMime->footer(
        "The input is any text holding a tag block <<ZUBEGIN>> ... <<ZUEND>>, such as a "
        "message text; its form is not detected.");
    std::string rest;
    AddInputFile(*tagsToMime, input.path);
    AddOutput(*tagsToMime, output);
    tagsToMime->add_option("--rest", rest, "write the message text with the block cut out here")
        ->type_name("FILE");

    auto* mimeToTags =
        app.add_subcommand("mime-to-tags", "A MIME list text in, its tag string out.");
    mimeToTags->footer(
        "The input must look like a MIME text (a header field first); convert --from mime "
        "--to tags takes any text as MIME.");
    std::string onto;
    AddInputFile(*mimeToTags, input.path);
    AddOutput(*mimeToTags, output);
    mimeToTags
        ->add_option("--onto", onto,
                     "append the tag string to the text of this file (a message text), as a "
                     "sender does")
        ->type_name("FILE");

    auto* convert = app.add_subcommand("convert", "Any form of a list to any other.");
    std::string to;
    AddInputFile(*convert, input.path);
    AddFrom(*convert, input.from, allForms);
    convert->add_option("--to", to, "form of the output")
        ->type_name("FORM")
        ->required()
        ->check(CLI::IsMember(allForms));
    AddOutput(*convert, output);
    convert->footer(std::string(kForms) + "\n\n" + kJsonForm);

    auto* show = app.add_subcommand("show", "A readable table of the list tags and records.");
    AddInputFile(*show, input.path);
    AddFrom(*show, input.from, allForms);
    AddOutput(*show, output);

    auto* validate =
        app.add_subcommand("validate", "Checks a list as the MIME encoder validates it.");
    validate->footer(
        "Every record needs a non-empty Content-ID and Content-Description, and no two records "
        "share either. Each fault is named with the record's index from 0; the exit status is 3 "
        "when there is one.");
    AddInputFile(*validate, input.path);
    AddFrom(*validate, input.from, allForms);
    AddOutput(*validate, output);
    bool quiet = false;
    validate->add_flag("-q,--quiet", quiet,
                       "no output: the exit status alone says whether the list is valid (0) or "
                       "not (3); an input that cannot be read is still reported");

    auto* format = app.add_subcommand("format", "A body text of an encoded (ia or mime) list.");
    format->footer(
        "tif: the display names in sorted order, joined by commas, each followed by "
        "hash=CONTENTHASH where a record has one (mime), and a change indicator when a record "
        "has CONTENTCHANGED. display: the display names in list order, joined by commas. hash: "
        "the list tag X-ZU-Content-Hash.");
    std::string formatKind;
    format->add_option("KIND", formatKind, "tif, display or hash")
        ->type_name("")
        ->required()
        ->check(CLI::IsMember({"tif", "display", "hash"}));
    AddInputFile(*format, input.path);
    AddFrom(*format, input.from, encodedForms);
    AddOutput(*format, output);

    auto* truncate =
        app.add_subcommand("truncate", "Shortens a MIME list text to a length in bytes.");
    truncate->footer(
        "A text no longer than the limit stays as it is. Otherwise attachments are removed "
        "from the end until the text is shorter than the limit; the output is empty when even "
        "the header does not fit. A length-prefixed text always stays as it is.");
    ZuULong limit = 0;
    truncate->add_option("--limit", limit, "the length the text may have, in bytes")
        ->type_name("N")
        ->required();
    AddInputFile(*truncate, input.path);
    AddFrom(*truncate, input.from, encodedForms);
    AddOutput(*truncate, output);

    auto* merge = app.add_subcommand("merge", "Merges the list OTHER into the list BASE.");
    merge->footer(
        "Records pair by display name. Each paired record of BASE gets its partner's "
        "Content-ID under the tag --link; each record of OTHER without a partner is appended "
        "without Content-ID and with the link tag. The merged list is written.");
    Input other;
    std::string link;
    std::string mergeTo = "json";
    merge->add_option("BASE", input.path, "the list merged into, - for standard input")
        ->type_name("")
        ->required();
    merge->add_option("OTHER", other.path, "the list merged from, - for standard input")
        ->type_name("")
        ->required();
    merge->add_option("--link", link, "name of the tag that links the records")
        ->type_name("NAME")
        ->required();
    AddFrom(*merge, input.from, allForms);
    merge
        ->add_option("--to", mergeTo,
                     "form of the output (default json: appended records have no "
                     "Content-ID, which the other forms need)")
        ->type_name("FORM")
        ->check(CLI::IsMember(allForms));
    AddOutput(*merge, output);

    auto* mimeType =
        app.add_subcommand("mime-type", "The MIME type of a file-name extension, from Mimes.ini.");
    std::string key;
    mimeType->add_option("EXTENSION", key, "the extension, as Mimes.ini spells it")
        ->type_name("")
        ->required();
    AddOutput(*mimeType, output);
    mimeType->footer(MimesIniText());

    auto* extension =
        app.add_subcommand("extension", "The file-name extension of a MIME type, from Mimes.ini.");
    extension->add_option("MIME-TYPE", key, "the MIME type, as Mimes.ini spells it")
        ->type_name("")
        ->required();
    AddOutput(*extension, output);
    extension->footer(MimesIniText());

    auto* scan = app.add_subcommand(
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
    ScanCommand scanCommand;
    scanCommand.workers = DefaultWorkers();
    scan->add_option("PATH", scanCommand.paths,
                     "message files, mboxes, Maildirs, folders with -r; - or none for standard "
                     "input")
        ->type_name("");
    scan->add_flag("--hash", scanCommand.request.hashes,
                   "give each attachment a CONTENTHASH, the SHA-256 of its content");
    scan->add_flag("--nested", scanCommand.request.nested,
                   "list the attachments of enclosed messages (message/rfc822) too, after the "
                   "part that encloses them");
    scan->add_flag("-r,--recursive", scanCommand.recursive,
                   "read every file below a folder that starts like a message");
    bool scanMbox = false;
    bool scanEml = false;
    auto* scanMboxFlag = scan->add_flag(
        "--mbox", scanMbox, "read every file named as an mbox, whatever it starts with");
    scan->add_flag("--eml", scanEml,
                   "read every file named as one message, also one that starts "
                   "with \"From \"")
        ->excludes(scanMboxFlag);
    std::string scanMode;
    auto* scanExtract = scan->add_option("--extract", scanCommand.extract,
                                         "save each attachment's content in this folder")
                            ->type_name("DIR");
    scan->add_option("--mode", scanMode,
                     "permission bits of the files saved, in octal (default 600; folders get "
                     "an x beside each r)")
        ->type_name("MODE")
        ->needs(scanExtract);
    scan->add_option("-j,--jobs", scanCommand.workers,
                     "at most this many workers scanning at once, and no more than messages "
                     "found (default: the hardware threads, here " +
                         std::to_string(DefaultWorkers()) + ")")
        ->type_name("N")
        ->check(CLI::Range(1u, 1024u));
    bool scanJson = false;
    auto* scanJsonFlag = scan->add_flag("--json", scanJson,
                                        "write one JSON object per line and message (JSON Lines)");
    std::string scanTo;
    scan->add_option("--to", scanTo,
                     "write the list of one message in this form, as convert writes it")
        ->type_name("FORM")
        ->check(CLI::IsMember(allForms))
        ->excludes(scanJsonFlag);
    bool scanProgress = false;
    bool scanNoProgress = false;
    auto* scanProgressFlag =
        scan->add_flag("--progress", scanProgress,
                       "show the progress line even when standard error is no terminal");
    scan->add_flag("--no-progress", scanNoProgress, "never show the progress line")
        ->excludes(scanProgressFlag);
    scan->add_flag("-q,--quiet", scanCommand.quiet, "no summary");
    AddOutput(*scan, output);

    auto* help = app.add_subcommand("help", "This help, or the help of a subcommand.");
    std::string topic;
    help->add_option("SUBCOMMAND", topic, "the subcommand")->type_name("");

    if (Status unknown = CheckSubcommand(app, argc, argv)) {
        return Report(unknown);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : static_cast<int>(ExitStatus::Usage);
    }
    if (help->parsed()) {
        return PrintHelp(app, topic);
    }

    UseBinaryStandardStreams();
    Status status;
    if (tagsToMime->parsed()) {
        status = RunTagsToMime(input.path, output, rest);
    } else if (mimeToTags->parsed()) {
        status = RunMimeToTags(input.path, output, onto);
    } else if (convert->parsed()) {
        status = RunConvert(input.ToSource(), *ParseFormName(to), output);
    } else if (show->parsed()) {
        status = RunShow(input.ToSource(), output);
    } else if (validate->parsed()) {
        status = RunValidate(input.ToSource(), output, quiet);
    } else if (format->parsed()) {
        const FormatKind kind = formatKind == "tif"       ? FormatKind::Tif
                                : formatKind == "display" ? FormatKind::Display
                                                          : FormatKind::Hash;
        status = RunFormat(kind, input.ToSource(), output);
    } else if (truncate->parsed()) {
        status = RunTruncate(limit, input.ToSource(), output);
    } else if (merge->parsed()) {
        other.from = input.from;
        status =
            RunMerge(input.ToSource(), other.ToSource(), link, *ParseFormName(mergeTo), output);
    } else if (scan->parsed()) {
        if (scanJson) {
            scanCommand.request.output = ScanOutput::Json;
        } else if (!scanTo.empty()) {
            scanCommand.request.output = ScanOutput::Form;
            scanCommand.request.form = *ParseFormName(scanTo);
        }
        scanCommand.form = scanMbox  ? ForcedForm::Mbox
                           : scanEml ? ForcedForm::Eml
                                     : ForcedForm::None;
        scanCommand.progress = scanProgress     ? ProgressChoice::Shown
                               : scanNoProgress ? ProgressChoice::Hidden
                                                : ProgressChoice::Terminal;
        if (!scanMode.empty() && !ParseFileMode(scanMode, scanCommand.fileMode)) {
            status = Fail(ExitStatus::Usage, "--mode takes octal permission bits up to 777, not '" +
                                                 Printable(scanMode) + "'");
        } else {
            status = RunScan(scanCommand, output);
        }
    } else if (mimeType->parsed()) {
        status = RunLookup(LookupKind::MimeTypeOfExtension, key, output);
    } else {
        status = RunLookup(LookupKind::ExtensionOfMimeType, key, output);
    }
    return Report(status);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("zuattach: out of memory\n", stderr);
        return static_cast<int>(ExitStatus::Failed);
    }
}
