#include "attach/name_table.h"

#include <new>

namespace zuattach::detail {

const std::string* NameTable::Find(ZuLong id) const {
    const auto found = m_names.find(id);
    return found == m_names.end() ? nullptr : &found->second;
}

NameTable* ShareEmptyNames() noexcept {
    // Built in static storage and never destroyed, so that lists destroyed during program exit
    // may still release it. Its own reference keeps the count above zero.
    alignas(NameTable) static unsigned char storage[sizeof(NameTable)];
    static NameTable* const empty = ::new (storage) NameTable();
    return ShareNames(empty);
}

NameTable* ShareNames(NameTable* table) noexcept {
    table->m_sharers.fetch_add(1, std::memory_order_relaxed);
    return table;
}

void ReleaseNames(NameTable* table) noexcept {
    if (table->m_sharers.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete table;
    }
}

void MakeNamesWritable(NameTable*& table) {
    if (table->m_sharers.load(std::memory_order_acquire) == 1) {
        return;
    }
    NameTable* own = new NameTable(table->m_names);
    ReleaseNames(table);
    table = own;
}

}  // namespace zuattach::detail
