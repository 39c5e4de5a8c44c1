// `zuattach scan`: the attachment list of one real message, read by the library's message
// scanner, in the form the user asks for, with its attachments saved when asked. The work for
// one message is one call, so that a command reading many messages (files, folders, mailboxes)
// makes it per message.
#ifndef ZUATTACH_TOOL_SCAN_MESSAGE_H
#define ZUATTACH_TOOL_SCAN_MESSAGE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "forms/input_form.h"
#include "forms/json_form.h"
#include "forms/list_model.h"
#include "scan/save_folder.h"

namespace zuattach::cli {

enum class ScanOutput {
    kTable,  // path, display name, type, size and Content-ID of each attachment
    kJson,   // one JSON object (version 2) on one line, with the message's "file"
    kForm    // the list in ScanRequest::form, as convert writes it
};

struct ScanRequest {
    bool hashes = false;  // CONTENTHASH of each attachment
    bool nested = false;  // the attachments of enclosed messages too
    ScanOutput output = ScanOutput::kTable;
    Form form = Form::kJson;
};

// The tag of a record whose content was saved: the file's path below the folder of --extract.
inline constexpr char kSavedAsTag[] = "X-ZU-Saved-As";

// Where a message comes from.
struct MessageOrigin {
    std::string file;          // as the user named it ("-" for standard input): JSON's "file"
    std::uint64_t number = 0;  // from 1 for a message of an mbox (JSON's "message"); 0 for a file
    // The run reads more than this one message: the table starts with a heading line, the file
    // and "#N" for a message of an mbox.
    bool heading = false;
};

// What the work on one message gives.
struct ScannedMessage {
    std::string text;  // its list as the request asks
    std::uint64_t attachments = 0;
    // The damage the scanner worked around, in walk order: the table tells it under the
    // message's list, JSON in "defects", the list forms in the list tag X-ZU-Defects.
    std::vector<JsonDefect> defects;
    std::uint64_t saved = 0;  // files saved in the folder
    // The first attachment that could not be saved: the others are saved and the list is
    // written all the same, that record without kSavedAsTag.
    Status saveFailure;
};

// Scans the message `bytes` and writes its list as `request` asks into `scanned.text`. With
// `folder`, the decoded content of each attachment is saved there under its "X-ZU-Local-Name"
// (numbered when the name is taken), and its record gets kSavedAsTag. Fails, with nothing
// written, when the message cannot be scanned or its list cannot be written in the form.
Status ScanMessage(std::string_view bytes, const MessageOrigin& origin, const ScanRequest& request,
                   const SaveFolder* folder, ScannedMessage& scanned);

// The table of ScanOutput::kTable: a header line, one line per record in list order with the
// columns aligned as `show` aligns its names (no wider than 32 bytes but the last) and every
// value escaped as `show` escapes it, then the count, and with `defects` one line that names
// them ("damaged: truncated@2, data-after-pad@2"); each line after `indent`.
std::string FormatScanTable(const ListModel& list, std::string_view indent = std::string_view(),
                            const std::vector<JsonDefect>& defects = {});

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_SCAN_MESSAGE_H
