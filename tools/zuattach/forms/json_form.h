// The JSON form of an attachment list, version 2:
//
//   {"version": 2, "tags": TAGS, "records": [TAGS, ...]}
//
// TAGS is an object {NAME: VALUE, ...} when every name is UTF-8 text, else an array of pairs
// [[NAME, VALUE], ...]. A name or value is a JSON string when it is valid UTF-8 without a NUL
// byte, else {"base64": "..."} with its bytes. Records keep their order. A list read from a
// message may also say where it comes from: "file" (a name or value as above) and "message"
// (its number in a mailbox), and what its scan found damaged: "defects", an array of
// {"part": PATH, "defect": NAME}; the reader ignores all three.
//
// Without "version", an object is read in the form of version 1.0: TAGS only as objects, and
// every string with the byte escapes of byte_escape.h.
//
// Every name occurs once per TAGS, and no name or value may hold a NUL byte, which the
// library's texts cannot carry. "tags" and "records" may be left out; no other member is
// allowed.
#ifndef ZUATTACH_TOOL_JSON_FORM_H
#define ZUATTACH_TOOL_JSON_FORM_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/list_model.h"

namespace zuattach::cli {

enum class JsonLayout {
    kIndented,  // one name and value per line, for people
    kOneLine    // the whole object on one line (JSON Lines: one object per line)
};

// One defect of the message a list is scanned from: the part it concerns ("" for the message
// itself) and its name.
struct JsonDefect {
    std::string part;
    std::string defect;
};

// Where a list comes from, for the "file" and "message" members, and the defects its scan
// found, for "defects" (written only when there are some).
struct JsonOrigin {
    std::optional<std::string> file;
    std::optional<std::uint64_t> message;
    std::vector<JsonDefect> defects;
};

// Writes `list` as JSON in version 2 with a final line feed. Tags are written in the order of
// the model.
std::string WriteJson(const ListModel& list, JsonLayout layout = JsonLayout::kIndented,
                      const JsonOrigin& origin = JsonOrigin{});

// The object that stands for a message that cannot be read, on one line with a final line
// feed: {"version": 2, "file": ..., "message": N, "error": "..."}, "file" and "message" as
// `origin` has them. The reader refuses it: it holds no list.
std::string WriteJsonError(const JsonOrigin& origin, const std::string& error);

// A name or value as the form writes it: a JSON string when `bytes` is valid UTF-8 without a
// NUL byte, else {"base64": "..."}.
void AppendJsonElement(std::string_view bytes, std::string& out);

// Reads either version. On failure returns false and says what is wrong in `problem`; `list`
// is unspecified then.
bool ReadJson(std::string_view text, ListModel& list, std::string& problem);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_JSON_FORM_H
