// The tag map of a tag list, ordered by name, and the list's cursor into it.
//
// Up to kSmallCapacity tags are kept in a sorted array inside the map, so a record costs one
// allocation for its map plus one per tag, and a copy of it only one. Beyond that the tags move
// into a balanced tree, which keeps lists with very many tags free of quadratic costs.
#ifndef ZUATTACH_ATTACH_TAG_MAP_H
#define ZUATTACH_ATTACH_TAG_MAP_H

#include <cstddef>
#include <memory>
#include <set>
#include <string_view>

#include "attach/shared_tag.h"

namespace zuattach::detail {

using LargeTagSet = std::set<SharedTag, TagOrder>;

struct TagCursor {
    std::size_t index = 0;                 // while the tags are in the array
    LargeTagSet::const_iterator position;  // once they are in the tree
};

// A struct, as the public header declares it.
struct TagMap {
  public:
    TagMap() noexcept { Rewind(m_cursor); }
    TagMap(const TagMap& source);
    TagMap& operator=(const TagMap&) = delete;

    // Replaces this map's tags by those of `source`; running out of memory leaves this map as
    // it was.
    void Assign(const TagMap& source);
    const SharedTag* Find(std::string_view name) const;
    // Stores or replaces the tag. The new tag is made before the old one goes, so running out
    // of memory leaves the old value in place.
    void Store(std::string_view name, std::string_view value);
    bool Remove(std::string_view name);
    void Clear() noexcept;
    std::size_t Size() const noexcept { return m_large ? m_large->size() : m_smallCount; }

    void Rewind(TagCursor& at) const noexcept;
    // The tag at `at`, stepping on; null past the last tag.
    const SharedTag* Next(TagCursor& at) const noexcept;

    // Kept in the same allocation as the tags; the tag list's m_cursor points here.
    TagCursor m_cursor;

  private:
    // Room for the six predefined tags of a record and a few more, in a map small enough for
    // the allocator's fast bins.
    static constexpr std::size_t kSmallCapacity = 10;

    SharedTag* SmallBegin() noexcept { return m_small; }
    SharedTag* SmallEnd() noexcept { return m_small + m_smallCount; }
    void StoreSmall(std::string_view name, std::string_view value);
    void StoreLarge(std::string_view name, std::string_view value);
    void Swap(TagMap& other) noexcept;

    SharedTag m_small[kSmallCapacity];
    std::size_t m_smallCount = 0;
    std::unique_ptr<LargeTagSet> m_large;  // set once the array overflows
};

}  // namespace zuattach::detail

#endif  // ZUATTACH_ATTACH_TAG_MAP_H
