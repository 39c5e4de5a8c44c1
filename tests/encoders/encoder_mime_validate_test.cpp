// ValidateAttachmentList against the contract's walk with sets of the ids and names seen.
#include <gtest/gtest.h>

#include <zuattach/encoder_mime.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Notes each record it is asked about, then validates it as the library does.
class WatchingEncoder : public CZuEncoderMIME {
  public:
    ZuLong ValidateAttachment(CZuAttachmentInfo* record) override {
        m_asked.push_back(record);
        return CZuEncoderMIME::ValidateAttachment(record);
    }

    std::vector<CZuAttachmentInfo*> m_asked;
};

// The reference: the walk in index order, each record validated, then its id and its name
// looked up and checked against those of the records before it.
ZuLong ReferenceValidate(CZuAttachmentEncoder& encoder, CZuAttachmentInfoList& list) {
    std::set<std::string> ids;
    std::set<std::string> names;
    list.ResetAttachmentIterator();
    CZuAttachmentInfo* record = nullptr;
    while (ZU_SUCCEEDED(list.GetNextAttachment(&record))) {
        ZuLong result = encoder.ValidateAttachment(record);
        if (ZU_FAILED(result)) {
            return result;
        }
        const char* id = nullptr;
        result = record->GetTag(CZuAttachmentInfo::ZUAI_ATTACHMENT_ID, &id);
        if (ZU_FAILED(result)) {
            return result;
        }
        if (!ids.insert(id).second) {
            return TYPE_E_DUPLICATEID;
        }
        const char* name = nullptr;
        result = record->GetTag(CZuAttachmentInfo::ZUAI_DISPLAY_NAME, &name);
        if (ZU_FAILED(result)) {
            return result;
        }
        if (!names.insert(name).second) {
            return TYPE_E_NAMECONFLICT;
        }
    }
    return S_OK;
}

// The indices of `records` in `list`.
std::vector<long> Indices(CZuAttachmentInfoList& list,
                          const std::vector<CZuAttachmentInfo*>& records) {
    std::vector<long> indices;
    for (CZuAttachmentInfo* wanted : records) {
        long found = -1;
        ZuULong count = 0;
        list.GetNumAttachmentItems(&count);
        for (ZuULong i = 0; i < count; ++i) {
            CZuAttachmentInfo* record = nullptr;
            list.GetAttachment(i, &record);
            if (record == wanted) {
                found = static_cast<long>(i);
            }
        }
        indices.push_back(found);
    }
    return indices;
}

// Lists with repeated, missing and empty ids and names: the same result, the same records
// asked about, and the cursor left at the same record.
TEST(MimeValidateList, MatchesTheContractsWalkOnRandomLists) {
    std::mt19937 random(99);
    for (int trial = 0; trial < 5000; ++trial) {
        CZuAttachmentInfoList list;
        const std::size_t count = random() % 16;
        const std::size_t kinds = 1 + random() % 40;
        for (std::size_t i = 0; i < count; ++i) {
            CZuAttachmentInfo record;
            const unsigned idKind = random() % 40;
            if (idKind != 0) {
                record.SetAttachmentID(idKind == 1 ? "" : std::to_string(random() % kinds).c_str());
            }
            const unsigned nameKind = random() % 40;
            if (nameKind != 0) {
                record.SetDisplayName(
                    nameKind == 1 ? "" : ("n" + std::to_string(random() % kinds)).c_str());
            }
            list.AddAttachment(record, nullptr);
        }
        SCOPED_TRACE("trial " + std::to_string(trial) + ", " + std::to_string(count) + " records");
        WatchingEncoder encoder;
        const ZuLong result = encoder.ValidateAttachmentList(&list);
        CZuAttachmentInfo* next = nullptr;
        const ZuLong nextResult = list.GetNextAttachment(&next);
        const std::vector<long> asked = Indices(list, encoder.m_asked);

        WatchingEncoder reference;
        EXPECT_EQ(result, ReferenceValidate(reference, list));
        CZuAttachmentInfo* referenceNext = nullptr;
        EXPECT_EQ(nextResult, list.GetNextAttachment(&referenceNext));
        EXPECT_EQ(next, referenceNext);
        EXPECT_EQ(asked, Indices(list, reference.m_asked));
    }
}

}  // namespace
