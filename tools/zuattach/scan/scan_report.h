// The JSON Lines of `zuattach scan --json`: one object per message, version 3, with plain
// keys a jq user reads, its attachments shaped after JMAP's EmailBodyPart (RFC 8621):
//
//   {"version": 3, "file": F, "index": N, "messageId": ID, "subject": S,
//    "defects": [{"part": P, "defect": D}, ...],
//    "attachments": [{"partId": "2", "name": "a.pdf", "type": "application/pdf",
//                     "charset": C, "disposition": "attachment", "cid": "x@y", "size": 683,
//                     "sha256": H, "localName": "a.pdf", "savedAs": "dir/a.pdf"}, ...]}
//
// "index" only for a message of an mbox (its number from 1); "messageId", "subject",
// "charset", "disposition" and "cid" only when the message gives them (the scanner's own
// "zu-part-" ids are left out); "sha256" with --hash; "savedAs" for a file saved, "skipped":
// true for one --skip-existing left, "saveError" for one that could not be saved. A message
// that cannot be read is {"version": 3, "file": F, "index": N, "error": {"status": 4,
// "message": M}}. Strings are JSON strings, or {"base64": ...} for bytes that are not UTF-8
// (a file name), as in the list form. The list readers refuse these lines.
#ifndef ZUATTACH_TOOL_SCAN_REPORT_H
#define ZUATTACH_TOOL_SCAN_REPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "forms/json_form.h"
#include "forms/list_model.h"

namespace zuattach::cli {

// What a record's tags do not say.
struct RecordNote {
    std::string charset;
    std::string disposition;  // as the part says, any disposition
    bool skipped = false;
    std::string saveError;
};

// The object of one message, on one line with a final line feed; `notes` go with the records
// of `list`, in their order.
std::string WriteScanReport(const std::string& file, std::uint64_t number, const ListModel& list,
                            const std::vector<RecordNote>& notes,
                            const std::vector<JsonDefect>& defects);

std::string WriteScanReportError(const std::string& file, std::uint64_t number, int status,
                                 const std::string& message);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_SCAN_REPORT_H
