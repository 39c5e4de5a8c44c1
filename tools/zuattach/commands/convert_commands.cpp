/*
 * Registers the three conversion commands and runs them. Each run opens its outputs first, reads
 * the input into a CZuAttachmentInfoList, encodes that list in the target form and writes last, so
 * a failure on the way returns before Write is called. A Status that tests true holds a failure
 * and is passed straight up. The registered callbacks read the option strings when they run, after
 * the parse has filled them.
 */
#include "commands/convert_commands.h"

#include <zuattach/text.h>

#include <memory>
#include <string_view>
#include <vector>

#include "forms/list_codec.h"
#include "forms/list_faults.h"
#include "os/input_file.h"
#include "os/output_file.h"

namespace zuattach::cli {

void AddConvertCommands(CLI::App& app, Commands& commands) {
    // An empty from, rest or onto means the option was not given, while "-" in a path stands for a
    // standard stream.
    struct Options {
        std::string input = "-";
        std::string from;
        std::string to;
        std::string output = "-";
        std::string rest;
        std::string onto;
    };
    // The options hold references to these strings and the callbacks run after this function has
    // returned, so each callback keeps a copy of the shared pointer. The three commands bind the
    // same fields, input and output among them.
    const auto options = std::make_shared<Options>();

    CLI::App* tagsToMime = app.add_subcommand(
        "tags-to-mime", "A message text holding a tag block in, the MIME text of its list out.");
    // Its own footer: the one it would take from the tool speaks of --from, which it has not.
    tagsToMime->footer(
        "The input is any text holding a tag block <<ZUBEGIN>> ... <<ZUEND>>, such as a "
        "message text; its form is not detected.");
    AddInputFile(*tagsToMime, options->input);
    AddOutput(*tagsToMime, options->output);
    tagsToMime
        ->add_option("--rest", options->rest, "write the message text with the block cut out here")
        ->type_name("FILE");
    commands.push_back({tagsToMime, [options] {
                            return RunTagsToMime(options->input, options->output, options->rest);
                        }});

    CLI::App* mimeToTags =
        app.add_subcommand("mime-to-tags", "A MIME list text in, its tag string out.");
    mimeToTags->footer(
        "The input must look like a MIME text (a header field first); convert --from mime "
        "--to tags takes any text as MIME.");
    AddInputFile(*mimeToTags, options->input);
    AddOutput(*mimeToTags, options->output);
    mimeToTags
        ->add_option("--onto", options->onto,
                     "append the tag string to the text of this file (a message text), as a "
                     "sender does")
        ->type_name("FILE");
    commands.push_back({mimeToTags, [options] {
                            return RunMimeToTags(options->input, options->output, options->onto);
                        }});

    CLI::App* convert = app.add_subcommand("convert", "Any form of a list to any other.");
    AddInputFile(*convert, options->input);
    AddFrom(*convert, options->from, AllFormNames());
    // Being required and checked against the known names is what lets the callback below
    // dereference the result of ParseFormName; a name added to the set must also be known there.
    convert->add_option("--to", options->to, "form of the output")
        ->type_name("FORM")
        ->required()
        ->check(CLI::IsMember(AllFormNames()));
    AddOutput(*convert, options->output);
    convert->footer(std::string(kFormsHelp) + "\n\n" + kJsonFormHelp);
    commands.push_back({convert, [options] {
                            return RunConvert(SourceOf(options->input, options->from),
                                              *ParseFormName(options->to), options->output);
                        }});
}

Status RunTagsToMime(const std::string& input, const std::string& output, const std::string& rest) {
    // Two texts sent to one stream would run together with nothing to tell them apart. An empty
    // rest passes, since then there is just one output.
    if (output == "-" && rest == "-") {
        return Fail(ExitStatus::kUsage,
                    "--rest and the output cannot both be standard output; give -o FILE");
    }
    // The order set here, output and then rest, is the order in which the contents must be passed
    // to Write.
    std::vector<std::string> paths = {output};
    if (!rest.empty()) {
        paths.push_back(rest);
    }
    // Opening before the input is read makes an unusable output path fail before any decoding is
    // done.
    OutputFiles outputs;
    if (Status failure = outputs.Open(paths)) {
        return failure;
    }
    // The library's TagsToMime reports no size and cuts the block even when it fails, so the
    // tool reads the block from a copy and encodes the list with the sizes the encoder reports.
    CZuAttachmentInfoList list;
    std::string restText;
    std::string mime;
    {
        // The input goes before the MIME text is made.
        std::string text;
        if (Status failure = ReadInput(input, text)) {
            return failure;
        }
        // The text without its block is asked for even when --rest is absent; it is then simply
        // not written.
        if (Status failure = ReadList(Form::kTags, text, list, &restText)) {
            return failure;
        }
    }
    if (Status failure = WriteList(Form::kMime, list, mime)) {
        return failure;
    }
    // These are views, not copies: mime and restText must stay alive and unchanged until Write
    // returns. A second entry is added under the same condition as the second path, so both lists
    // have equal length.
    std::vector<std::string_view> contents = {mime};
    if (!rest.empty()) {
        contents.push_back(restText);
    }
    return outputs.Write(contents);
}

Status RunMimeToTags(const std::string& input, const std::string& output, const std::string& onto) {
    // Both would draw on the same stream, and the first read would leave nothing for the second.
    if (input == "-" && onto == "-") {
        return Fail(ExitStatus::kUsage, "the input and --onto cannot both be standard input");
    }
    OutputFiles outputs;
    if (Status failure = outputs.Open({output})) {
        return failure;
    }
    std::string message;
    CZuAttachmentInfoList list;
    {
        // The input goes once the list is read: MimeToTags would decode it again and append the
        // tag string of that list, which is what CreateTagStringFromList does with this one.
        std::string text;
        if (Status failure = ReadInput(input, text)) {
            return failure;
        }
        // Reading the message before the list is decoded reports an unreadable --onto file ahead
        // of faults in the list.
        if (!onto.empty()) {
            if (Status failure = ReadInput(onto, message)) {
                return failure;
            }
        }
        // A text of another form would read as a MIME text without fields.
        Form form = Form::kMime;
        // The Source carries no form, so detection runs with MIME as the sole accepted form. This
        // makes the command stricter than convert --from mime, where the given form skips
        // detection.
        if (Status failure = ChooseFormOf(text, Source{input, std::nullopt}, {Form::kMime}, form)) {
            return failure;
        }
        if (Status failure = ReadList(form, text, list)) {
            return failure;
        }
    }
    // The comparison is with S_OK itself, so a success code other than S_OK also ends the command
    // here.
    const TextResult tags = CreateTagStringFromList(list);
    if (tags.result != S_OK) {
        const std::string what = ExplainListFailure(ListOperation::kTagString, list, tags.result);
        return LibraryFail(ExitStatus::kBadInput, tags.result,
                           what.empty() ? "cannot make the tag string" : what);
    }
    // The list is passed along with its tag string so the two can be compared; a mismatch stops
    // the command before output is written.
    if (Status failure = CheckTagStringReadsBack(list, tags.text)) {
        return failure;
    }
    // With a message "Hi" and a tag string T the output is "HiT", with no separator or final line
    // feed; without onto it is T and a line feed. The joined string is a temporary that lives
    // until this full expression ends, which covers the call to Write.
    return outputs.Write({onto.empty() ? tags.text + "\n" : message + tags.text});
}

// The list is decoded and encoded again even when both forms are the same, so the output is a
// fresh encoding and not a copy of the input bytes.
Status RunConvert(const Source& input, Form to, const std::string& output) {
    OutputFiles outputs;
    if (Status failure = outputs.Open({output})) {
        return failure;
    }
    CZuAttachmentInfoList list;
    std::string text;
    if (Status failure = LoadList(input, list)) {
        return failure;
    }
    if (Status failure = WriteList(to, list, text)) {
        return failure;
    }
    return outputs.Write({text});
}

}  // namespace zuattach::cli
