#include "commands.h"

#include <zuattach/text.h>

#include <vector>

#include "byte_escape.h"
#include "encoders/encoder_ia_without_lookup.h"
#include "list_codec.h"
#include "list_faults.h"
#include "list_model.h"
#include "mimes_ini_location.h"
#include "output_file.h"
#include "show_table.h"
#include "tool_io.h"

namespace zuattach::cli {
namespace {

// validate names at most this many faults; a list may have a fault in every record.
constexpr std::size_t kFaultsShown = 50;

const std::vector<Form> kEncodedForms = {Form::Ia, Form::Mime};

Status Choose(const std::string& text, const Source& source, const std::vector<Form>& accepted,
              Form& form) {
    if (source.from) {
        form = *source.from;
        return std::nullopt;
    }
    std::string problem;
    if (!ChooseForm(text, accepted, form, problem)) {
        return Fail(ExitStatus::BadInput, problem);
    }
    return std::nullopt;
}

// Reads the input, settles its form among `accepted` and reads the list it holds.
Status LoadText(const Source& source, const std::vector<Form>& accepted, std::string& text,
                Form& form, CZuAttachmentInfoList& list) {
    if (Status failure = ReadInput(source.path, text)) {
        return failure;
    }
    if (Status failure = Choose(text, source, accepted, form)) {
        return failure;
    }
    return ReadList(form, text, list);
}

Status LoadList(const Source& source, CZuAttachmentInfoList& list) {
    std::string text;
    Form form = Form::Json;
    return LoadText(source, AllForms(), text, form, list);
}

// An encoded list text (ia or mime) as format and truncate read it: the text, its form, the
// list it holds and the encoder of that form.
struct EncodedText {
    std::string text;
    Form form = Form::Mime;
    CZuAttachmentInfoList list;
    detail::EncoderIAWithoutLookup ia;
    CZuEncoderMIME mime;

    CZuAttachmentEncoder& Encoder() {
        return form == Form::Ia ? static_cast<CZuAttachmentEncoder&>(ia) : mime;
    }

    // A failure of an operation on the text; the MIME encoder's E_FAIL is its MIME steps
    // failing, which `step` names.
    Failure Failed(ZuLong result, const std::string& what, const char* step) const {
        return form == Form::Mime ? MimeStepsFail(ExitStatus::BadInput, result, what, step)
                                  : LibraryFail(ExitStatus::BadInput, result, what);
    }
};

Status LoadEncodedText(const Source& source, EncodedText& encoded) {
    return LoadText(source, kEncodedForms, encoded.text, encoded.form, encoded.list);
}

// The message names which input failed when a command reads two.
Status Labelled(const char* label, const Source& source, Status failure) {
    if (failure) {
        failure->message =
            std::string(label) + " " + InputName(source.path) + ": " + failure->message;
    }
    return failure;
}

// The first attachment of `list` without a display name, as "attachment N"; empty if none.
std::string FirstWithoutDisplayName(CZuAttachmentInfoList& list) {
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        const char* name = nullptr;
        list.GetAttachment(i, &record);
        if (record->GetDisplayName(&name) != S_OK) {
            return "attachment " + std::to_string(i);
        }
    }
    return std::string();
}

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

Status RunTagsToMime(const std::string& input, const std::string& output, const std::string& rest) {
    if (output == "-" && rest == "-") {
        return Fail(ExitStatus::Usage,
                    "--rest and the output cannot both be standard output; give -o FILE");
    }
    std::vector<std::string> paths = {output};
    if (!rest.empty()) {
        paths.push_back(rest);
    }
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
        if (Status failure = ReadList(Form::Tags, text, list, &restText)) {
            return failure;
        }
    }
    if (Status failure = WriteList(Form::Mime, list, mime)) {
        return failure;
    }
    std::vector<std::string_view> contents = {mime};
    if (!rest.empty()) {
        contents.push_back(restText);
    }
    return outputs.Write(contents);
}

Status RunMimeToTags(const std::string& input, const std::string& output, const std::string& onto) {
    if (input == "-" && onto == "-") {
        return Fail(ExitStatus::Usage, "the input and --onto cannot both be standard input");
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
        if (!onto.empty()) {
            if (Status failure = ReadInput(onto, message)) {
                return failure;
            }
        }
        // A text of another form would read as a MIME text without fields.
        Form form = Form::Mime;
        if (Status failure = Choose(text, Source{input, std::nullopt}, {Form::Mime}, form)) {
            return failure;
        }
        if (Status failure = ReadList(form, text, list)) {
            return failure;
        }
    }
    const TextResult tags = CreateTagStringFromList(list);
    if (tags.result != S_OK) {
        const std::string what = ExplainListFailure(ListOperation::kTagString, list, tags.result);
        return LibraryFail(ExitStatus::BadInput, tags.result,
                           what.empty() ? "cannot make the tag string" : what);
    }
    if (Status failure = CheckTagStringReadsBack(list, tags.text)) {
        return failure;
    }
    return outputs.Write({onto.empty() ? tags.text + "\n" : message + tags.text});
}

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

Status RunShow(const Source& input, const std::string& output) {
    OutputFiles outputs;
    if (Status failure = outputs.Open({output})) {
        return failure;
    }
    CZuAttachmentInfoList list;
    if (Status failure = LoadList(input, list)) {
        return failure;
    }
    ListModel model;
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
    if (Status failure = LoadList(input, list)) {
        return failure;
    }
    CZuEncoderMIME encoder;
    const ZuLong result = encoder.ValidateAttachmentList(&list);
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    if (result == E_OUTOFMEMORY) {
        return OutOfMemory(result);
    }
    if (quiet) {
        return result == S_OK ? Status() : Fail(ExitStatus::BadInput, std::string());
    }
    if (result == S_OK) {
        return outputs.Write(
            {"valid: " + std::to_string(count) + " attachment" + (count == 1 ? "" : "s") + "\n"});
    }
    const std::vector<ListFault> faults = FindListFaults(ListOperation::kValidation, list);
    if (faults.empty()) {
        return LibraryFail(ExitStatus::BadInput, result, "the list fails validation");
    }
    // One line per fault; main prefixes each line with the tool's name.
    std::string message;
    for (std::size_t i = 0; i < faults.size() && i < kFaultsShown; ++i) {
        if (i > 0) {
            message += '\n';
        }
        message += ResultText(faults[i].code) + ": " + faults[i].message;
    }
    if (faults.size() > kFaultsShown) {
        message += "\nand " + std::to_string(faults.size() - kFaultsShown) + " more faults";
    }
    return Fail(ExitStatus::BadInput, message);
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
    switch (kind) {
        case FormatKind::Tif:
            formatted = FormatForTIF(encoded.Encoder(), encoded.text);
            break;
        case FormatKind::Display:
            formatted = FormatForDisplay(encoded.Encoder(), encoded.text);
            break;
        case FormatKind::Hash:
            formatted = FormatFormattedText(encoded.Encoder(), encoded.text);
            break;
    }
    const ZuLong result = formatted.result;
    if (ZU_FAILED(result)) {
        std::string what = "cannot format the list";
        if (kind == FormatKind::Hash && result == TYPE_E_UNSUPFORMAT) {
            what = "the list has no X-ZU-Content-Hash tag";
        } else if (result == TYPE_E_ELEMENTNOTFOUND) {
            const std::string where = FirstWithoutDisplayName(encoded.list);
            what = (where.empty() ? std::string("an attachment") : where) +
                   " has no Content-Description";
        }
        return encoded.Failed(result, what, "while formatting the MIME text");
    }
    return outputs.Write({formatted.text + "\n"});
}

Status RunTruncate(ZuULong limit, const Source& input, const std::string& output) {
    OutputFiles outputs;
    if (Status failure = outputs.Open({output})) {
        return failure;
    }
    EncodedText encoded;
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
    return outputs.Write({truncated.text});
}

Status RunMerge(const Source& base, const Source& other, const std::string& link, Form to,
                const std::string& output) {
    if (base.path == "-" && other.path == "-") {
        return Fail(ExitStatus::Usage, "BASE and OTHER cannot both be standard input");
    }
    OutputFiles outputs;
    if (Status failure = outputs.Open({output})) {
        return failure;
    }
    CZuAttachmentInfoList baseList;
    CZuAttachmentInfoList otherList;
    if (Status failure = Labelled("BASE", base, LoadList(base, baseList))) {
        return failure;
    }
    if (Status failure = Labelled("OTHER", other, LoadList(other, otherList))) {
        return failure;
    }
    const ZuLong result = baseList.Merge(&otherList, link.c_str());
    if (result != S_OK) {
        return LibraryFail(ExitStatus::BadInput, result, ExplainMergeFailure(baseList, otherList));
    }
    std::string text;
    if (Status failure = WriteList(to, baseList, text)) {
        return failure;
    }
    return outputs.Write({text});
}

Status RunLookup(LookupKind kind, const std::string& key, const std::string& output) {
    OutputFiles outputs;
    if (Status failure = outputs.Open({output})) {
        return failure;
    }
    const bool ofExtension = kind == LookupKind::MimeTypeOfExtension;
    // Kind 2 reads the section ExtensionToMIME, kind 1 MIMEToExtension.
    const ZuULong libraryKind = ofExtension ? 2 : 1;
    CZuEncoderMIME encoder;
    const TextResult value = QueryMIMEInfo(encoder, libraryKind, key);
    const ZuLong result = value.result;
    if (result == E_FAIL) {
        const std::string what = std::string(ofExtension ? "no MIME type for the extension '"
                                                         : "no extension for the MIME type '") +
                                 Printable(key) + "' in " + DescribeLibraryMimesIni() +
                                 ", or that file is missing";
        return LibraryFail(ExitStatus::Failed, result, what);
    }
    if (result != S_OK) {
        return LibraryFail(ExitStatus::Failed, result, "the lookup failed");
    }
    return outputs.Write({value.text + "\n"});
}

}  // namespace zuattach::cli
