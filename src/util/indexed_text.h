// Texts with their index in a sequence, in an order that finds equal texts quickly: by a hash of
// each text, then by the text, then by the index. Equal texts end side by side in index order,
// and most comparisons compare the hashes alone, without reading texts that lie all over the
// records. Colliding hashes, which crafted texts could bring about, only leave more texts to
// compare: sorting and searching stay O(N log N) comparisons whatever the texts are.
#ifndef ZUATTACH_UTIL_INDEXED_TEXT_H
#define ZUATTACH_UTIL_INDEXED_TEXT_H

#include <cstddef>
#include <functional>
#include <string_view>

namespace zuattach::util {

struct IndexedText {
    IndexedText(std::string_view t, std::size_t i)
        : text(t), index(i), hash(std::hash<std::string_view>()(t)) {}

    std::string_view text;
    std::size_t index;
    std::size_t hash;
};

inline bool SameText(const IndexedText& a, const IndexedText& b) {
    return a.hash == b.hash && a.text == b.text;
}

// The order above, the index last.
inline bool IndexedTextBefore(const IndexedText& a, const IndexedText& b) {
    if (a.hash != b.hash) {
        return a.hash < b.hash;
    }
    const int order = a.text.compare(b.text);
    return order < 0 || (order == 0 && a.index < b.index);
}

// The order above without the index, for finding the first entry of a text.
inline bool IndexedTextBeforeText(const IndexedText& a, const IndexedText& text) {
    return a.hash != text.hash ? a.hash < text.hash : a.text.compare(text.text) < 0;
}

}  // namespace zuattach::util

#endif  // ZUATTACH_UTIL_INDEXED_TEXT_H
