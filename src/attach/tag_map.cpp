/*
 * Keeps named tags sorted in one of two stores: while m_large is null, the first m_smallCount
 * slots of m_small hold them; otherwise the tree holds them all and m_smallCount is 0. Find,
 * Store, Remove and Next test m_large first and work on that store alone. Removing tags never
 * brings the array back, but Clear does. A walk calls Rewind on a cursor, then Next until it
 * returns null.
 */
#include "attach/tag_map.h"

#include <algorithm>
#include <utility>

namespace zuattach::detail {

TagMap::TagMap(const TagMap& source)
    : m_smallCount(source.m_smallCount),
      m_large(source.m_large ? std::make_unique<LargeTagSet>(*source.m_large) : nullptr) {
    std::copy(source.m_small, source.m_small + source.m_smallCount, m_small);
    // A copied iterator would point into the source's tree, so the copy starts its own walk.
    Rewind(m_cursor);
}

void TagMap::Assign(const TagMap& source) {
    TagMap copy(source);
    Swap(copy);
}

void TagMap::Swap(TagMap& other) noexcept {
    // Swaps every slot, since either map may hold more tags. The cursors stay behind, so a walk
    // must be rewound after Assign.
    std::swap_ranges(m_small, m_small + kSmallCapacity, other.m_small);
    std::swap(m_smallCount, other.m_smallCount);
    m_large.swap(other.m_large);
}

const SharedTag* TagMap::Find(std::string_view name) const {
    if (m_large) {
        const auto found = m_large->find(name);
        return found == m_large->end() ? nullptr : &*found;
    }
    const SharedTag* end = m_small + m_smallCount;
    const SharedTag* found = std::lower_bound(m_small, end, name, TagOrder());
    return found != end && found->Name() == name ? found : nullptr;
}

void TagMap::Store(std::string_view name, std::string_view value) {
    if (m_large) {
        StoreLarge(name, value);
    } else {
        StoreSmall(name, value);
    }
}

void TagMap::StoreSmall(std::string_view name, std::string_view value) {
    SharedTag* position = std::lower_bound(SmallBegin(), SmallEnd(), name, TagOrder());
    const bool replaces = position != SmallEnd() && position->Name() == name;
    SharedTag tag(name, value);  // before anything changes: name and value may be stored texts
    if (replaces) {
        *position = std::move(tag);
        return;
    }
    // Only a new name gets here: with 10 tags stored, replacing one keeps the array, while an
    // eleventh name moves them to the tree.
    if (m_smallCount < kSmallCapacity) {
        std::move_backward(position, SmallEnd(), SmallEnd() + 1);
        *position = std::move(tag);
        ++m_smallCount;
        return;
    }
    // The array is full: move every tag into the tree. The array is only emptied once the tree
    // holds them all.
    auto large = std::make_unique<LargeTagSet>(SmallBegin(), SmallEnd());
    large->insert(std::move(tag));
    std::fill(SmallBegin(), SmallEnd(), SharedTag());
    m_smallCount = 0;
    m_large = std::move(large);
}

void TagMap::StoreLarge(std::string_view name, std::string_view value) {
    const auto position = m_large->lower_bound(name);
    if (position == m_large->end() || position->Name() != name) {
        m_large->emplace_hint(position, name, value);
        return;
    }
    SharedTag tag(name, value);
    // Set elements are const, so the node is taken out to change its value. Its successor, read
    // before extract, is the exact hint for relinking it without another allocation.
    const auto next = std::next(position);
    LargeTagSet::node_type node = m_large->extract(position);
    node.value() = std::move(tag);
    m_large->insert(next, std::move(node));
}

bool TagMap::Remove(std::string_view name) {
    if (m_large) {
        const auto found = m_large->find(name);
        if (found == m_large->end()) {
            return false;
        }
        m_large->erase(found);
        return true;
    }
    SharedTag* position = std::lower_bound(SmallBegin(), SmallEnd(), name, TagOrder());
    if (position == SmallEnd() || position->Name() != name) {
        return false;
    }
    std::move(position + 1, SmallEnd(), position);
    --m_smallCount;
    // When the last tag is removed nothing was shifted, and this line alone drops it.
    m_small[m_smallCount] = SharedTag();
    return true;
}

void TagMap::Clear() noexcept {
    std::fill(SmallBegin(), SmallEnd(), SharedTag());
    m_smallCount = 0;
    m_large.reset();
}

void TagMap::Rewind(TagCursor& at) const noexcept {
    at.index = 0;
    at.position = m_large ? m_large->begin() : LargeTagSet::const_iterator();
}

const SharedTag* TagMap::Next(TagCursor& at) const noexcept {
    if (m_large) {
        // The cursor stays at the end, so further calls return null again.
        if (at.position == m_large->end()) {
            return nullptr;
        }
        return &*at.position++;
    }
    if (at.index >= m_smallCount) {
        return nullptr;
    }
    return &m_small[at.index++];
}

}  // namespace zuattach::detail
