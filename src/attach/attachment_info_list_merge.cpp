// Merge: pairs the records of another list with this list's records by display name.
#include <cstring>
#include <memory>

#include "attach/record_store.h"
#include "zuattach/attachment_info_list.h"

namespace {

// Looks for the first record of `records` with the display name `displayName` and without the
// link tag, and stores the link tag with `attachmentId` on it. Records appended earlier in the
// same merge take part, so the bound is the current count on every step.
ZuLong LinkPartner(std::deque<CZuAttachmentInfo*>& records, const char* displayName,
                   const char* attachmentId, const char* name, bool* linked) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        CZuAttachmentInfo* candidate = records[i];
        const char* candidateName = nullptr;
        const ZuLong result = candidate->GetDisplayName(&candidateName);
        if (ZU_FAILED(result)) {
            return result;
        }
        const char* existingLink = nullptr;
        if (std::strcmp(candidateName, displayName) != 0 ||
            ZU_SUCCEEDED(candidate->GetTag(name, &existingLink))) {
            continue;
        }
        *linked = true;
        return candidate->AddTag(name, attachmentId);
    }
    *linked = false;
    return S_OK;
}

}  // namespace

ZuLong CZuAttachmentInfoList::Merge(CZuAttachmentInfoList* other, const char* name) {
    if (other == nullptr) {
        return E_INVALIDARG;
    }
    std::deque<CZuAttachmentInfo*>& records = m_records->m_records;
    for (CZuAttachmentInfo* record : records) {
        record->RemoveTag(name);
    }
    // Noted once: when `other` is this list, the records appended below are not visited.
    ZuULong count = 0;
    other->GetNumAttachmentItems(&count);
    for (ZuULong index = 0; index < count; ++index) {
        CZuAttachmentInfo* source = nullptr;
        other->GetAttachment(index, &source);
        const char* displayName = nullptr;
        ZuLong result = source->GetDisplayName(&displayName);
        if (ZU_FAILED(result)) {
            return result;
        }
        const char* attachmentId = nullptr;
        result = source->GetAttachmentID(&attachmentId);
        if (ZU_FAILED(result)) {
            return result;
        }
        bool linked = false;
        result = LinkPartner(records, displayName, attachmentId, name, &linked);
        if (ZU_FAILED(result)) {
            return result;
        }
        if (linked) {
            continue;
        }
        std::unique_ptr<CZuAttachmentInfo> copy(new CZuAttachmentInfo(*source));
        result = copy->RemoveAttachmentID();
        if (ZU_FAILED(result)) {
            return result;
        }
        result = copy->AddTag(name, attachmentId);
        if (ZU_FAILED(result)) {
            return result;
        }
        records.push_back(copy.get());
        copy.release();
        m_cursor->index = 0;
    }
    return S_OK;
}
