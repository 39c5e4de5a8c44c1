// Helpers for the tests of the tag string codec.
#ifndef ZUATTACH_TESTS_TAGSTRING_TAG_STRING_TEST_SUPPORT_H
#define ZUATTACH_TESTS_TAGSTRING_TAG_STRING_TEST_SUPPORT_H

#include <zuattach/attachment_info_list.h>

#include <string>
#include <utility>
#include <vector>

namespace zuattach::test {

// A record's attachment id and display name.
using Entry = std::pair<std::string, std::string>;

inline void AddEntry(CZuAttachmentInfoList& list, const char* id, const char* description) {
    CZuAttachmentInfo record;
    record.SetAttachmentID(id);
    record.SetDisplayName(description);
    list.AddAttachment(record, nullptr);
}

inline CZuAttachmentInfoList MakeList(const char* messageId, const std::vector<Entry>& entries) {
    CZuAttachmentInfoList list;
    if (messageId != nullptr) {
        list.SetReferenceID_Native(messageId);
    }
    for (const Entry& entry : entries) {
        AddEntry(list, entry.first.c_str(), entry.second.c_str());
    }
    return list;
}

// Id and display name of each record; "<none>" for a missing tag.
inline std::vector<Entry> EntriesOf(CZuAttachmentInfoList& list) {
    std::vector<Entry> entries;
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        list.GetAttachment(i, &record);
        const char* id = "<none>";
        const char* description = "<none>";
        record->GetAttachmentID(&id);
        record->GetDisplayName(&description);
        entries.emplace_back(id, description);
    }
    return entries;
}

// The list's "Message-ID", or "<none>".
inline std::string MessageIdOf(CZuAttachmentInfoList& list) {
    const char* value = nullptr;
    return list.GetReferenceID_Native(&value) == S_OK ? value : "<none>";
}

}  // namespace zuattach::test

#endif  // ZUATTACH_TESTS_TAGSTRING_TAG_STRING_TEST_SUPPORT_H
