// The record store of an attachment list and its cursor.
#ifndef ZUATTACH_ATTACH_RECORD_STORE_H
#define ZUATTACH_ATTACH_RECORD_STORE_H

#include <cstddef>
#include <deque>
#include <memory>

#include "zuattach/attachment_info.h"

namespace zuattach::detail {

struct AttachmentCursor {
    std::size_t index = 0;
};

// Each record is an object of its own, so adding and removing records never moves the others:
// callers hold pointers to them.
using Records = std::deque<std::unique_ptr<CZuAttachmentInfo>>;

// What a list keeps out of its class: the records and the cursor over them, made together.
struct RecordStore {
    Records m_records;
    AttachmentCursor m_cursor;
};

}  // namespace zuattach::detail

#endif  // ZUATTACH_ATTACH_RECORD_STORE_H
