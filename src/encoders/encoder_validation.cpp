/*
 * Checks whether attachment records can be encoded and reports what it finds to a sink, whose
 * answer decides whether checking goes on. The record rule looks at one record alone. The list
 * walk adds the search for repeats: RepeatedValues groups equal values before the walk starts, and
 * CheckRepeat then asks it, record by record, for an earlier holder of the same value. A single
 * record's validation keeps just the first fault, while ZuValidationFaults passes the full walk to
 * RunListRules with the caller's sink.
 */
#include "encoders/encoder_validation.h"

#include <algorithm>

#include <zuattach/attachment_encoder.h>
#include <zuattach/list_faults.h>
#include <zuattach/zu_result.h>

#include "attach/predefined_tags.h"
#include "util/indexed_text.h"

// The abstract encoder keeps no state, so its constructors and assignment have nothing to do.
// They are defined here, not in the header, so that the library exports them with the class.
CZuAttachmentEncoder::CZuAttachmentEncoder() = default;
CZuAttachmentEncoder::CZuAttachmentEncoder(const CZuAttachmentEncoder&) = default;
CZuAttachmentEncoder& CZuAttachmentEncoder::operator=(const CZuAttachmentEncoder&) = default;

namespace zuattach::detail {
namespace {

// Whether tag `id` of the record `index` has a value that is not empty; reports it when not.
bool HasNonEmptyTag(CZuAttachmentInfo& record, CZuAttachmentInfo::ZUAI_TAG_IDS id, const char* name,
                    ZuLong index, const FaultSink& sink, bool& goesOn) {
    const char* value = nullptr;
    // goesOn is written only when a fault is reported, so the caller must set it to true
    // beforehand.
    if (ZU_FAILED(record.GetTag(id, &value))) {
        goesOn = sink.Report(
            {TYPE_E_UNSUPFORMAT, ZU_FAULT_TAG_MISSING, index, kNoOtherRecord, name, nullptr, 0});
        return false;
    }
    if (value[0] == '\0') {
        goesOn = sink.Report(
            {TYPE_E_UNSUPFORMAT, ZU_FAULT_TAG_EMPTY, index, kNoOtherRecord, name, value, 0});
        return false;
    }
    return true;
}

}  // namespace

RecordVerdict VisitRecordFaults(CZuAttachmentInfo& record, ZuLong index, const FaultSink& sink) {
    RecordVerdict verdict;
    verdict.idRefused = !HasNonEmptyTag(record, CZuAttachmentInfo::ZUAI_ATTACHMENT_ID,
                                        kAttachmentIdTag, index, sink, verdict.goesOn);
    // If the sink stops at the id, the name stays unchecked and nameRefused stays false, so
    // callers must test goesOn before they rely on that flag.
    if (verdict.goesOn) {
        verdict.nameRefused = !HasNonEmptyTag(record, CZuAttachmentInfo::ZUAI_DISPLAY_NAME,
                                              kDisplayNameTag, index, sink, verdict.goesOn);
    }
    return verdict;
}

ZuLong ValidateRecordForEncoding(CZuAttachmentInfo* record) {
    if (record == nullptr) {
        return E_INVALIDARG;
    }
    FirstFault first;
    // The verdict can be dropped because the sink has already kept the code; index 0 stands in for
    // a position, as no list is involved.
    VisitRecordFaults(*record, 0, first.Sink());
    return first.Code();
}

RecordVerdict RefuseOnFailure(ZuLong result, ZuLong index, const FaultSink& sink) {
    RecordVerdict verdict;
    if (ZU_FAILED(result)) {
        verdict.goesOn =
            sink.Report({result, kRecordRefused, index, kNoOtherRecord, nullptr, nullptr, 0});
        // A bare code does not tell which tag failed, so both are refused: neither value is looked
        // up or taken, and a later record with the same id is not reported as repeating this one.
        verdict.idRefused = true;
        verdict.nameRefused = true;
    }
    return verdict;
}

RepeatedValues::RepeatedValues(CZuAttachmentInfoList& list, ZuULong count,
                               CZuAttachmentInfo::ZUAI_TAG_IDS id) {
    std::vector<util::IndexedText> texts;
    texts.reserve(count);
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        const char* value = nullptr;
        if (list.GetAttachment(i, &record) == S_OK && record->GetTag(id, &value) == S_OK) {
            texts.emplace_back(value, i);
        }
    }
    // Equal values end side by side, in index order.
    std::sort(texts.begin(), texts.end(), util::IndexedTextBefore);
    m_groupOf.assign(count, kNone);
    m_firstTaken.reserve(texts.size());
    // For the values "b", "a", "b" the sorted order is records 1, 0, 2, which gives m_groupOf {1,
    // 0, 1} and two groups, both still kNone.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i == 0 || !util::SameText(texts[i], texts[i - 1])) {
            m_firstTaken.push_back(kNone);
        }
        m_groupOf[texts[i].index] = m_firstTaken.size() - 1;
    }
}

// With those groups, Take(0) stores 0 and returns -1, and Take(2) returns 0. The stored index is
// never replaced, so a third equal value would also be reported against record 0.
ZuLong RepeatedValues::Take(std::size_t index) {
    if (index >= m_groupOf.size() || m_groupOf[index] == kNone) {
        return -1;
    }
    std::size_t& first = m_firstTaken[m_groupOf[index]];
    if (first == kNone) {
        first = index;
        return -1;
    }
    return static_cast<ZuLong>(first);
}

bool CheckRepeat(CZuAttachmentInfo& record, std::size_t index, CZuAttachmentInfo::ZUAI_TAG_IDS id,
                 RepeatedValues& values, const FaultSink& sink) {
    const bool isId = id == CZuAttachmentInfo::ZUAI_ATTACHMENT_ID;
    const char* name = isId ? kAttachmentIdTag : kDisplayNameTag;
    const ZuLong at = static_cast<ZuLong>(index);
    const char* value = nullptr;
    const ZuLong result = record.GetTag(id, &value);
    // Reached when the check accepted a record whose tag cannot be read, as a replaced
    // ValidateAttachment may; the lookup's own code is passed on.
    if (ZU_FAILED(result)) {
        return sink.Report({result, ZU_FAULT_TAG_MISSING, at, kNoOtherRecord, name, nullptr, 0});
    }
    const ZuLong other = values.Take(index);
    // Without an earlier holder the sink is not called and the walk continues.
    return other < 0 || sink.Report({isId ? TYPE_E_DUPLICATEID : TYPE_E_NAMECONFLICT,
                                     ZU_FAULT_TAG_REPEATED, at, other, name, value, 0});
}

bool VisitValidationFaults(CZuAttachmentInfoList& list, const FaultSink& sink) {
    return VisitListValidation(list, sink, VisitRecordFaults);
}

}  // namespace zuattach::detail

ZuLong ZUATTACH_CALL ZuValidationFaults(CZuAttachmentInfoList* list, ZuListFaultSink sink,
                                        void* context) {
    return zuattach::detail::RunListRules(list, sink, context,
                                          zuattach::detail::VisitValidationFaults);
}
