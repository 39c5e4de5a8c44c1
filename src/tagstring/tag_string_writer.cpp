#include <cstring>
#include <string>
#include <string_view>

#include <zuattach/tag_string.h>

#include "tagstring/tag_markers.h"
#include "util/checked_size.h"

using zuattach::util::AddToSize;

namespace {

constexpr std::size_t kMessageIdOpening = sizeof " <<UID:" - 1;
constexpr std::size_t kEntryOverhead = sizeof "<<::>>" - 1;
// The blank before the begin marker, ">>" after the message id, the end marker's blanks.
constexpr std::size_t kFrameOverhead = 1 + 2 + 2;

// The text of each record's entry, or the failure of a lookup.
struct Entry {
    const char* id;
    const char* description;
};

ZuLong EntryOf(CZuAttachmentInfo& record, Entry& entry) {
    const ZuLong result = record.GetTag(CZuAttachmentInfo::ZUAI_ATTACHMENT_ID, &entry.id);
    if (ZU_FAILED(result)) {
        return result;
    }
    return record.GetTag(CZuAttachmentInfo::ZUAI_DISPLAY_NAME, &entry.description);
}

// Walks the records from the first: `visit(entry)` for each, or the failure of a lookup.
template <typename Visit>
ZuLong ForEachEntry(CZuAttachmentInfoList& list, Visit visit) {
    list.ResetAttachmentIterator();
    CZuAttachmentInfo* record = nullptr;
    while (list.GetNextAttachment(&record) == S_OK) {
        Entry entry{};
        const ZuLong result = EntryOf(*record, entry);
        if (ZU_FAILED(result)) {
            return result;
        }
        if (!visit(entry)) {
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

}  // namespace

ZuLong ZUATTACH_CALL CreateTagStringFromList(CZuAttachmentInfoList* list, ZuULong* size,
                                             char* buffer) {
    if (list == nullptr || size == nullptr || buffer == nullptr) {
        return E_INVALIDARG;
    }
    // The text to append to must end within the capacity: past it, the buffer is not the
    // caller's to read.
    const ZuULong capacity = *size;
    const std::size_t existing = strnlen(buffer, capacity);
    if (existing == capacity) {
        return E_INVALIDARG;
    }
    const char* messageId = nullptr;
    ZuLong result = list->GetReferenceID_Native(&messageId);
    if (ZU_FAILED(result)) {
        return result;
    }

    // The combined length, measured first: a size that a ZuULong cannot report fails before
    // anything is built.
    const std::string_view beginMarker = zuattach::detail::kBeginMarker;
    const std::string_view endMarker = zuattach::detail::kEndMarker;
    std::size_t combined = existing;
    bool fits = AddToSize(combined, kFrameOverhead + beginMarker.size() + kMessageIdOpening +
                                        endMarker.size()) &&
                AddToSize(combined, std::strlen(messageId));
    if (!fits) {
        return E_OUTOFMEMORY;
    }
    result = ForEachEntry(*list, [&](const Entry& entry) {
        return AddToSize(combined, kEntryOverhead) && AddToSize(combined, std::strlen(entry.id)) &&
               AddToSize(combined, std::strlen(entry.description));
    });
    if (ZU_SUCCEEDED(result)) {
        result = zuattach::util::ReportLengthPlusTwo(combined, size);
    }
    if (result != S_OK) {
        return result;
    }

    std::string tagString = " ";
    tagString.reserve(combined - existing);
    tagString += beginMarker;
    tagString += " <<UID:";
    tagString += messageId;
    tagString += ">>";
    ForEachEntry(*list, [&](const Entry& entry) {
        tagString += "<<";
        tagString += entry.id;
        tagString += "::";
        tagString += entry.description;
        tagString += ">>";
        return true;
    });
    tagString += ' ';
    tagString += endMarker;
    tagString += ' ';
    std::memcpy(buffer + existing, tagString.c_str(), tagString.size() + 1);
    return S_OK;
}
