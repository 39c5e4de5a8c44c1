// Which attachments a scan keeps: --part, --name, --type and --attachments-only, for listing and
// extraction alike. Each option may be given more than once, and one of its values must match;
// the options given must all match.
#ifndef ZUATTACH_TOOL_PART_SELECTION_H
#define ZUATTACH_TOOL_PART_SELECTION_H

#include <string>
#include <string_view>
#include <vector>

namespace zuattach::cli {

// What the selection looks at of an attachment, as the scanner's part walk tells it.
struct SelectablePart {
    std::string path;         // "2.1"
    std::string name;         // its display name before the list makes names unique
    std::string type;         // "image/png"
    std::string disposition;  // "inline", "attachment", ... or empty
    bool inRelated = false;   // directly inside a multipart/related
};

struct PartSelection {
    std::vector<std::string> paths;  // --part: exactly
    std::vector<std::string> names;  // --name: globs
    std::vector<std::string> types;  // --type: globs ("image/*")
    // --attachments-only: not a part disposed inline, nor one directly inside a
    // multipart/related (the images an HTML body shows) unless it is disposed attachment.
    bool attachmentsOnly = false;

    bool SelectsAll() const {
        return paths.empty() && names.empty() && types.empty() && !attachmentsOnly;
    }
    bool Selects(const SelectablePart& part) const;
};

// Whether `text` matches the glob `pattern`: '*' any run of characters, '?' one character,
// "[...]" one of a set ("[a-z]", "[!0-9]" or "[^0-9]" for the others), a '\' takes the next
// character as it is; ASCII letters and those of Latin-1 compared without regard to case.
// Characters are UTF-8 sequences. Time linear in the text times the pattern.
bool GlobMatches(std::string_view pattern, std::string_view text);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_PART_SELECTION_H
