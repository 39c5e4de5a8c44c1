/*
 * Locates a tag block by plain substring searches and then cuts its content into entries.
 * FindTagBlock yields offsets only; the content between contentStart and contentEnd is what
 * NextTagEntry expects, called repeatedly with the same position variable until it returns false.
 * Nothing is copied, so each entry's text is a view into the content passed in.
 */
#include "tagstring/tag_block.h"

#include "tagstring/tag_markers.h"

namespace zuattach::detail {
namespace {

constexpr std::string_view kBeginMarkerView(kBeginMarker);
constexpr std::string_view kEndMarkerView(kEndMarker);

constexpr std::string_view kEntryOpen("<<");
constexpr std::string_view kEntryClose(">>");

}  // namespace

bool FindTagBlock(std::string_view text, TagBlockBounds& bounds) {
    // The block takes in the blank before the marker when that form is found.
    std::size_t begin = text.find(" <<ZUBEGIN>>");
    std::size_t markerStart = begin + 1;
    if (begin == std::string_view::npos) {
        begin = text.find(kBeginMarkerView);
        if (begin == std::string_view::npos) {
            return false;
        }
        markerStart = begin;
    }
    // In "a <<ZUBEGIN>>x<<ZUEND>>" the block starts at 1, the marker at 2 and the content at 13;
    // the content ends at 14 and the block at 23.
    const std::size_t contentStart = markerStart + kBeginMarkerView.size();

    // Longest first: the bare marker also matches inside the other two, so trying it earlier would
    // leave their blanks outside the block.
    constexpr std::string_view kEndForms[] = {" <<ZUEND>> ", "<<ZUEND>> ", kEndMarkerView};
    for (const std::string_view form : kEndForms) {
        const std::size_t found = text.find(form, contentStart);
        if (found != std::string_view::npos) {
            bounds.start = begin;
            bounds.contentStart = contentStart;
            bounds.contentEnd = found;
            bounds.end = found + form.size();
            return true;
        }
    }
    return false;
}

bool NextTagEntry(std::string_view content, std::size_t& position, std::string_view& inner) {
    const std::size_t open = content.find(kEntryOpen, position);
    if (open == std::string_view::npos) {
        return false;
    }
    const std::size_t innerStart = open + kEntryOpen.size();
    const std::size_t close = content.find(kEntryClose, innerStart);
    // An unclosed "<<" ends the iteration, with position and inner untouched.
    if (close == std::string_view::npos) {
        return false;
    }
    std::size_t runEnd = close + kEntryClose.size();
    while (runEnd < content.size() && content[runEnd] == '>') {
        ++runEnd;
    }
    // For "<<ID:<a>>>" the first ">>" is at 7 and the run ends at 10, so the inner text is [2, 8),
    // "ID:<a>".
    const std::size_t innerEnd = runEnd - kEntryClose.size();
    inner = content.substr(innerStart, innerEnd - innerStart);
    position = runEnd;
    return true;
}

}  // namespace zuattach::detail
