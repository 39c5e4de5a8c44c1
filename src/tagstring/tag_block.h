// Finding a tag block in a text and taking the entries out of its content.
#ifndef ZUATTACH_TAGSTRING_TAG_BLOCK_H
#define ZUATTACH_TAGSTRING_TAG_BLOCK_H

#include <cstddef>
#include <string_view>

namespace zuattach::detail {

// Offsets into the text. The block runs from `start` to `end` and takes in the blanks of the
// marker forms that were found; its content runs from `contentStart` to `contentEnd`.
struct TagBlockBounds {
    std::size_t start = 0;
    std::size_t contentStart = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
};

// Finds the first tag block of `text`: the begin marker with a blank before it, else the bare
// one; then, after it, the first of the end-marker forms " <<ZUEND>> ", "<<ZUEND>> " and
// "<<ZUEND>>" that occurs at all, tried in that order. False when either marker is missing.
bool FindTagBlock(std::string_view text, TagBlockBounds& bounds);

// Takes the next entry out of a block content, starting the search at `position`: from the
// first "<<" through the first ">>" after it. Where that ">>" starts a longer run of ">", the
// entry ends at the end of the run and its inner text keeps all but the run's last two ">",
// so a value ending in ">" (an id in angle brackets) comes back whole. Sets `inner` and moves
// `position` past the entry; false when no entry is left.
bool NextTagEntry(std::string_view content, std::size_t& position, std::string_view& inner);

}  // namespace zuattach::detail

#endif  // ZUATTACH_TAGSTRING_TAG_BLOCK_H
