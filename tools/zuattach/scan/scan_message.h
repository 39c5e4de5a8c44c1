// `zuattach scan`: the work on one real message, read once by the library's message scanner:
// its attachment list in the form the user asks for, the attachments selected, their content
// saved with --extract or written with -O, or the tree of its parts.
#ifndef ZUATTACH_TOOL_SCAN_MESSAGE_H
#define ZUATTACH_TOOL_SCAN_MESSAGE_H

#include <string_view>

#include "forms/input_form.h"
#include "scan/message_job.h"
#include "scan/part_selection.h"

namespace zuattach::cli {

enum class ScanOutput {
    kTable,   // path, name, type, disposition, size, Content-ID (and hash) of each attachment
    kJson,    // the report of the message, one JSON object (version 3) on one line
    kForm,    // the list in ScanRequest::form, as convert writes it (JSON: one line each
              // when the run reads more than one message)
    kTree,    // every part of the message, indented by depth, attachments marked
    kContent  // the decoded content of the one attachment selected (-O)
};

// What is asked of every message of a run.
struct ScanRequest {
    bool hashes = false;  // CONTENTHASH of each attachment
    bool nested = false;  // the attachments of enclosed messages too
    ScanOutput output = ScanOutput::kTable;
    Form form = Form::kJson;
    PartSelection selection;
};

// The tag of a record whose content was saved: the file's path below the folder of --extract.
inline constexpr char kSavedAsTag[] = "X-ZU-Saved-As";

// Scans the message `bytes` once and does what `request` asks for it. With a ticket (job), the
// content of each attachment selected is saved, and its record gets kSavedAsTag. Fails, with
// nothing in the output, when the message cannot be scanned or its list cannot be written in
// the form, and (status 3) for -O when not exactly one attachment is selected; a save that
// fails is a failure of the message with its list written all the same.
MessageReport ScanMessage(std::string_view bytes, const MessageJob& job,
                          const ScanRequest& request);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_SCAN_MESSAGE_H
