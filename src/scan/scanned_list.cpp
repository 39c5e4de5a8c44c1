#include "scan/scanned_list.h"

#include <zuattach/attachment_info.h>

#include <utility>

#include "scan/local_name.h"
#include "scan/unique_names.h"

namespace zuattach::scan {
namespace {

// Appends the records and list tags of `message` to `list`, with the names given. Each scanned
// record goes once it is in the list, so that a message of very many parts does not hold its
// records twice.
void AppendTo(ScannedMessage& message, CZuAttachmentInfoList& list) {
    while (!message.records.empty()) {
        const ScannedRecord& scanned = message.records.front();
        CZuAttachmentInfo record;
        record.SetDisplayName(scanned.displayName.c_str());
        record.SetAttachmentID(scanned.contentId.c_str());
        record.SetType(scanned.type.c_str());
        record.SetSize(
            static_cast<ZuLong>(scanned.size < kMaxRecordedSize ? scanned.size : kMaxRecordedSize));
        if (scanned.hasDate) {
            record.SetDateTime(static_cast<ZuULong>(scanned.date));
        }
        record.SetLocalName(scanned.localName.c_str());
        if (!scanned.disposition.empty()) {
            record.AddTag("Content-Disposition", scanned.disposition.c_str());
        }
        record.AddTag("X-ZU-Part", scanned.path.c_str());
        if (!scanned.hash.empty()) {
            record.AddTag("CONTENTHASH", scanned.hash.c_str());
        }
        list.AddAttachment(record, nullptr);
        message.records.pop_front();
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

// Makes the display names unique and gives each record its local name, unique without regard
// to ASCII case. The names go back into the records, so that no list of them stays beside the
// list the records go into.
void NameRecords(ScannedMessage& message) {
    std::vector<std::string> names;
    names.reserve(message.records.size());
    for (ScannedRecord& record : message.records) {
        names.push_back(std::move(record.displayName));
    }
    MakeNamesUnique(names, NameComparison::kBytes);
    for (std::size_t i = 0; i < names.size(); ++i) {
        message.records[i].displayName = std::move(names[i]);
        names[i] = MakeLocalName(message.records[i].displayName);
    }
    MakeNamesUnique(names, NameComparison::kIgnoreAsciiCase, kMaxLocalNameBytes);
    for (std::size_t i = 0; i < names.size(); ++i) {
        message.records[i].localName = std::move(names[i]);
    }
}

}  // namespace

void AppendToList(ScannedMessage& message, CZuAttachmentInfoList& list) {
    NameRecords(message);

    ZuULong records = 0;
    ZuULong tags = 0;
    list.GetNumAttachmentItems(&records);
    list.GetNumTags(&tags);
    if (records == 0 && tags == 0) {
        // An empty list, the usual case, is filled in place and emptied again on failure.
        try {
            AppendTo(message, list);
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
    AppendTo(message, result);
    list = result;
}

}  // namespace zuattach::scan
