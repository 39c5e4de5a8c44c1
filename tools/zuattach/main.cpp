// zuattach: the attachments of real mail and the attachment metadata formats of the ZuAttach
// library on the command line. main builds the app from the commands and runs the one named.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <new>
#include <string>

#include "base/byte_escape.h"
#include "commands/command.h"
#include "commands/convert_commands.h"
#include "commands/encoded_commands.h"
#include "commands/lookup_commands.h"
#include "commands/merge_command.h"
#include "commands/scan_command.h"
#include "commands/show_validate_commands.h"
#include "os/platform.h"

namespace {

using namespace zuattach::cli;

// Turns the outcome of a command into the exit code and prints its message. An empty optional is
// success and gives 0; otherwise the code is the enum's value, whether or not there is text to
// print.
int Report(const Status& status) {
    if (!status) {
        return 0;
    }
    if (status->message.empty()) {
        return static_cast<int>(status->status);  // quiet: the status says it all
    }
    // Every line of a message is one fault.
    std::string::size_type start = 0;
    // Splits at line feeds and gives each line its own "zuattach: " prefix: "a\nb" prints two
    // lines. A message "a\n" also prints two, the second empty, since `start` may equal the size,
    // where substr is still allowed. The loop is left through the break at the last line.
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
    // The filter that accepts everything is needed: called without one, get_subcommands lists just
    // the subcommands that were parsed, and this runs before parsing too.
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
            return Fail(ExitStatus::kUsage, "unknown subcommand '" + Printable(word) +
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
        return Report(Fail(ExitStatus::kUsage, "unknown subcommand '" + Printable(topic) +
                                                   "'\nthe subcommands: " + SubcommandNames(app)));
    }
    std::cout << named.front()->help("zuattach");
    return 0;
}

int Run(int argc, char** argv) {
    CLI::App app(
        "Lists and extracts the attachments of e-mail messages, and converts and "
        "inspects their attachment metadata.",
        "zuattach");
    app.set_version_flag("--version", "zuattach " ZUATTACH_TOOL_VERSION);
    app.require_subcommand(1);
    // Paths like /work/list.json are files, also on Windows, not options in the "/opt" style.
    app.allow_windows_style_options(false);
    app.footer(std::string(kFormsHelp) + "\n\n" + kJsonFormHelp + "\n\n" + kExitStatusHelp);

    // In the order of the help: the scan of real mail first, then the metadata forms.
    Commands commands;
    AddScanCommand(app, commands);
    AddConvertCommands(app, commands);
    AddShowValidateCommands(app, commands);
    AddEncodedCommands(app, commands);
    AddMergeCommand(app, commands);
    AddLookupCommands(app, commands);

    CLI::App* help = app.add_subcommand("help", "This help, or the help of a subcommand.");
    std::string topic;
    help->add_option("SUBCOMMAND", topic, "the subcommand")->type_name("");

    if (Status unknown = CheckSubcommand(app, argc, argv)) {
        return Report(unknown);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : static_cast<int>(ExitStatus::kUsage);
    }
    if (help->parsed()) {
        return PrintHelp(app, topic);
    }

    OccupyClosedStandardStreams();
    UseBinaryStandardStreams();
    for (const Command& command : commands) {
        if (command.app->parsed()) {
            return Report(command.run());
        }
    }
    return 0;  // require_subcommand(1) leaves no other way
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("zuattach: out of memory\n", stderr);
        return static_cast<int>(ExitStatus::kFailed);
    }
}
