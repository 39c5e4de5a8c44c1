#include <cstring>
#include <string>
#include <string_view>

#include <zuattach/list_faults.h>
#include <zuattach/tag_string.h>

#include "attach/fault_sink.h"
#include "attach/predefined_tags.h"
#include "tagstring/tag_markers.h"
#include "util/checked_size.h"

using zuattach::detail::FaultSink;
using zuattach::detail::FirstFault;
using zuattach::util::AddToSize;

namespace {

constexpr std::size_t kMessageIdOpening = sizeof " <<UID:" - 1;
constexpr std::size_t kEntryOverhead = sizeof "<<::>>" - 1;
// The blank before the begin marker, ">>" after the message id, the end marker's blanks.
constexpr std::size_t kFrameOverhead = 1 + 2 + 2;

// The text of each record's entry.
struct Entry {
    const char* id;
    const char* description;
};

// The lookup of a tag that the tag string needs, for the record `index` or the list: a
// failure is reported with its code. Whether the walk goes on.
bool Needs(ZuLong result, ZuLong index, const char* tag, const FaultSink& sink) {
    return ZU_SUCCEEDED(result) || sink.Report({result, ZU_FAULT_TAG_MISSING, index,
                                                zuattach::detail::kNoOtherRecord, tag, nullptr, 0});
}

// Walks the records from the first: the id, then the description of each looked up, and
// `visit(entry)` for each record that has both. Whether the walk reached the end: false when
// the sink stopped it or a visit failed.
template <typename Visit>
bool ForEachEntry(CZuAttachmentInfoList& list, const FaultSink& sink, Visit visit) {
    list.ResetAttachmentIterator();
    CZuAttachmentInfo* record = nullptr;
    for (ZuLong index = 0; list.GetNextAttachment(&record) == S_OK; ++index) {
        Entry entry{};
        const ZuLong idResult = record->GetTag(CZuAttachmentInfo::ZUAI_ATTACHMENT_ID, &entry.id);
        if (!Needs(idResult, index, zuattach::detail::kAttachmentIdTag, sink)) {
            return false;
        }
        const ZuLong descriptionResult =
            record->GetTag(CZuAttachmentInfo::ZUAI_DISPLAY_NAME, &entry.description);
        if (!Needs(descriptionResult, index, zuattach::detail::kDisplayNameTag, sink) ||
            (ZU_SUCCEEDED(idResult) && ZU_SUCCEEDED(descriptionResult) && !visit(entry))) {
            return false;
        }
    }
    return true;
}

// What CreateTagStringFromList refuses, as it looks the tags up.
bool VisitTagStringFaults(CZuAttachmentInfoList& list, const FaultSink& sink) {
    const char* messageId = nullptr;
    return Needs(list.GetReferenceID_Native(&messageId), zuattach::detail::kTheList,
                 zuattach::detail::kMessageIdTag, sink) &&
           ForEachEntry(list, sink, [](const Entry&) { return true; });
}

}  // namespace

ZuLong ZUATTACH_CALL CreateTagStringFromList(CZuAttachmentInfoList* list, ZuULong* size,
                                             char* buffer) {
    if (list == nullptr || size == nullptr || buffer == nullptr) {
        return E_INVALIDARG;
    }
    // The text to append to must end within the capacity: past it, the buffer is not the
    // caller's to read.
    const ZuULong capacity = *size;
    const std::size_t existing = strnlen(buffer, capacity);
    if (existing == capacity) {
        return E_INVALIDARG;
    }
    FirstFault first;
    const char* messageId = nullptr;
    if (!Needs(list->GetReferenceID_Native(&messageId), zuattach::detail::kTheList,
               zuattach::detail::kMessageIdTag, first.Sink())) {
        return first.Code();
    }

    // The combined length, measured first: a size that a ZuULong cannot report fails before
    // anything is built.
    const std::string_view beginMarker = zuattach::detail::kBeginMarker;
    const std::string_view endMarker = zuattach::detail::kEndMarker;
    std::size_t combined = existing;
    bool fits = AddToSize(combined, kFrameOverhead + beginMarker.size() + kMessageIdOpening +
                                        endMarker.size()) &&
                AddToSize(combined, std::strlen(messageId));
    if (!fits) {
        return E_OUTOFMEMORY;
    }
    const bool measured = ForEachEntry(*list, first.Sink(), [&](const Entry& entry) {
        return AddToSize(combined, kEntryOverhead) && AddToSize(combined, std::strlen(entry.id)) &&
               AddToSize(combined, std::strlen(entry.description));
    });
    if (first.Found()) {
        return first.Code();
    }
    const ZuLong result =
        measured ? zuattach::util::ReportLengthPlusTwo(combined, size) : E_OUTOFMEMORY;
    if (result != S_OK) {
        return result;
    }

    std::string tagString = " ";
    tagString.reserve(combined - existing);
    tagString += beginMarker;
    tagString += " <<UID:";
    tagString += messageId;
    tagString += ">>";
    ForEachEntry(*list, first.Sink(), [&](const Entry& entry) {
        tagString += "<<";
        tagString += entry.id;
        tagString += "::";
        tagString += entry.description;
        tagString += ">>";
        return true;
    });
    tagString += ' ';
    tagString += endMarker;
    tagString += ' ';
    std::memcpy(buffer + existing, tagString.c_str(), tagString.size() + 1);
    return S_OK;
}

ZuLong ZUATTACH_CALL ZuTagStringFaults(CZuAttachmentInfoList* list, ZuListFaultSink sink,
                                       void* context) {
    return zuattach::detail::RunListRules(list, sink, context, VisitTagStringFaults);
}
