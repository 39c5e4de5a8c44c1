// Merge: pairs the records of another list with this list's records by display name.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "attach/record_store.h"
#include "util/indexed_text.h"
#include "zuattach/attachment_info_list.h"

namespace {

using zuattach::detail::Records;
using zuattach::util::IndexedText;
using zuattach::util::IndexedTextBefore;
using zuattach::util::IndexedTextBeforeText;
using zuattach::util::SameText;

// The partners of a merge found by display name, with the results of the contract's search:
// a scan of this list in index order, up to its current count, for the first record with the
// display name and without the link tag, which fails at the first record without a display
// name that it reaches. The index gives the same answers because, once the link tags are gone:
// - A record gains the link tag only when it is paired, so the partner is the first record of
//   the name not paired yet.
// - The display names of this list's records stay as they are during the merge: only link
//   tags are stored on them. The one link tag that is a display name, "Content-Description",
//   has just been removed from every record, so with it the first search fails at the first
//   record, and pairs nothing.
// - Records appended during the merge carry the link tag and a display name (their source's,
//   or for the link tag "Content-Description" the link itself), so the scan passes them
//   without pairing or failing: only the records there at the start count.
// - The scan fails exactly when no record before the first one without a display name is a
//   partner, so records after that one never pair and are left out.
class PartnerIndex {
  public:
    explicit PartnerIndex(const Records& records) : m_records(records) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            const char* name = nullptr;
            const ZuLong result = records[i]->GetDisplayName(&name);
            if (ZU_FAILED(result)) {
                m_missingResult = result;
                break;
            }
            m_candidates.emplace_back(name, i);
        }
        // Each name's records form a run in index order.
        std::sort(m_candidates.begin(), m_candidates.end(), IndexedTextBefore);
        m_paired.assign(m_candidates.size(), 0);
    }

    // Sets `*partner` to the partner of a record named `displayName`, or to null when it has
    // none; returns the failure of the scan in that case, if it meets one.
    ZuLong Find(std::string_view displayName, CZuAttachmentInfo** partner) {
        *partner = nullptr;
        const IndexedText wanted(displayName, 0);
        const auto run = std::lower_bound(m_candidates.begin(), m_candidates.end(), wanted,
                                          IndexedTextBeforeText);
        m_run = static_cast<std::size_t>(run - m_candidates.begin());
        if (run != m_candidates.end() && SameText(*run, wanted)) {
            const std::size_t next = m_run + m_paired[m_run];
            if (next < m_candidates.size() && SameText(m_candidates[next], wanted)) {
                *partner = m_records[m_candidates[next].index].get();
                return S_OK;
            }
        }
        return m_missingResult;
    }

    // The partner found last has its link tag now.
    void Paired() { ++m_paired[m_run]; }

  private:
    const Records& m_records;
    // The records' display names, stored in the records.
    std::vector<IndexedText> m_candidates;
    // At the first candidate of each run: how many of the run are paired.
    std::vector<std::size_t> m_paired;
    std::size_t m_run = 0;
    // The read that fails at the first record without a display name, S_OK if there is none.
    ZuLong m_missingResult = S_OK;
};

}  // namespace

ZuLong CZuAttachmentInfoList::Merge(CZuAttachmentInfoList* other, const char* name) {
    if (other == nullptr) {
        return E_INVALIDARG;
    }
    Records& records = m_records->m_records;
    for (const std::unique_ptr<CZuAttachmentInfo>& record : records) {
        record->RemoveTag(name);
    }
    PartnerIndex partners(records);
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
        CZuAttachmentInfo* partner = nullptr;
        result = partners.Find(displayName, &partner);
        if (ZU_FAILED(result)) {
            return result;
        }
        if (partner != nullptr) {
            result = partner->AddTag(name, attachmentId);
            if (ZU_FAILED(result)) {
                return result;
            }
            partners.Paired();
            continue;
        }
        auto copy = std::make_unique<CZuAttachmentInfo>(*source);
        result = copy->RemoveAttachmentID();
        if (ZU_FAILED(result)) {
            return result;
        }
        result = copy->AddTag(name, attachmentId);
        if (ZU_FAILED(result)) {
            return result;
        }
        records.push_back(std::move(copy));
        m_cursor->index = 0;
    }
    return S_OK;
}
