// The JSON form of an attachment list:
//
//   {"tags": {NAME: VALUE, ...}, "records": [{NAME: VALUE, ...}, ...]}
//
// Both members may be left out; no other member is allowed. Records keep their order; names
// and values carry the byte escapes of byte_escape.h. Every name occurs once per object, and
// no name or value may hold a NUL byte, which the library's texts cannot carry.
#ifndef ZUATTACH_TOOL_JSON_FORM_H
#define ZUATTACH_TOOL_JSON_FORM_H

#include <string>
#include <string_view>

#include "list_model.h"

namespace zuattach::cli {

// Writes `list` as JSON, indented, with a final line feed. Tags are written in the order of
// the model.
std::string WriteJson(const ListModel& list);

// Reads the JSON form. On failure returns false and says what is wrong in `problem`; `list`
// is unspecified then.
bool ReadJson(std::string_view text, ListModel& list, std::string& problem);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_JSON_FORM_H
