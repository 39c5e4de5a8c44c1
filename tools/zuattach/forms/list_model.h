// A plain copy of an attachment list: what the JSON form and the table work on, without the
// library's objects.
#ifndef ZUATTACH_TOOL_LIST_MODEL_H
#define ZUATTACH_TOOL_LIST_MODEL_H

#include <string>
#include <vector>

namespace zuattach::cli {

struct Tag {
    std::string name;
    std::string value;
};

inline bool operator==(const Tag& a, const Tag& b) {
    return a.name == b.name && a.value == b.value;
}

using Tags = std::vector<Tag>;

struct ListModel {
    Tags listTags;
    std::vector<Tags> records;
};

inline bool operator==(const ListModel& a, const ListModel& b) {
    return a.listTags == b.listTags && a.records == b.records;
}

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_LIST_MODEL_H
