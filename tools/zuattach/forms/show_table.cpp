/*
 * Lays out a list as text in two passes: the first finds one column width for all tag names, the
 * second writes the list tags and each attachment's tags padded to it, with the attachment count
 * last.
 */
#include "forms/show_table.h"

#include <algorithm>

#include "base/byte_escape.h"

namespace zuattach::cli {
namespace {

// Names longer than this do not widen the column for everyone.
constexpr std::size_t kWidestColumn = 32;

std::string Plural(std::size_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

void AppendTags(const Tags& tags, std::size_t width, std::string& out) {
    for (const Tag& tag : tags) {
        const std::string name = Printable(tag.name);
        out += "  ";
        out += name;
        // The sizes are unsigned, so the comparison keeps a name longer than the column from
        // wrapping to a huge padding.
        out.append(name.size() < width ? width - name.size() : 0, ' ');
        out += "  ";
        out += Printable(tag.value);
        out += '\n';
    }
}

}  // namespace

std::string FormatTable(const ListModel& list) {
    std::size_t width = 0;
    const auto widen = [&](const Tags& tags) {
        for (const Tag& tag : tags) {
            // Measures the escaped name, which is what AppendTags prints. Names of 5 and 40
            // characters give a width of 32.
            width = std::max(width, std::min(Printable(tag.name).size(), kWidestColumn));
        }
    };
    widen(list.listTags);
    for (const Tags& record : list.records) {
        widen(record);
    }

    std::string out = "list tags (" + std::to_string(list.listTags.size()) + ")\n";
    AppendTags(list.listTags, width, out);
    for (std::size_t i = 0; i < list.records.size(); ++i) {
        out += "attachment " + std::to_string(i) + " (" + Plural(list.records[i].size(), "tag") +
               ")\n";
        AppendTags(list.records[i], width, out);
    }
    out += Plural(list.records.size(), "attachment") + "\n";
    return out;
}

}  // namespace zuattach::cli
