/*
 * Registers format and truncate and runs them on a list in its ia or mime form. Both open the
 * output, load the input through LoadEncodedText and then hand the encoded text, not the decoded
 * list, to a library function together with the encoder from EncodedText. The decoded list serves
 * to reject malformed input early and to name a record in an error message. Library failures go
 * through EncodedText::Failed, which gets the code and the wording for the step.
 */
#include "commands/encoded_commands.h"

#include <zuattach/text.h>

#include <memory>

#include "os/output_file.h"

namespace zuattach::cli {

void AddEncodedCommands(CLI::App& app, Commands& commands) {
    struct Options {
        std::string input = "-";
        std::string from;
        std::string output = "-";
        std::string kind;
        ZuULong limit = 0;
    };
    // Shared with the callbacks, which run after this function has returned; the options write
    // into its fields during the parse.
    const auto options = std::make_shared<Options>();

    CLI::App* format = app.add_subcommand("format", "A body text of an encoded (ia or mime) list.");
    format->footer(
        "tif: the display names in sorted order, joined by commas, each followed by "
        "hash=CONTENTHASH where a record has one (mime), and a change indicator when a record "
        "has CONTENTCHANGED. display: the display names in list order, joined by commas. hash: "
        "the list tag X-ZU-Content-Hash.");
    format->add_option("KIND", options->kind, "tif, display or hash")
        ->type_name("")
        ->required()
        ->check(CLI::IsMember({"tif", "display", "hash"}));
    AddInputFile(*format, options->input);
    AddFrom(*format, options->from, EncodedFormNames());
    AddOutput(*format, options->output);
    commands.push_back(
        {format, [options] {
             // The check on KIND admits three words, so whatever is neither tif nor display is
             // hash. A fourth word added to the check without a branch here would run as hash.
             const FormatKind kind = options->kind == "tif"       ? FormatKind::kTif
                                     : options->kind == "display" ? FormatKind::kDisplay
                                                                  : FormatKind::kHash;
             return RunFormat(kind, SourceOf(options->input, options->from), options->output);
         }});

    CLI::App* truncate =
        app.add_subcommand("truncate", "Shortens a MIME list text to a length in bytes.");
    // For example, with a limit of 500 a text of 500 bytes stays whole, while one of 501 bytes is
    // cut to 499 or fewer.
    truncate->footer(
        "A text no longer than the limit stays as it is. Otherwise attachments are removed "
        "from the end until the text is shorter than the limit; the output is empty when even "
        "the header does not fit. A length-prefixed text always stays as it is.");
    truncate->add_option("--limit", options->limit, "the length the text may have, in bytes")
        ->type_name("N")
        ->required();
    AddInputFile(*truncate, options->input);
    AddFrom(*truncate, options->from, EncodedFormNames());
    AddOutput(*truncate, options->output);
    commands.push_back({truncate, [options] {
                            return RunTruncate(options->limit,
                                               SourceOf(options->input, options->from),
                                               options->output);
                        }});
}

Status RunFormat(FormatKind kind, const Source& input, const std::string& output) {
    OutputFiles outputs;
    if (Status failure = outputs.Open({output})) {
        return failure;
    }
    // Reading the list first gives the messages of the readers, and the records to name.
    EncodedText encoded;
    if (Status failure = LoadEncodedText(input, encoded)) {
        return failure;
    }
    TextResult formatted;
    // Each kind assigns formatted; a new enumerator without a case would leave it
    // default-constructed and its result would be tested below all the same.
    switch (kind) {
        case FormatKind::kTif:
            formatted = FormatForTIF(encoded.Encoder(), encoded.text);
            break;
        case FormatKind::kDisplay:
            formatted = FormatForDisplay(encoded.Encoder(), encoded.text);
            break;
        case FormatKind::kHash:
            formatted = FormatFormattedText(encoded.Encoder(), encoded.text);
            break;
    }
    const ZuLong result = formatted.result;
    // Only failure codes enter this branch; success codes other than S_OK go on to the output.
    if (ZU_FAILED(result)) {
        std::string what = "cannot format the list";
        // The same code from the other two kinds says nothing about the hash tag, so they keep the
        // general wording.
        if (kind == FormatKind::kHash && result == TYPE_E_UNSUPFORMAT) {
            what = "the list has no X-ZU-Content-Hash tag";
        } else if (result == TYPE_E_ELEMENTNOTFOUND) {
            // The failing call gives a code but no position, so the decoded list is searched for
            // the record. If the second of three records has no name, the message reads
            // "attachment 1 has no Content-Description", counting from zero. If the search finds
            // none, the wording falls back to "an attachment".
            const std::string where = FirstWithoutDisplayName(encoded.list);
            what = (where.empty() ? std::string("an attachment") : where) +
                   " has no Content-Description";
        }
        return encoded.Failed(result, what, "while formatting the MIME text");
    }
    // The line feed is added to an empty result too, so the output then holds that one byte.
    return outputs.Write({formatted.text + "\n"});
}

Status RunTruncate(ZuULong limit, const Source& input, const std::string& output) {
    OutputFiles outputs;
    if (Status failure = outputs.Open({output})) {
        return failure;
    }
    EncodedText encoded;
    // Decoding comes first so that input which cannot be read as a list fails with the reader's
    // message, before any shortening is tried.
    if (Status failure = LoadEncodedText(input, encoded)) {
        return failure;
    }
    const TextResult truncated = TruncateAttachmentListText(encoded.Encoder(), limit, encoded.text);
    // The size passed is the text's own length, so the MIME encoder's E_FAIL for a shortened
    // text longer than the buffer cannot arise: E_FAIL is its MIME steps failing.
    if (ZU_FAILED(truncated.result)) {
        return encoded.Failed(truncated.result, "cannot truncate the list text",
                              "while truncating the MIME text");
    }
    // No line feed is added, unlike in RunFormat: the output is the list text itself, and an extra
    // byte would count against the limit. An empty result gives an empty output.
    return outputs.Write({truncated.text});
}

}  // namespace zuattach::cli
