// The tag map of a tag list, ordered by name, and the list's cursor into it.
#ifndef ZUATTACH_ATTACH_TAG_MAP_H
#define ZUATTACH_ATTACH_TAG_MAP_H

#include <set>
#include <string_view>

#include "attach/tag.h"

namespace zuattach_detail {

// A node-based set: stored names and values never move while their tag stays.
using TagSet = std::set<Tag, TagOrder>;

struct TagCursor {
    TagSet::const_iterator position;
};

struct TagMap {
    TagMap() { Rewind(); }
    explicit TagMap(const TagSet& source) : tags(source) { Rewind(); }
    TagMap(const TagMap&) = delete;
    TagMap& operator=(const TagMap&) = delete;

    void Rewind() { cursor.position = tags.begin(); }
    const Tag* Find(std::string_view name) const;
    // Stores or replaces the tag. The new tag is made before the old one goes, so running out
    // of memory leaves the old value in place.
    void Store(std::string_view name, std::string_view value);
    bool Remove(std::string_view name);

    TagSet tags;
    // Kept in the same allocation as the tags; the tag list's cursor field points here.
    TagCursor cursor;
};

}  // namespace zuattach_detail

#endif  // ZUATTACH_ATTACH_TAG_MAP_H
