// The readable forms of `zuattach scan`: the table of a message's attachments and the tree of
// its parts. Widths are counted in terminal columns (base/terminal_width.h), every value is
// shown as Printable renders it, and no line ends in blanks.
#ifndef ZUATTACH_TOOL_SCAN_TABLE_H
#define ZUATTACH_TOOL_SCAN_TABLE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/json_form.h"
#include "forms/list_model.h"

namespace zuattach::cli {

// The table: a header line, one line per record in list order (part path, display name, type,
// disposition, size, the Content-ID the message gives, and with `hashes` the first 12 hex
// digits of CONTENTHASH), the columns aligned (none wider than 32 columns but the last), then
// the count, and with `defects` one line that names them ("damaged: truncated@2,
// data-after-pad@2"); each line after `indent`.
std::string FormatScanTable(const ListModel& list, bool hashes, std::string_view indent,
                            const std::vector<JsonDefect>& defects);

// One part of a message as the tree shows it.
struct TreePart {
    std::string path;
    unsigned depth = 0;
    std::string type;
    std::string disposition;
    std::string name;
    std::string charset;
    std::string encoding;
    bool hasSize = false;
    std::uint64_t size = 0;
    bool attachment = false;
    std::size_t record = 0;  // of an attachment
};

// The tree: a header line, one line per part in walk order (a '*' before an attachment, its
// path, its type indented two columns per depth, disposition, name, charset, transfer encoding
// and decoded size), then the counts; each line after `indent`.
std::string FormatPartTree(const std::vector<TreePart>& parts, std::string_view indent);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_SCAN_TABLE_H
