// The validation of the encoders: a record needs a non-empty attachment id and display name,
// and the MIME encoder's list validation also refuses records that repeat the id or the name
// of an earlier one. Each rule reports its faults to a sink, so that the operations, which stop
// at the first fault, and ZuValidationFaults, which names them all, check alike.
#ifndef ZUATTACH_ENCODERS_ENCODER_VALIDATION_H
#define ZUATTACH_ENCODERS_ENCODER_VALIDATION_H

#include <cstddef>
#include <vector>

#include <zuattach/attachment_info.h>
#include <zuattach/attachment_info_list.h>
#include <zuattach/zu_types.h>

#include "attach/fault_sink.h"

namespace zuattach::detail {

// What the check of one record found: whether the sink wants more, and which of the two tags
// it refused, which then count for no repeat.
struct RecordVerdict {
    bool goesOn = true;
    bool idRefused = false;
    bool nameRefused = false;
};

// The record rule: a non-empty "Content-ID", then a non-empty "Content-Description"; each
// that is missing (a failed lookup) or empty is reported with TYPE_E_UNSUPFORMAT for the
// record `index`.
RecordVerdict VisitRecordFaults(CZuAttachmentInfo& record, ZuLong index, const FaultSink& sink);

// The ValidateAttachment of every encoder: the first fault of the record rule, else S_OK.
// E_INVALIDARG for a null record.
ZuLong ValidateRecordForEncoding(CZuAttachmentInfo* record);

// The kind of a record that a ValidateAttachment of a derived class refused: only its code is
// known, and only the first-fault sink of the operation sees it.
constexpr ZuLong kRecordRefused = 0;

// A record check that gives only a result code, as an encoder's ValidateAttachment does: a
// failure refuses the whole record.
RecordVerdict RefuseOnFailure(ZuLong result, ZuLong index, const FaultSink& sink);

// The records of a list grouped by the value of one tag, sorted once (O(N log N) whatever the
// values are), so that a walk in index order learns at each record whether an earlier one it
// took has the same value.
class RepeatedValues {
  public:
    // Reads tag `id` of each of the `count` records; the values stay in the records, which must
    // not change while this object is used.
    RepeatedValues(CZuAttachmentInfoList& list, ZuULong count, CZuAttachmentInfo::ZUAI_TAG_IDS id);

    // The first record taken before `index` whose value equals that of record `index`, or -1;
    // when there is none, takes record `index`. Called in index order.
    ZuLong Take(std::size_t index);

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // By record: the group of its value, or kNone when its value could not be read.
    std::vector<std::size_t> m_groupOf;
    // By group: the first record taken, or kNone.
    std::vector<std::size_t> m_firstTaken;
};

// The list validation of the MIME encoder, on the walk of the attachment cursor: for each
// record in index order `check(record, index, sink)` (a RecordVerdict), then for each tag that
// the check did not refuse, its lookup (a failure is reported with its code) and a repeat of
// an earlier record's value (TYPE_E_DUPLICATEID for the id, then TYPE_E_NAMECONFLICT for the
// display name). Whether the sink let the walk reach the end.
template <typename Check>
bool VisitListValidation(CZuAttachmentInfoList& list, const FaultSink& sink, Check check);

// The list validation with the record rule as the check: the faults ZuValidationFaults names.
bool VisitValidationFaults(CZuAttachmentInfoList& list, const FaultSink& sink);

// Looks up tag `id` of the record `index` for the list validation and reports a failed lookup
// or a repeat; whether the walk goes on.
bool CheckRepeat(CZuAttachmentInfo& record, std::size_t index, CZuAttachmentInfo::ZUAI_TAG_IDS id,
                 RepeatedValues& values, const FaultSink& sink);

template <typename Check>
bool VisitListValidation(CZuAttachmentInfoList& list, const FaultSink& sink, Check check) {
    // Reading tags changes nothing and the check only reads, so the groups found beforehand
    // hold for the whole walk.
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    RepeatedValues ids(list, count, CZuAttachmentInfo::ZUAI_ATTACHMENT_ID);
    RepeatedValues names(list, count, CZuAttachmentInfo::ZUAI_DISPLAY_NAME);

    list.ResetAttachmentIterator();
    CZuAttachmentInfo* record = nullptr;
    for (std::size_t index = 0; ZU_SUCCEEDED(list.GetNextAttachment(&record)); ++index) {
        const RecordVerdict verdict = check(*record, static_cast<ZuLong>(index), sink);
        if (!verdict.goesOn ||
            (!verdict.idRefused &&
             !CheckRepeat(*record, index, CZuAttachmentInfo::ZUAI_ATTACHMENT_ID, ids, sink)) ||
            (!verdict.nameRefused &&
             !CheckRepeat(*record, index, CZuAttachmentInfo::ZUAI_DISPLAY_NAME, names, sink))) {
            return false;
        }
    }
    return true;
}

}  // namespace zuattach::detail

#endif  // ZUATTACH_ENCODERS_ENCODER_VALIDATION_H
