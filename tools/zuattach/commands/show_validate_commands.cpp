/*
 * Shows an attachment list as a table, or checks it against the rules of the MIME encoder. Both
 * commands read their input with LoadList after opening the output, and share one Options struct
 * that the callbacks keep alive. RunShow converts the list to a model and formats that.
 * RunValidate takes its verdict from the encoder and turns to FindListFaults only for the text of
 * a failure.
 */
#include "commands/show_validate_commands.h"

#include <memory>
#include <vector>

#include "forms/list_codec.h"
#include "forms/list_faults.h"
#include "forms/list_model.h"
#include "forms/show_table.h"
#include "os/output_file.h"

namespace zuattach::cli {
namespace {

// validate names at most this many faults; a list may have a fault in every record.
constexpr std::size_t kFaultsShown = 50;

}  // namespace

void AddShowValidateCommands(CLI::App& app, Commands& commands) {
    struct Options {
        std::string input = "-";
        std::string from;
        std::string output = "-";
        bool quiet = false;
    };
    // Shared with both callbacks, because the parser fills the fields after this function has
    // returned. Only validate binds quiet.
    const auto options = std::make_shared<Options>();

    CLI::App* show = app.add_subcommand("show", "A readable table of the list tags and records.");
    AddInputFile(*show, options->input);
    AddFrom(*show, options->from, AllFormNames());
    AddOutput(*show, options->output);
    commands.push_back(
        {show,
         [options] { return RunShow(SourceOf(options->input, options->from), options->output); }});

    CLI::App* validate =
        app.add_subcommand("validate", "Checks a list as the MIME encoder validates it.");
    validate->footer(
        "Every record needs a non-empty Content-ID and Content-Description, and no two records "
        "share either. Each fault is named with the record's index from 0; the exit status is 3 "
        "when there is one.");
    AddInputFile(*validate, options->input);
    AddFrom(*validate, options->from, AllFormNames());
    AddOutput(*validate, options->output);
    validate->add_flag("-q,--quiet", options->quiet,
                       "no output: the exit status alone says whether the list is valid (0) or "
                       "not (3); an input that cannot be read is still reported");
    commands.push_back({validate, [options] {
                            return RunValidate(SourceOf(options->input, options->from),
                                               options->output, options->quiet);
                        }});
}

Status RunShow(const Source& input, const std::string& output) {
    OutputFiles outputs;
    // Opened before the input is read, so an output that cannot be opened is reported without
    // waiting for standard input.
    if (Status failure = outputs.Open({output})) {
        return failure;
    }
    CZuAttachmentInfoList list;
    if (Status failure = LoadList(input, list)) {
        return failure;
    }
    ListModel model;
    // The table is made from the model, not from the library's list, so the conversion has to come
    // first.
    ListToModel(list, model);
    return outputs.Write({FormatTable(model)});
}

Status RunValidate(const Source& input, const std::string& output, bool quiet) {
    // Quiet, nothing is written: not even an empty output file is made.
    OutputFiles outputs;
    if (!quiet) {
        if (Status failure = outputs.Open({output})) {
            return failure;
        }
    }
    CZuAttachmentInfoList list;
    // An unreadable input returns its own failure with its message, also when quiet.
    if (Status failure = LoadList(input, list)) {
        return failure;
    }
    CZuEncoderMIME encoder;
    const ZuLong result = encoder.ValidateAttachmentList(&list);
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    // Tested before the quiet branch: running out of memory says nothing about the list, so it
    // must not be reported as an invalid one.
    if (result == E_OUTOFMEMORY) {
        return OutOfMemory(result);
    }
    if (quiet) {
        // The empty message keeps quiet mode silent, while kBadInput still sets the exit status
        // for an invalid list.
        return result == S_OK ? Status() : Fail(ExitStatus::kBadInput, std::string());
    }
    if (result == S_OK) {
        return outputs.Write(
            {"valid: " + std::to_string(count) + " attachment" + (count == 1 ? "" : "s") + "\n"});
    }
    // The encoder gives a single result code for the whole list; this second pass finds the
    // individual faults to name. It does not change the verdict: if it finds none, the list still
    // fails, with the encoder's own code.
    const std::vector<ListFault> faults = FindListFaults(ListOperation::kValidation, list);
    if (faults.empty()) {
        return LibraryFail(ExitStatus::kBadInput, result, "the list fails validation");
    }
    // One line per fault; main prefixes each line with the tool's name.
    std::string message;
    // The newline goes before each fault but the first, so the message does not end in an empty
    // line. With 60 faults, 50 lines are followed by "and 10 more faults".
    for (std::size_t i = 0; i < faults.size() && i < kFaultsShown; ++i) {
        if (i > 0) {
            message += '\n';
        }
        message += ResultText(faults[i].code) + ": " + faults[i].message;
    }
    if (faults.size() > kFaultsShown) {
        message += "\nand " + std::to_string(faults.size() - kFaultsShown) + " more faults";
    }
    // The faults travel in the failure's message and are not written through outputs.
    return Fail(ExitStatus::kBadInput, message);
}

}  // namespace zuattach::cli
