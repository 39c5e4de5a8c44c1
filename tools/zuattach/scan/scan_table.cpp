/*
 * Builds the aligned text tables of a message's attachments and of its parts, each with a count
 * below. FormatScanTable and FormatPartTree turn their input into rows of cells, the titles first,
 * and hand them to Aligned, which measures every row before it writes one. Values pass through
 * Printable before they are measured, so the widths are those of the text shown. Nothing is kept
 * between calls.
 */
#include "scan/scan_table.h"

#include <algorithm>

#include "base/byte_escape.h"
#include "base/terminal_width.h"

namespace zuattach::cli {
namespace {

// Columns no wider than this, as the names in `show`.
constexpr std::size_t kWidestColumn = 32;
constexpr std::size_t kHashDigits = 12;
constexpr char kGeneratedId[] = "zu-part-";

using Row = std::vector<std::string>;

// The first tag of that name wins; a record without it gives "", which the table shows like an
// empty value.
std::string ValueOf(const Tags& record, const char* name) {
    for (const Tag& tag : record) {
        if (tag.name == name) {
            return tag.value;
        }
    }
    return std::string();
}

// The rows aligned, the title first, each line after `indent` and without blanks at its end.
std::string Aligned(const std::vector<Row>& rows, std::string_view indent) {
    // The first row sets the number of columns, so `rows` must not be empty and no later row may
    // have more cells.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const Row& row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] =
                std::max(widths[column], std::min(TerminalColumns(row[column]), kWidestColumn));
        }
    }
    std::string out;
    for (const Row& row : rows) {
        std::string line(indent);
        for (std::size_t column = 0; column < row.size(); ++column) {
            line += row[column];
            if (column + 1 < row.size()) {
                const std::size_t used = TerminalColumns(row[column]);
                // A cell wider than its column is not cut: a name of 40 columns in a column of 32
                // gets no padding, only the two blanks, and pushes the rest of its line right. The
                // test comes first because the unsigned subtraction would wrap.
                line.append(used < widths[column] ? widths[column] - used : 0, ' ');
                line += "  ";
            }
        }
        // Empty cells at the end of a row, such as no Content-ID, leave padding behind that is
        // dropped here.
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out += line + '\n';
    }
    return out;
}

}  // namespace

std::string FormatScanTable(const ListModel& list, bool hashes, std::string_view indent,
                            const std::vector<JsonDefect>& defects) {
    std::vector<Row> rows;
    rows.push_back({"part", "name", "type", "disposition", "size", "Content-ID"});
    if (hashes) {
        rows.back().push_back("hash");
    }
    for (const Tags& record : list.records) {
        std::string id = ValueOf(record, "Content-ID");
        // The `- 1` leaves out the terminating null, so 8 characters are compared; a shorter or
        // empty id simply does not match.
        if (id.compare(0, sizeof kGeneratedId - 1, kGeneratedId) == 0) {
            id.clear();  // the scanner's key, not the message's
        }
        Row row{Printable(ValueOf(record, "X-ZU-Part")),
                Printable(ValueOf(record, "Content-Description")),
                Printable(ValueOf(record, "Content-Type")),
                Printable(ValueOf(record, "Content-Disposition")),
                Printable(ValueOf(record, "X-ZU-Content-Size")),
                Printable(id)};
        if (hashes) {
            // Cut before Printable, so the limit counts characters of the tag's value, not of its
            // escaped form; without a hash the cell stays empty.
            row.push_back(Printable(ValueOf(record, "CONTENTHASH").substr(0, kHashDigits)));
        }
        rows.push_back(std::move(row));
    }
    std::string out = Aligned(rows, indent);
    out += indent;
    const std::size_t count = list.records.size();
    out += std::to_string(count) + (count == 1 ? " attachment\n" : " attachments\n");
    if (!defects.empty()) {
        out += indent;
        out += "damaged:";
        for (std::size_t i = 0; i < defects.size(); ++i) {
            out += i > 0 ? ", " : " ";
            // A defect with an empty part is named alone, without the '@'.
            out += Printable(defects[i].defect);
            if (!defects[i].part.empty()) {
                out += '@' + Printable(defects[i].part);
            }
        }
        out += '\n';
    }
    return out;
}

std::string FormatPartTree(const std::vector<TreePart>& parts, std::string_view indent) {
    std::vector<Row> rows;
    rows.push_back({"", "part", "type", "disposition", "name", "charset", "encoding", "size"});
    std::size_t attachments = 0;
    for (const TreePart& part : parts) {
        attachments += part.attachment ? 1 : 0;
        rows.push_back(
            {part.attachment ? "*" : "", Printable(part.path),
             std::string(2 * static_cast<std::size_t>(part.depth), ' ') + Printable(part.type),
             Printable(part.disposition), Printable(part.name), Printable(part.charset),
             Printable(part.encoding), part.hasSize ? std::to_string(part.size) : std::string()});
    }
    std::string out = Aligned(rows, indent);
    out += indent;
    out += std::to_string(parts.size()) + (parts.size() == 1 ? " part, " : " parts, ") +
           std::to_string(attachments) +
           (attachments == 1 ? " attachment (*)\n" : " attachments (*)\n");
    return out;
}

}  // namespace zuattach::cli
