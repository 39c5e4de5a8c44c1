// The name table of a tag list: tag ids bound to tag names.
//
// Tables are shared between copies and copied on the first change (SetTagName,
// RemoveAllTagNames), so records, whose bindings never change after construction, all use the
// same table. The count of sharers is atomic because copies may live on different threads.
#ifndef ZUATTACH_ATTACH_NAME_TABLE_H
#define ZUATTACH_ATTACH_NAME_TABLE_H

#include <atomic>
#include <cstddef>
#include <map>
#include <string>

#include "zuattach/zu_types.h"

namespace zuattach::detail {

struct NameTable {
    NameTable() noexcept {}
    explicit NameTable(const std::map<ZuLong, std::string>& source) : m_names(source) {}
    NameTable(const NameTable&) = delete;
    NameTable& operator=(const NameTable&) = delete;

    const std::string* Find(ZuLong id) const;

    std::atomic<std::size_t> m_sharers{1};
    std::map<ZuLong, std::string> m_names;
};

// The empty table that new tag lists share; it is never freed.
NameTable* ShareEmptyNames() noexcept;
NameTable* ShareNames(NameTable* table) noexcept;
void ReleaseNames(NameTable* table) noexcept;
// Gives the caller a table of its own with the same bindings, to change. Leaves `table` as it
// was if memory runs out.
void MakeNamesWritable(NameTable*& table);

}  // namespace zuattach::detail

#endif  // ZUATTACH_ATTACH_NAME_TABLE_H
