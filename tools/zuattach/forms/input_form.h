// The four text forms of an attachment list that the tool reads and writes, and the
// detection of the form of an input when the user does not name it.
#ifndef ZUATTACH_TOOL_INPUT_FORM_H
#define ZUATTACH_TOOL_INPUT_FORM_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuattach::cli {

enum class Form {
    kTags,  // a text holding a tag block "<<ZUBEGIN>> ... <<ZUEND>>"
    kIa,    // the length-prefixed block "001..."
    kMime,  // a MIME message
    kJson   // the tool's JSON form
};

// "tags", "ia", "mime", "json".
const char* FormName(Form form);
std::optional<Form> ParseFormName(std::string_view name);
// What a user reads in messages, e.g. "a length-prefixed block".
const char* FormDescription(Form form);

// Whether `text` holds nothing but white space (as isspace takes it in the "C" locale).
bool OnlyBlanks(std::string_view text);

// Walks a length-prefixed list block as the library's decoders do, but with its fields only as
// Encode writes them, three digits each: every length within the text, which a NUL ends.
// `end` receives where the block ends, `problem` what is wrong.
bool CheckIaListBlock(std::string_view text, std::size_t& end, std::string& problem);

// Every form that `text` may be, in the order of the enumeration:
// - json: the first byte that is not white space (or a UTF-8 byte order mark) is "{";
// - ia: a whole length-prefixed list block, followed by nothing but white space;
// - mime: neither ia nor json, and the first line begins a header field as the MIME list
//   Decode reads a header's first line (mime::BeginsHeaderField: a field name, white space
//   or none, a colon; white space may stand before the name);
// - tags: the text contains "<<ZUBEGIN>>".
std::vector<Form> DetectForms(std::string_view text);

// The one form among `accepted` that `text` is. Otherwise false, with the reason in
// `problem`: no form fits, the text is only of forms the command does not read, or several
// fit and the user must choose with --from.
bool ChooseForm(std::string_view text, const std::vector<Form>& accepted, Form& form,
                std::string& problem);

// Every form, for ChooseForm.
const std::vector<Form>& AllForms();

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_INPUT_FORM_H
