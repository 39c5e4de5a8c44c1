// How the list commands read their input: a file or standard input, its form named or
// detected, and the list it holds.
#ifndef ZUATTACH_TOOL_LIST_INPUT_H
#define ZUATTACH_TOOL_LIST_INPUT_H

#include <zuattach/zuattach.h>

#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "encoders/encoder_ia_without_lookup.h"
#include "forms/input_form.h"

namespace zuattach::cli {

// An input file ("-" for standard input) and its form, detected when not given.
struct Source {
    std::string path = "-";
    std::optional<Form> from;
};

// A Source as the command line gives it: the path and the name of --from, empty when absent.
Source SourceOf(const std::string& path, const std::string& from);

// The form of `text`: the one named, else the one among `accepted` it fits.
Status ChooseFormOf(const std::string& text, const Source& source,
                    const std::vector<Form>& accepted, Form& form);

// Reads the input in any form and the list it holds.
Status LoadList(const Source& source, CZuAttachmentInfoList& list);

// An encoded list text (ia or mime) as format and truncate read it: the text, its form, the
// list it holds and the encoder of that form.
struct EncodedText {
    std::string text;
    Form form = Form::kMime;
    CZuAttachmentInfoList list;
    detail::EncoderIAWithoutLookup ia;
    CZuEncoderMIME mime;

    CZuAttachmentEncoder& Encoder() {
        return form == Form::kIa ? static_cast<CZuAttachmentEncoder&>(ia) : mime;
    }

    // A failure of an operation on the text; the MIME encoder's E_FAIL is its MIME steps
    // failing, which `step` names.
    Failure Failed(ZuLong result, const std::string& what, const char* step) const {
        return form == Form::kMime ? MimeStepsFail(ExitStatus::kBadInput, result, what, step)
                                   : LibraryFail(ExitStatus::kBadInput, result, what);
    }
};

Status LoadEncodedText(const Source& source, EncodedText& encoded);

// The message names which input failed when a command reads two.
Status Labelled(const char* label, const Source& source, Status failure);

// The first attachment of `list` without a display name, as "attachment N"; empty if none.
std::string FirstWithoutDisplayName(CZuAttachmentInfoList& list);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_LIST_INPUT_H
