// `zuattach scan`: the attachment list of one real message, read by the library's message
// scanner, in the form the user asks for. The work for one message is one call, so that a
// command reading many messages (files, folders, mailboxes) makes it per message.
#ifndef ZUATTACH_TOOL_SCAN_MESSAGE_H
#define ZUATTACH_TOOL_SCAN_MESSAGE_H

#include <string>
#include <string_view>

#include "failure.h"
#include "input_form.h"
#include "list_model.h"

namespace zuattach::cli {

enum class ScanOutput {
    Table,  // path, display name, type, size and Content-ID of each attachment
    Json,   // one JSON object (version 2) on one line, with the message's "file"
    Form    // the list in ScanRequest::form, as convert writes it
};

struct ScanRequest {
    bool hashes = false;  // CONTENTHASH of each attachment
    bool nested = false;  // the attachments of enclosed messages too
    ScanOutput output = ScanOutput::Table;
    Form form = Form::Json;
};

// Scans the message `bytes` and writes its list as `request` asks into `text`. `file` is the
// message's file as the user named it ("-" for standard input): the JSON object's "file".
Status ScanMessage(std::string_view bytes, const std::string& file, const ScanRequest& request,
                   std::string& text);

// The table of ScanOutput::Table: a header line, one line per record in list order with the
// columns aligned as `show` aligns its names (no wider than 32 bytes but the last) and every
// value escaped as `show` escapes it, then the count.
std::string FormatScanTable(const ListModel& list);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_SCAN_MESSAGE_H
