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

#include <zuattach/zuattach.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "forms/json_form.h"

namespace zuattach::cli {

// What the records' tags do not say, by record: each one's charset and disposition (as its
// part says, any disposition), and for the few a run could not save or left, why. A message
// can have very many parts with few distinct charsets and dispositions, so each text is kept
// once and a record holds two numbers.
class RecordNotes {
  public:
    // The charset and disposition of the next record.
    void Add(std::string_view charset, std::string_view disposition);
    void Skip(std::size_t record) { m_saves[record].skipped = true; }
    void SetSaveError(std::size_t record, std::string error) {
        m_saves[record].error = std::move(error);
    }

    // "" for a record without a note.
    const std::string& Charset(std::size_t record) const;
    const std::string& Disposition(std::size_t record) const;
    bool Skipped(std::size_t record) const;
    const std::string& SaveError(std::size_t record) const;

  private:
    struct Save {
        bool skipped = false;
        std::string error;
    };

    std::uint32_t Kept(std::string_view text);
    const Save* SaveOf(std::size_t record) const;

    std::vector<std::string> m_texts{std::string()};  // the texts, "" first
    std::unordered_map<std::string, std::uint32_t> m_numbers;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_records;  // charset, disposition
    std::map<std::size_t, Save> m_saves;
};

// The object of one message, on one line with a final line feed: the records of `list` that
// `selected` keeps (all when it is empty), in their order, each with its note.
std::string WriteScanReport(const std::string& file, std::uint64_t number,
                            CZuAttachmentInfoList& list, const RecordNotes& notes,
                            const std::vector<bool>& selected,
                            const std::vector<JsonDefect>& defects);

std::string WriteScanReportError(const std::string& file, std::uint64_t number, int status,
                                 const std::string& message);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_SCAN_REPORT_H
