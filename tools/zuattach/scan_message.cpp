/*
 * Scans one message with the library's CZuMessageScanner and renders the attachment list it fills.
 * ScanMessage sets the scanner's options from the request, runs it once, and then picks the
 * writer: the table and JSON go through a ListModel, while the other forms are written from the
 * library's list directly. FormatScanTable lays out the table with AppendRow, its widths counted
 * in bytes.
 */
#include "scan_message.h"

#include <zuattach/zuattach.h>

#include <algorithm>
#include <array>
#include <vector>

#include "byte_escape.h"
#include "json_form.h"
#include "list_codec.h"
#include "tool_io.h"

namespace zuattach::cli {
namespace {

// Columns no wider than this, as the names in `show`.
constexpr std::size_t kWidestColumn = 32;

// The tags and the titles below are matched by position, so a column added or moved in one must
// change in the other, along with the array sizes of 5.
constexpr std::array<const char*, 5> kColumnTags = {
    "X-ZU-Part", "Content-Description", "Content-Type", "X-ZU-Content-Size", "Content-ID"};
constexpr std::array<const char*, 5> kColumnTitles = {"part", "name", "type", "size", "Content-ID"};

std::string ValueOf(const Tags& record, const char* name) {
    for (const Tag& tag : record) {
        if (tag.name == name) {
            return tag.value;
        }
    }
    return std::string();
}

// Pads each cell but the last to its column's width and adds two blanks. A cell longer than its
// width, say 40 bytes against 32, is written whole and shifts the rest of its line; the comparison
// keeps the unsigned difference from wrapping.
void AppendRow(const std::array<std::string, 5>& cells, const std::array<std::size_t, 5>& widths,
               std::string& out) {
    for (std::size_t column = 0; column < cells.size(); ++column) {
        out += cells[column];
        if (column + 1 < cells.size()) {
            out.append(
                cells[column].size() < widths[column] ? widths[column] - cells[column].size() : 0,
                ' ');
            out += "  ";
        }
    }
    out += '\n';
}

}  // namespace

// Works in two passes, since a width is known only when all records have been seen. The widths
// start from the titles, so an empty list still gives an aligned title line and "0 attachments".
std::string FormatScanTable(const ListModel& list) {
    std::vector<std::array<std::string, 5>> rows;
    std::array<std::size_t, 5> widths{};
    std::array<std::string, 5> titles;
    for (std::size_t column = 0; column < titles.size(); ++column) {
        titles[column] = kColumnTitles[column];
        widths[column] = titles[column].size();
    }
    for (const Tags& record : list.records) {
        std::array<std::string, 5> cells;
        for (std::size_t column = 0; column < cells.size(); ++column) {
            // Escaped before it is measured, because an escape can be longer than the byte it
            // stands for.
            cells[column] = Printable(ValueOf(record, kColumnTags[column]));
            widths[column] =
                std::max(widths[column], std::min(cells[column].size(), kWidestColumn));
        }
        rows.push_back(std::move(cells));
    }
    std::string out;
    AppendRow(titles, widths, out);
    for (const auto& row : rows) {
        AppendRow(row, widths, out);
    }
    out += std::to_string(rows.size()) + (rows.size() == 1 ? " attachment\n" : " attachments\n");
    return out;
}

Status ScanMessage(std::string_view bytes, const std::string& file, const ScanRequest& request,
                   std::string& text) {
    ZuULong options = 0;
    if (request.hashes) {
        options |= CZuMessageScanner::ZUMS_CONTENT_HASHES;
    }
    if (request.nested) {
        options |= CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES;
    }
    CZuAttachmentInfoList list;
    const ZuLong result = CZuMessageScanner().Scan(bytes.data(), bytes.size(), options, &list);
    // Only S_OK counts as success; any other result, even a non-negative one, fails the message
    // before `text` is touched.
    if (result != S_OK) {
        return LibraryFail(ExitStatus::Failed, result,
                           "cannot scan the message in " + InputName(file));
    }
    switch (request.output) {
        case ScanOutput::Table: {
            ListModel model;
            ListToModel(list, model);
            text = FormatScanTable(model);
            return std::nullopt;
        }
        case ScanOutput::Json: {
            ListModel model;
            ListToModel(list, model);
            JsonOrigin origin;
            // Only the file is set in the origin, so the object carries no message number from
            // here.
            origin.file = file;
            text = WriteJson(model, JsonLayout::OneLine, origin);
            return std::nullopt;
        }
        default:
            // The one place that reads `request.form`; the other outputs ignore it.
            return WriteList(request.form, list, text);
    }
}

}  // namespace zuattach::cli
