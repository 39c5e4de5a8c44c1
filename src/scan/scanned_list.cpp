#include "scan/scanned_list.h"

#include <zuattach/attachment_info.h>

#include "scan/local_name.h"
#include "scan/unique_names.h"

namespace zuattach::scan {
namespace {

// Appends the records and list tags of `message` to `list`, with the names given.
void AppendTo(const ScannedMessage& message, const std::vector<std::string>& names,
              const std::vector<std::string>& localNames, CZuAttachmentInfoList& list) {
    for (std::size_t i = 0; i < message.records.size(); ++i) {
        const ScannedRecord& scanned = message.records[i];
        CZuAttachmentInfo record;
        record.SetDisplayName(names[i].c_str());
        record.SetAttachmentID(scanned.contentId.c_str());
        record.SetType(scanned.type.c_str());
        record.SetSize(
            static_cast<ZuLong>(scanned.size < kMaxRecordedSize ? scanned.size : kMaxRecordedSize));
        if (scanned.hasDate) {
            record.SetDateTime(static_cast<ZuULong>(scanned.date));
        }
        record.SetLocalName(localNames[i].c_str());
        if (!scanned.disposition.empty()) {
            record.AddTag("Content-Disposition", scanned.disposition.c_str());
        }
        record.AddTag("X-ZU-Part", scanned.path.c_str());
        if (!scanned.hash.empty()) {
            record.AddTag("CONTENTHASH", scanned.hash.c_str());
        }
        list.AddAttachment(record, nullptr);
    }
    if (!message.messageId.empty()) {
        list.SetReferenceID_Native(message.messageId.c_str());
    }
    if (!message.subject.empty()) {
        list.AddTag("Subject", message.subject.c_str());
    }
    if (!message.defects.empty()) {
        list.AddTag(kDefectsTag, DefectsTagValue(message.defects).c_str());
    }
}

}  // namespace

void AppendToList(ScannedMessage& message, CZuAttachmentInfoList& list) {
    std::vector<std::string> names;
    names.reserve(message.records.size());
    for (const ScannedRecord& record : message.records) {
        names.push_back(record.displayName);
    }
    MakeNamesUnique(names, NameComparison::kBytes);
    std::vector<std::string> localNames;
    localNames.reserve(names.size());
    for (const std::string& name : names) {
        localNames.push_back(MakeLocalName(name));
    }
    MakeNamesUnique(localNames, NameComparison::kIgnoreAsciiCase, kMaxLocalNameBytes);

    ZuULong records = 0;
    ZuULong tags = 0;
    list.GetNumAttachmentItems(&records);
    list.GetNumTags(&tags);
    if (records == 0 && tags == 0) {
        // An empty list, the usual case, is filled in place and emptied again on failure.
        try {
            AppendTo(message, names, localNames, list);
        } catch (...) {
            list.RemoveAllAttachments();
            list.RemoveAllTags();
            throw;
        }
        return;
    }
    // Otherwise the list changes only by the assignment at the end, which leaves it as it was
    // when it runs out of memory.
    CZuAttachmentInfoList result(list);
    AppendTo(message, names, localNames, result);
    list = result;
}

}  // namespace zuattach::scan
