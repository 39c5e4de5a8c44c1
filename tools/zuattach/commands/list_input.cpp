/*
 * Turns a path and an optional form into a decoded list for the commands. The steps run in a fixed
 * order: the whole input is read, its form is settled from the option or from the text, and the
 * list is decoded in that form. The first failure ends the sequence and is returned unchanged.
 */
#include "commands/list_input.h"

#include "forms/list_codec.h"
#include "os/input_file.h"

namespace zuattach::cli {
namespace {

// Reads the input, settles its form among `accepted` and reads the list it holds.
Status LoadText(const Source& source, const std::vector<Form>& accepted, std::string& text,
                Form& form, CZuAttachmentInfoList& list) {
    if (Status failure = ReadInput(source.path, text)) {
        return failure;
    }
    if (Status failure = ChooseFormOf(text, source, accepted, form)) {
        return failure;
    }
    return ReadList(form, text, list);
}

}  // namespace

// An option left out arrives as an empty string, which must parse to no form for detection to take
// place.
Source SourceOf(const std::string& path, const std::string& from) {
    return Source{path, ParseFormName(from)};
}

Status ChooseFormOf(const std::string& text, const Source& source,
                    const std::vector<Form>& accepted, Form& form) {
    // A given form wins without a look at the text or at accepted, so callers must restrict it
    // beforehand.
    if (source.from) {
        form = *source.from;
        return std::nullopt;
    }
    std::string problem;
    if (!ChooseForm(text, accepted, form, problem)) {
        return Fail(ExitStatus::kBadInput, problem);
    }
    return std::nullopt;
}

Status LoadList(const Source& source, CZuAttachmentInfoList& list) {
    std::string text;
    // A starting value only: ChooseFormOf sets the form before the list is read.
    Form form = Form::kJson;
    return LoadText(source, AllForms(), text, form, list);
}

Status LoadEncodedText(const Source& source, EncodedText& encoded) {
    // The text is kept beside the list because format and truncate work on the encoded bytes.
    return LoadText(source, {Form::kIa, Form::kMime}, encoded.text, encoded.form, encoded.list);
}

// Success passes through untouched, so a call's result can be wrapped directly. With the label
// "base" a failure reads "base NAME: message".
Status Labelled(const char* label, const Source& source, Status failure) {
    if (failure) {
        failure->message =
            std::string(label) + " " + InputName(source.path) + ": " + failure->message;
    }
    return failure;
}

// Positions count from zero, and an empty string means that each record gave a name.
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

}  // namespace zuattach::cli
