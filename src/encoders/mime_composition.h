// The MIME encoder's composition of a list and a record, and with it the rule of what it
// refuses (ZU_E_INVALIDDATA): a tag that cannot be a header field, a list "Content-Type" that
// cannot take a boundary, and a record line that the caller's boundary delimits. Each fault
// goes to a sink, so that the Encode operations, which stop at the first, and ZuMimeFaults,
// which names them all, check alike.
#ifndef ZUATTACH_ENCODERS_MIME_COMPOSITION_H
#define ZUATTACH_ENCODERS_MIME_COMPOSITION_H

#include <zuattach/attachment_info.h>
#include <zuattach/attachment_info_list.h>
#include <zuattach/zu_types.h>

#include "attach/fault_sink.h"
#include "dw/dw_entity.h"

namespace zuattach::detail {

// One field per tag of `record`, in the order of its walk, into `headers`; a tag that cannot
// be a field is reported for the record `index` and left out. Whether the sink let the walk
// reach the end.
bool ComposeRecord(CZuAttachmentInfo& record, ZuLong index, dw::DwHeaders& headers,
                   const FaultSink& sink);

// The message of `list` as the list Encode writes it, before it is assembled: "MIME-Version",
// the list tags as fields (any spelling of "Content-Type" and "MIME-Version" as that field),
// and a body part per record. What it reports is left out. Whether the sink let the walk reach
// the end.
bool ComposeList(CZuAttachmentInfoList& list, dw::DwMessage& message, const FaultSink& sink);

// What the list Encode refuses: the faults of its composition, then those of the list
// validation, which it answers with once it has written the text. The faults ZuMimeFaults
// names.
bool VisitMimeFaults(CZuAttachmentInfoList& list, const FaultSink& sink);

}  // namespace zuattach::detail

#endif  // ZUATTACH_ENCODERS_MIME_COMPOSITION_H
