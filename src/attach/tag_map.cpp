#include "attach/tag_map.h"

#include <utility>

namespace zuattach_detail {

const Tag* TagMap::Find(std::string_view name) const {
    const auto found = tags.find(name);
    return found == tags.end() ? nullptr : &*found;
}

void TagMap::Store(std::string_view name, std::string_view value) {
    const auto position = tags.lower_bound(name);
    if (position == tags.end() || position->Name() != name) {
        tags.emplace_hint(position, name, value);
        return;
    }
    // Build the replacement as a detached node first: name and value may even point into the
    // tag being replaced.
    TagSet spare;
    spare.emplace(name, value);
    TagSet::node_type replacement = spare.extract(spare.begin());
    const auto next = tags.erase(position);
    tags.insert(next, std::move(replacement));
}

bool TagMap::Remove(std::string_view name) {
    const auto found = tags.find(name);
    if (found == tags.end()) {
        return false;
    }
    tags.erase(found);
    return true;
}

}  // namespace zuattach_detail
