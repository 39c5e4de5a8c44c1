// The check both encoders make before they encode a record.
#ifndef ZUATTACH_ENCODERS_RECORD_VALIDATION_H
#define ZUATTACH_ENCODERS_RECORD_VALIDATION_H

#include <zuattach/attachment_info.h>
#include <zuattach/zu_types.h>

namespace zuattach::detail {

// S_OK if `record` has a non-empty attachment id ("Content-ID") and a non-empty display name
// ("Content-Description"), else TYPE_E_UNSUPFORMAT (a missing tag or an unbound id included).
// E_INVALIDARG for a null record. The ValidateAttachment of every encoder is this function.
ZuLong ValidateRecordForEncoding(CZuAttachmentInfo* record);

}  // namespace zuattach::detail

#endif  // ZUATTACH_ENCODERS_RECORD_VALIDATION_H
