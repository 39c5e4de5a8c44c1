/*
 * Tells which text forms an input may have, and words the reason when a command cannot settle on
 * one. DetectForms tests the text against each form, and ChooseForm narrows the result to the
 * forms the command accepts, succeeding only if exactly one is left. The strict walk of
 * CheckIaListBlock serves twice: it decides whether a text is a length-prefixed block, and its
 * fault, put into words by Describe, becomes the hint for a text that merely starts like one.
 */
#include "forms/input_form.h"

#include <algorithm>

#include "encoders/length_prefixed.h"
#include "mime/field_line.h"
#include "util/c_space.h"
#include "util/utf8_sequence.h"

namespace zuattach::cli {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Tags read only to walk past them.
struct SkippedTags {
    ZuLong AddTag(const char*, const char*) { return S_OK; }
};

// "list tag 3", "tag 3 of record 1": the tag a fault of the walk is in.
std::string TagName(const detail::LengthPrefixedFault& fault) {
    const std::string tag = std::to_string(fault.tag);
    // The record number doubles as a marker: kInList means that the fault lies in the list's own
    // part, before it is used as an index in any message.
    return fault.record == detail::LengthPrefixedFault::kInList
               ? "list tag " + tag
               : "tag " + tag + " of record " + std::to_string(fault.record);
}

// The field a fault of the walk is in, e.g. "the length of the name of list tag 0".
std::string FieldName(const detail::LengthPrefixedFault& fault) {
    const bool inList = fault.record == detail::LengthPrefixedFault::kInList;
    const std::string record = "record " + std::to_string(fault.record);
    switch (fault.field) {
        case detail::LengthPrefixedFault::kVersion:
            return inList ? "the version of the list" : "the version of " + record;
        case detail::LengthPrefixedFault::kTagCount:
            return inList ? "the number of list tags" : "the number of tags of " + record;
        case detail::LengthPrefixedFault::kRecordCount:
            return "the number of records";
        case detail::LengthPrefixedFault::kNameLength:
            return "the length of the name of " + TagName(fault);
        case detail::LengthPrefixedFault::kValueLength:
            return "the length of the value of " + TagName(fault);
    }
    return "?";
}

// Puts position, field and problem into one phrase: kNotVersion1 in the list at position 0 with
// number 2 gives "at byte 0, the version of the list is 2, not 1". The result has no capital or
// full stop, because IaHint sets it after a colon.
std::string Describe(const detail::LengthPrefixedFault& fault) {
    const std::string field = FieldName(fault);
    std::string problem;
    switch (fault.problem) {
        case detail::LengthPrefixedFault::kTextEnds:
            problem = "the text ends where " + field + " should stand";
            break;
        case detail::LengthPrefixedFault::kNotDigits:
            problem = field + " is not three digits";
            break;
        case detail::LengthPrefixedFault::kNotVersion1:
        case detail::LengthPrefixedFault::kNegative:
            problem = field + " is " + std::to_string(fault.number) + ", not " +
                      (fault.problem == detail::LengthPrefixedFault::kNegative ? "a count" : "1");
            break;
        case detail::LengthPrefixedFault::kPastTheText:
            problem = field + " is " + std::to_string(fault.number) + ", but only " +
                      std::to_string(fault.available) + " bytes follow";
            break;
    }
    return "at byte " + std::to_string(fault.position) + ", " + problem;
}

// As the MIME list Decode reads the first line.
bool StartsWithHeaderField(std::string_view text) {
    mime::FieldLineStart start;
    return mime::BeginsHeaderField(text.data(), text.data() + text.size(), true, start);
}

// Looks no further than the first byte that is not blank. A malformed object therefore still
// counts as JSON, and the JSON reader gets to report the fault, while a top-level array does not
// count. An empty or blank text gives false.
bool StartsWithJsonObject(std::string_view text) {
    if (text.substr(0, util::kUtf8ByteOrderMark.size()) == util::kUtf8ByteOrderMark) {
        text.remove_prefix(util::kUtf8ByteOrderMark.size());
    }
    for (char c : text) {
        if (!util::IsCSpace(c)) {
            return c == '{';
        }
    }
    return false;
}

}  // namespace

const char* FormName(Form form) {
    switch (form) {
        case Form::kTags:
            return "tags";
        case Form::kIa:
            return "ia";
        case Form::kMime:
            return "mime";
        case Form::kJson:
            return "json";
    }
    return "?";
}

// Compares with FormName, so each spelling stands in one place. The match is exact: "JSON" or an
// empty name gives nullopt. A new form has to be added to this list and to AllForms as well.
std::optional<Form> ParseFormName(std::string_view name) {
    for (Form form : {Form::kTags, Form::kIa, Form::kMime, Form::kJson}) {
        if (name == FormName(form)) {
            return form;
        }
    }
    return std::nullopt;
}

const char* FormDescription(Form form) {
    switch (form) {
        case Form::kTags:
            return "a text with a tag block";
        case Form::kIa:
            return "a length-prefixed block";
        case Form::kMime:
            return "a MIME text";
        case Form::kJson:
            return "JSON";
    }
    return "?";
}

// An empty text counts as blank, which lets a block that ends exactly at the end of the input pass
// in DetectForms.
bool OnlyBlanks(std::string_view text) {
    return std::all_of(text.begin(), text.end(), util::IsCSpace);
}

bool CheckIaListBlock(std::string_view text, std::size_t& end, std::string& problem) {
    detail::LengthPrefixedReader reader(text.data(), text.size(),
                                        detail::LengthPrefixedReader::Numbers::kThreeDigits);
    SkippedTags skipped;
    const ZuLong result = reader.ReadListBlock(
        skipped, [&](detail::LengthPrefixedReader& at) { return at.ReadBlockStart(skipped); });
    // Set after a failed walk too, but the callers here use it only when the walk succeeded.
    end = reader.Position();
    problem = ZU_SUCCEEDED(result) ? std::string() : Describe(reader.Fault());
    return ZU_SUCCEEDED(result);
}

std::vector<Form> DetectForms(std::string_view text) {
    std::vector<Form> forms;
    std::size_t iaEnd = 0;
    std::string iaProblem;
    // The order of the && matters: iaEnd is a block's end only after a successful walk, and substr
    // throws for a start beyond the text.
    const bool ia = CheckIaListBlock(text, iaEnd, iaProblem) && OnlyBlanks(text.substr(iaEnd));
    // The marker may stand anywhere, so this form can be found beside another one: a MIME text
    // that quotes a tag block is reported as both kTags and kMime.
    if (text.find("<<ZUBEGIN>>") != std::string_view::npos) {
        forms.push_back(Form::kTags);
    }
    if (ia) {
        forms.push_back(Form::kIa);
    }
    // '{' and '"' are field-name bytes: a JSON object would begin a field ({"tags": ...).
    const bool json = StartsWithJsonObject(text);
    if (!ia && !json && StartsWithHeaderField(text)) {
        forms.push_back(Form::kMime);
    }
    if (json) {
        forms.push_back(Form::kJson);
    }
    return forms;
}

namespace {

// Why a text that starts like a length-prefixed block is none.
std::string IaHint(std::string_view text) {
    // The length is tested first so that the three characters exist when they are read. A text
    // that does not begin with digits gets no hint, as the block's faults would only confuse its
    // user.
    if (text.size() < detail::kNumberFieldWidth || !IsDigit(text[0]) || !IsDigit(text[1]) ||
        !IsDigit(text[2])) {
        return std::string();
    }
    std::size_t end = 0;
    std::string problem;
    // ChooseForm asks for the hint only when no form was detected, so a walk that succeeds here
    // means that something other than white space follows the block.
    if (CheckIaListBlock(text, end, problem)) {
        problem = "text follows the block's end at byte " + std::to_string(end);
    }
    return "; as a length-prefixed block: " + problem;
}

// "a MIME text (mime) or JSON (json)"
std::string Describe(const std::vector<Form>& forms) {
    std::string text;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (i > 0) {
            // The last of several forms is joined with " or ", those before it with commas: "A, B
            // or C".
            text += i + 1 == forms.size() ? " or " : ", ";
        }
        text += std::string(FormDescription(forms[i])) + " (" + FormName(forms[i]) + ")";
    }
    return text;
}

}  // namespace

// The vector is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<Form>& AllForms() {
    static const std::vector<Form> kAll = {Form::kTags, Form::kIa, Form::kMime, Form::kJson};
    return kAll;
}

// `form` is written only on success and `problem` only on failure. Whether the choice is ambiguous
// is judged after filtering: a text that may be tags or MIME is settled at once for a command that
// accepts only one of the two.
bool ChooseForm(std::string_view text, const std::vector<Form>& accepted, Form& form,
                std::string& problem) {
    const std::vector<Form> detected = DetectForms(text);
    std::vector<Form> forms;
    for (Form candidate : detected) {
        if (std::find(accepted.begin(), accepted.end(), candidate) != accepted.end()) {
            forms.push_back(candidate);
        }
    }
    if (forms.size() == 1) {
        form = forms.front();
        return true;
    }
    if (forms.empty()) {
        // Tested before `detected`, because a blank input would otherwise be answered with the
        // list of all forms.
        if (OnlyBlanks(text)) {
            problem = "the input is empty";
        } else if (detected.empty()) {
            problem = "the input is none of the forms the tool reads (" + Describe(AllForms()) +
                      ")" + IaHint(text);
        } else {
            problem = "the input looks like " + Describe(detected) + ", but this command reads " +
                      Describe(accepted);
        }
        return false;
    }
    problem = "the input could be " + Describe(forms) + "; say which with --from";
    return false;
}

}  // namespace zuattach::cli
