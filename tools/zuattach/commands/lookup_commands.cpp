/*
 * Two subcommands share one lookup in Mimes.ini: mime-type goes from extension to MIME type,
 * extension goes the other way. AddLookupCommands binds both to one set of options and adds a
 * callback for each, and RunLookup does the work once the command line is parsed. It opens the
 * output, asks the library for the value and writes it as one line. The path of Mimes.ini comes
 * from the library itself, for the help text as well as for the message of a lookup that finds
 * nothing.
 */
#include "commands/lookup_commands.h"

#include <zuattach/text.h>
#include <zuattach/zuattach_c.h>

#include <memory>

#include "base/byte_escape.h"
#include "os/output_file.h"

namespace zuattach::cli {
namespace {

// Where the library that the tool runs with reads its table, as the library tells it; empty
// when it cannot name the file.
std::string LibraryMimesIni() {
    char* path = nullptr;
    std::size_t length = 0;
    if (zu_mimes_ini_path(&path, &length, nullptr) != ZU_S_OK) {
        return std::string();
    }
    // Copied by length while the buffer still exists; zu_free then gives it back, as the library
    // allocated it.
    std::string text(path, length);
    zu_free(path);
    return text;
}

std::string MimesIniText() {
    const std::string path = LibraryMimesIni();
    return "The library looks the value up in the file Mimes.ini in the folder of its own file, "
           "which users may edit" +
           (path.empty() ? std::string(".") : "; here that is " + path + ".");
}

// That path for messages, or "the Mimes.ini in the folder of the library's file".
std::string DescribeMimesIni() {
    const std::string path = LibraryMimesIni();
    return path.empty() ? std::string("the Mimes.ini in the folder of the library's file") : path;
}

}  // namespace

void AddLookupCommands(CLI::App& app, Commands& commands) {
    struct Options {
        std::string key;
        std::string output = "-";
    };
    // The parser stores values into this struct after this function has returned, so the callbacks
    // share ownership of it. Both subcommands can use the same fields, as each callback passes its
    // own LookupKind.
    const auto options = std::make_shared<Options>();

    CLI::App* mimeType =
        app.add_subcommand("mime-type", "The MIME type of a file-name extension, from Mimes.ini.");
    mimeType->add_option("EXTENSION", options->key, "the extension, as Mimes.ini spells it")
        ->type_name("")
        ->required();
    AddOutput(*mimeType, options->output);
    mimeType->footer(MimesIniText());
    commands.push_back({mimeType, [options] {
                            return RunLookup(LookupKind::kMimeTypeOfExtension, options->key,
                                             options->output);
                        }});

    CLI::App* extension =
        app.add_subcommand("extension", "The file-name extension of a MIME type, from Mimes.ini.");
    extension->add_option("MIME-TYPE", options->key, "the MIME type, as Mimes.ini spells it")
        ->type_name("")
        ->required();
    AddOutput(*extension, options->output);
    extension->footer(MimesIniText());
    commands.push_back({extension, [options] {
                            return RunLookup(LookupKind::kExtensionOfMimeType, options->key,
                                             options->output);
                        }});
}

Status RunLookup(LookupKind kind, const std::string& key, const std::string& output) {
    OutputFiles outputs;
    // A Status converts to true when it holds a failure. Opening comes before the lookup, so an
    // output that cannot be opened is reported first.
    if (Status failure = outputs.Open({output})) {
        return failure;
    }
    const bool ofExtension = kind == LookupKind::kMimeTypeOfExtension;
    // Kind 2 reads the section ExtensionToMIME, kind 1 MIMEToExtension.
    const ZuULong libraryKind = ofExtension ? 2 : 1;
    CZuEncoderMIME encoder;
    const TextResult value = QueryMIMEInfo(encoder, libraryKind, key);
    const ZuLong result = value.result;
    // E_FAIL alone does not tell a missing entry from a missing file, so the message names both.
    // The key comes from the command line and goes through Printable before it is shown.
    if (result == E_FAIL) {
        const std::string what = std::string(ofExtension ? "no MIME type for the extension '"
                                                         : "no extension for the MIME type '") +
                                 Printable(key) + "' in " + DescribeMimesIni() +
                                 ", or that file is missing";
        return LibraryFail(ExitStatus::kFailed, result, what);
    }
    if (result != S_OK) {
        return LibraryFail(ExitStatus::kFailed, result, "the lookup failed");
    }
    return outputs.Write({value.text + "\n"});
}

}  // namespace zuattach::cli
