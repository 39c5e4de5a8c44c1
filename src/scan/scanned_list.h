// The records and list tags a scan makes, and how they go into an attachment list.
#ifndef ZUATTACH_SCAN_SCANNED_LIST_H
#define ZUATTACH_SCAN_SCANNED_LIST_H

#include <zuattach/attachment_info_list.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "scan/scan_defects.h"

namespace zuattach::scan {

// One attachment, its values made (util::CleanValue), its names not yet made unique.
struct ScannedRecord {
    std::string path;
    std::string type;
    std::string displayName;
    // Final: unique among the records of the message.
    std::string contentId;
    // "attachment" or "inline", or empty.
    std::string disposition;
    std::uint64_t size = 0;
    bool hasDate = false;
    std::uint32_t date = 0;
    // Empty unless hashes were asked for.
    std::string hash;
    // Made unique among the records of the message by AppendToList, as displayName is.
    std::string localName;
};

struct ScannedMessage {
    // Empty when the message has none.
    std::string messageId;
    std::string subject;
    // A deque: growing never moves the records already made.
    std::deque<ScannedRecord> records;
    // In walk order; the list tag kDefectsTag names them.
    std::vector<FoundDefect> defects;
};

// The list tag of a message that has defects.
inline constexpr char kDefectsTag[] = "X-ZU-Defects";

// The largest size a record keeps.
inline constexpr std::uint64_t kMaxRecordedSize = 2147483647;

// Makes the display names unique, gives every record its local name (unique without regard
// to ASCII case) and appends the records and list tags (kDefectsTag with DefectsTagValue when
// there are defects) to `list`, emptying `message.records` as they go in. All or nothing:
// running out of memory throws std::bad_alloc and leaves `list` as it was (`message` not).
void AppendToList(ScannedMessage& message, CZuAttachmentInfoList& list);

}  // namespace zuattach::scan

#endif  // ZUATTACH_SCAN_SCANNED_LIST_H
