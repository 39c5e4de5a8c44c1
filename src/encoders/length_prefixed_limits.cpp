/*
 * Walks a list and then its records, reporting each count or length above 999 to a sink whose
 * answer decides whether the walk goes on. A check yields true both when the value fits and when
 * the sink lets a fault pass, so true means that the end was reached, not that the list can be
 * encoded. The walks move the iterators held by the list and its records, so a caller in the
 * middle of its own iteration loses its place.
 */
#include "encoders/length_prefixed_limits.h"

#include <cstring>

#include <zuattach/list_faults.h>
#include <zuattach/zu_result.h>

#include "encoders/encoder_validation.h"
#include "encoders/length_prefixed.h"

namespace zuattach::detail {
namespace {

// A count of `kind` past a number field; whether the walk goes on.
bool CheckCount(std::size_t count, ZuLong kind, ZuLong index, const FaultSink& sink) {
    // 999 passes without a report; 1000 is reported, and the sink's answer becomes the result.
    return FitsNumberField(count) || sink.Report({TYPE_E_UNSUPFORMAT, kind, index, kNoOtherRecord,
                                                  nullptr, nullptr, FaultNumber(count)});
}

// The name, then the value, of one tag; whether the walk goes on.
bool CheckTag(const char* name, std::size_t nameLength, const char* value, std::size_t valueLength,
              ZuLong index, const FaultSink& sink) {
    // A tag with both parts too long gives two reports, name first, unless the sink stops at the
    // first.
    return (FitsNumberField(nameLength) ||
            sink.Report({TYPE_E_UNSUPFORMAT, ZU_FAULT_NAME_TOO_LONG, index, kNoOtherRecord, name,
                         value, FaultNumber(nameLength)})) &&
           (FitsNumberField(valueLength) ||
            sink.Report({TYPE_E_UNSUPFORMAT, ZU_FAULT_VALUE_TOO_LONG, index, kNoOtherRecord, name,
                         value, FaultNumber(valueLength)}));
}

}  // namespace

bool VisitListBlockLimits(CZuAttachmentInfoList& list, const FaultSink& sink) {
    ZuULong tagCount = 0;
    list.GetNumTags(&tagCount);
    if (!CheckCount(tagCount, ZU_FAULT_TOO_MANY_TAGS, kTheList, sink)) {
        return false;
    }
    list.ResetTagIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (list.GetNextTag(&name, &value) == S_OK) {
        if (!CheckTag(name, std::strlen(name), value, std::strlen(value), kTheList, sink)) {
            return false;
        }
    }
    // Checked after the tags, the order in which ReadListBlock reads the block.
    ZuULong recordCount = 0;
    list.GetNumAttachmentItems(&recordCount);
    return CheckCount(recordCount, ZU_FAULT_TOO_MANY_RECORDS, kTheList, sink);
}

// On false, `length` is either untouched or covers only the tags before the stop, so it is usable
// only after true.
bool MeasureRecordBlock(CZuAttachmentInfo& record, ZuLong index, const FaultSink& sink,
                        std::size_t& length) {
    ZuULong tagCount = 0;
    record.GetNumTags(&tagCount);
    if (!CheckCount(tagCount, ZU_FAULT_TOO_MANY_TAGS, index, sink)) {
        return false;
    }
    // The version and tag count fields, then the tag entries.
    length = 2 * kNumberFieldWidth;
    record.ResetTagIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (record.GetNextTag(&name, &value) == S_OK) {
        const std::size_t nameLength = std::strlen(name);
        const std::size_t valueLength = std::strlen(value);
        if (!CheckTag(name, nameLength, value, valueLength, index, sink)) {
            return false;
        }
        // Real lengths are added even where the sink let an overlong one pass. A single tag `a`
        // with value `bc` gives 6 + 6 + 1 + 2 = 15.
        length += kTagEntryOverhead + nameLength + valueLength;
    }
    return true;
}

bool VisitLengthPrefixedFaults(CZuAttachmentInfoList& list, const FaultSink& sink) {
    if (!VisitListBlockLimits(list, sink)) {
        return false;
    }
    list.ResetAttachmentIterator();
    CZuAttachmentInfo* record = nullptr;
    for (ZuLong index = 0; list.GetNextAttachment(&record) == S_OK; ++index) {
        std::size_t length = 0;
        // The measuring rewinds the record's tags itself, so it does not depend on where the
        // validation leaves the iterator. Here it runs for its reports, and the length is dropped.
        if (!VisitRecordFaults(*record, index, sink).goesOn ||
            !MeasureRecordBlock(*record, index, sink, length)) {
            return false;
        }
    }
    return true;
}

}  // namespace zuattach::detail

ZuLong ZUATTACH_CALL ZuLengthPrefixedFaults(CZuAttachmentInfoList* list, ZuListFaultSink sink,
                                            void* context) {
    return zuattach::detail::RunListRules(list, sink, context,
                                          zuattach::detail::VisitLengthPrefixedFaults);
}
