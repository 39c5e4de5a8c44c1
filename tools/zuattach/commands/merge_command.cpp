/*
 * Merges one attachment list into another and writes the result in a chosen form. AddMergeCommand
 * declares the options, and its callback turns the strings into Sources and a Form for RunMerge.
 * RunMerge opens the output, loads BASE and then OTHER, lets the library merge OTHER into BASE in
 * place, and encodes BASE. When the library refuses, ExplainMergeFailure searches both lists for a
 * record that lacks a needed field.
 */
#include "commands/merge_command.h"

#include <memory>

#include "forms/list_codec.h"
#include "os/output_file.h"

namespace zuattach::cli {
namespace {

// Turns the bare result code of a failed merge into a cause, by looking for the first record with
// a missing field. OTHER is checked for both fields, BASE for the display name alone. Indexes
// count from 0: if record 0 of OTHER is complete and record 1 lacks its Content-ID, the text is
// "attachment 1 of OTHER has no Content-ID". With nothing found, a general text is returned.
std::string ExplainMergeFailure(CZuAttachmentInfoList& base, CZuAttachmentInfoList& other) {
    ZuULong count = 0;
    other.GetNumAttachmentItems(&count);
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        const char* value = nullptr;
        other.GetAttachment(i, &record);
        if (record->GetDisplayName(&value) != S_OK) {
            return "attachment " + std::to_string(i) + " of OTHER has no Content-Description";
        }
        if (record->GetAttachmentID(&value) != S_OK) {
            return "attachment " + std::to_string(i) + " of OTHER has no Content-ID";
        }
    }
    const std::string where = FirstWithoutDisplayName(base);
    if (!where.empty()) {
        return where + " of BASE has no Content-Description";
    }
    return "the merge failed";
}

}  // namespace

void AddMergeCommand(CLI::App& app, Commands& commands) {
    struct Options {
        std::string base;
        std::string other;
        std::string from;
        std::string link;
        std::string to = "json";
        std::string output = "-";
    };
    const auto options = std::make_shared<Options>();

    CLI::App* merge = app.add_subcommand("merge", "Merges the list OTHER into the list BASE.");
    merge->footer(
        "Records pair by display name. Each paired record of BASE gets its partner's "
        "Content-ID under the tag --link; each record of OTHER without a partner is appended "
        "without Content-ID and with the link tag. The merged list is written.");
    merge->add_option("BASE", options->base, "the list merged into, - for standard input")
        ->type_name("")
        ->required();
    merge->add_option("OTHER", options->other, "the list merged from, - for standard input")
        ->type_name("")
        ->required();
    merge->add_option("--link", options->link, "name of the tag that links the records")
        ->type_name("NAME")
        ->required();
    // One --from serves both inputs. Without it, the form of each is detected on its own, so BASE
    // and OTHER may differ.
    AddFrom(*merge, options->from, AllFormNames());
    merge
        ->add_option("--to", options->to,
                     "form of the output (default json: appended records have no "
                     "Content-ID, which the other forms need)")
        ->type_name("FORM")
        ->check(CLI::IsMember(AllFormNames()));
    AddOutput(*merge, options->output);
    commands.push_back({merge, [options] {
                            // The result of ParseFormName is dereferenced untested: --to is either
                            // the default json or a name that the IsMember check has let through.
                            return RunMerge(SourceOf(options->base, options->from),
                                            SourceOf(options->other, options->from), options->link,
                                            *ParseFormName(options->to), options->output);
                        }});
}

Status RunMerge(const Source& base, const Source& other, const std::string& link, Form to,
                const std::string& output) {
    // Standard input can be read to its end just once, so the second list would find nothing left.
    if (base.path == "-" && other.path == "-") {
        return Fail(ExitStatus::kUsage, "BASE and OTHER cannot both be standard input");
    }
    OutputFiles outputs;
    if (Status failure = outputs.Open({output})) {
        return failure;
    }
    CZuAttachmentInfoList baseList;
    CZuAttachmentInfoList otherList;
    // Labelled wraps the result before it is tested, so it has to pass a success through
    // unchanged.
    if (Status failure = Labelled("BASE", base, LoadList(base, baseList))) {
        return failure;
    }
    if (Status failure = Labelled("OTHER", other, LoadList(other, otherList))) {
        return failure;
    }
    // The merge changes baseList itself, which is why that list is the one encoded below.
    const ZuLong result = baseList.Merge(&otherList, link.c_str());
    if (result != S_OK) {
        return LibraryFail(ExitStatus::kBadInput, result, ExplainMergeFailure(baseList, otherList));
    }
    std::string text;
    // This can fail even after a good merge: appended records have no Content-ID, and forms other
    // than json need one.
    if (Status failure = WriteList(to, baseList, text)) {
        return failure;
    }
    return outputs.Write({text});
}

}  // namespace zuattach::cli
