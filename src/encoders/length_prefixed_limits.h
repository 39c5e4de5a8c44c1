// What keeps a list or a record from the length-prefixed form: a count or a length that its
// three-digit field does not hold (TYPE_E_UNSUPFORMAT). The rules report to a sink, so that the
// Encode operations, which stop at the first fault, and ZuLengthPrefixedFaults, which names
// them all, check alike.
#ifndef ZUATTACH_ENCODERS_LENGTH_PREFIXED_LIMITS_H
#define ZUATTACH_ENCODERS_LENGTH_PREFIXED_LIMITS_H

#include <cstddef>

#include <zuattach/attachment_info.h>
#include <zuattach/attachment_info_list.h>
#include <zuattach/zu_types.h>

#include "attach/fault_sink.h"

namespace zuattach::detail {

// The list block's own part: its tag count, each tag's name and value length, then its record
// count. Whether the sink let the walk reach the end.
bool VisitListBlockLimits(CZuAttachmentInfoList& list, const FaultSink& sink);

// The length of the record block into `length`, its tags walked from the first, with its tag
// count and each tag's name and value length checked for the record `index`. Whether the sink
// let the walk reach the end.
bool MeasureRecordBlock(CZuAttachmentInfo& record, ZuLong index, const FaultSink& sink,
                        std::size_t& length);

// What the list Encode refuses, as it checks: the list block, then each record as the record
// Encode validates and measures it. The faults ZuLengthPrefixedFaults names.
bool VisitLengthPrefixedFaults(CZuAttachmentInfoList& list, const FaultSink& sink);

}  // namespace zuattach::detail

#endif  // ZUATTACH_ENCODERS_LENGTH_PREFIXED_LIMITS_H
