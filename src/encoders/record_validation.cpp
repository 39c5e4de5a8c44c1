/*
 * Checks the two required tags in turn and refuses the record at the first one that is missing or
 * empty.
 */
#include "encoders/record_validation.h"

#include <zuattach/zu_result.h>

namespace zuattach::detail {
namespace {

bool HasNonEmptyTag(CZuAttachmentInfo& record, CZuAttachmentInfo::ZUAI_TAG_IDS id) {
    const char* value = nullptr;
    // `value` is read only after a successful lookup, so a tag that cannot be fetched counts as
    // empty.
    return ZU_SUCCEEDED(record.GetTag(id, &value)) && value[0] != '\0';
}

}  // namespace

ZuLong ValidateRecordForEncoding(CZuAttachmentInfo* record) {
    if (record == nullptr) {
        return E_INVALIDARG;
    }
    if (!HasNonEmptyTag(*record, CZuAttachmentInfo::ZUAI_ATTACHMENT_ID) ||
        !HasNonEmptyTag(*record, CZuAttachmentInfo::ZUAI_DISPLAY_NAME)) {
        return TYPE_E_UNSUPFORMAT;
    }
    return S_OK;
}

}  // namespace zuattach::detail
