// The record store of an attachment list and its cursor.
#ifndef ZUATTACH_ATTACH_RECORD_STORE_H
#define ZUATTACH_ATTACH_RECORD_STORE_H

#include <cstddef>
#include <deque>

#include "zuattach/attachment_info.h"

namespace zuattach::detail {

// Owns its records. It holds pointers, so adding and removing records never moves the others.
struct RecordStore {
    RecordStore() = default;
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;
    ~RecordStore() { Clear(); }

    void Clear() noexcept {
        for (CZuAttachmentInfo* record : m_records) {
            delete record;
        }
        m_records.clear();
    }

    std::deque<CZuAttachmentInfo*> m_records;
};

struct AttachmentCursor {
    std::size_t index = 0;
};

}  // namespace zuattach::detail

#endif  // ZUATTACH_ATTACH_RECORD_STORE_H
