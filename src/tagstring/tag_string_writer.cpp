#include <cstring>
#include <string>

#include <zuattach/tag_string.h>

#include "tagstring/tag_markers.h"

namespace {

// Appends "<<id::description>>" for `record`, or returns the failure of a lookup.
ZuLong AppendAttachmentEntry(CZuAttachmentInfo& record, std::string& tagString) {
    const char* id = nullptr;
    const char* description = nullptr;
    ZuLong result = record.GetTag(CZuAttachmentInfo::ZUAI_ATTACHMENT_ID, &id);
    if (ZU_FAILED(result)) {
        return result;
    }
    result = record.GetTag(CZuAttachmentInfo::ZUAI_DISPLAY_NAME, &description);
    if (ZU_FAILED(result)) {
        return result;
    }
    tagString += "<<";
    tagString += id;
    tagString += "::";
    tagString += description;
    tagString += ">>";
    return S_OK;
}

}  // namespace

ZuLong ZUATTACH_CALL CreateTagStringFromList(CZuAttachmentInfoList* list, ZuULong* size,
                                             char* buffer) {
    if (list == nullptr || size == nullptr || buffer == nullptr) {
        return E_INVALIDARG;
    }
    const char* messageId = nullptr;
    ZuLong result = list->GetReferenceID_Native(&messageId);
    if (ZU_FAILED(result)) {
        return result;
    }

    std::string tagString = " ";
    tagString += zuattach::detail::kBeginMarker;
    tagString += " <<UID:";
    tagString += messageId;
    tagString += ">>";
    list->ResetAttachmentIterator();
    CZuAttachmentInfo* record = nullptr;
    while (list->GetNextAttachment(&record) == S_OK) {
        result = AppendAttachmentEntry(*record, tagString);
        if (ZU_FAILED(result)) {
            return result;
        }
    }
    tagString += ' ';
    tagString += zuattach::detail::kEndMarker;
    tagString += ' ';

    const std::size_t existing = std::strlen(buffer);
    const std::size_t combined = existing + tagString.size();
    const ZuULong capacity = *size;
    *size = static_cast<ZuULong>(combined + 2);
    if (combined >= capacity) {
        return TYPE_E_BUFFERTOOSMALL;
    }
    std::memcpy(buffer + existing, tagString.c_str(), tagString.size() + 1);
    return S_OK;
}
