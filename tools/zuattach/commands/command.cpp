/*
 * Supplies the option builders, form-name sets and help texts that the command families share, so
 * an option reads and is checked the same way wherever it appears. Each builder binds the caller's
 * string by reference and the parse writes into it later, so that string must outlive the parse.
 */
#include "commands/command.h"

namespace zuattach::cli {

const char kFormsHelp[] =
    "Forms of a list: tags (a text with a tag block <<ZUBEGIN>> ... <<ZUEND>>), ia (the "
    "length-prefixed block 001...), mime (a MIME message), json (the tool's JSON form). "
    "Without --from the form is detected; when the input could be more than one, the tool "
    "stops and asks for --from.";

const char kJsonFormHelp[] =
    "JSON form (version 2): {\"version\": 2, \"tags\": {NAME: VALUE, ...}, \"records\": "
    "[{NAME: VALUE, ...}, ...]}. A name or value that is valid UTF-8 without a NUL is a JSON "
    "string; other bytes are {\"base64\": \"...\"}. Tags with a name that is not UTF-8 are an "
    "array of [NAME, VALUE] pairs instead of an object. \"file\", \"message\" and "
    "\"defects\" (written by scan) are ignored. Without \"version\", the form of version 1.0 is "
    "read: \"%\" as %25 and each byte that is not UTF-8 as %HH.";

const char kExitStatusHelp[] =
    "Exit status: 0 success, 1 memory ran out, the library failed otherwise or a lookup "
    "found nothing, 2 "
    "usage error (also two outputs that are one file), 3 bad input (it cannot be read in its form, "
    "or the list cannot be written "
    "in the form asked for), 4 I/O error (a file cannot be read or written).";

// The option is not required: when it is left out, path keeps the value the caller gave it, which
// is how "-" becomes the default.
void AddInputFile(CLI::App& command, std::string& path, const char* name) {
    command.add_option(name, path, "input file, - or none for standard input")->type_name("");
}

// Left out, from stays as the caller set it; an empty string there leads to detection.
void AddFrom(CLI::App& command, std::string& from, const std::set<std::string>& forms) {
    command.add_option("--from", from, "form of the input (detected when not given)")
        ->type_name("FORM")
        ->check(CLI::IsMember(forms));
}

CLI::Option* AddOutput(CLI::App& command, std::string& path) {
    return command
        .add_option("-o,--output", path,
                    "output file (default: standard output): a file is replaced whole "
                    "through a temporary file beside it, keeping its mode; a device or FIFO "
                    "is written in place")
        ->type_name("FILE");
}

// The set is built on the first call, so it does not depend on the initialization order of other
// globals.
const std::set<std::string>& AllFormNames() {
    static const std::set<std::string> names = {"tags", "ia", "mime", "json"};
    return names;
}

// ChooseFormOf takes a given form without comparing it with the accepted ones, so checking --from
// against this set is what keeps tags and json out of format and truncate.
const std::set<std::string>& EncodedFormNames() {
    static const std::set<std::string> names = {"ia", "mime"};
    return names;
}

}  // namespace zuattach::cli
