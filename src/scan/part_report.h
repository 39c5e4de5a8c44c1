// What a part walk tells of one part (ZuScannedPart), made from the walk's entity; the texts
// it points to are kept here until the next part.
#ifndef ZUATTACH_SCAN_PART_REPORT_H
#define ZUATTACH_SCAN_PART_REPORT_H

#include <zuattach/message_scanner.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scan/attachment_rules.h"
#include "scan/message_walk.h"

namespace zuattach::scan {

class PartReport {
  public:
    // Fills the report of `part`: `disposition` as ReadDisposition reads it, `name` the
    // display name of an attachment (or the file name of another part), `multipart` whether it
    // is one, `size` its decoded length when `hasSize`.
    const ZuScannedPart& Make(const WalkPart& part, const Disposition& disposition,
                              const std::string& name, bool multipart, bool hasSize,
                              std::uint64_t size);

    // Marks the part as an attachment whose record has `index`.
    void SetRecord(ZuULong index);

    const ZuScannedPart& Part() const { return m_part; }

  private:
    ZuScannedPart m_part{};
    std::string m_path;
    std::string m_type;
    std::string m_charset;
    std::string m_disposition;
    std::string m_name;
    std::string m_encoding;
    std::string m_subject;
    std::string m_messageId;
    std::vector<std::string> m_names;
    std::vector<std::string> m_values;
    std::vector<const char*> m_namePointers;
    std::vector<const char*> m_valuePointers;
};

}  // namespace zuattach::scan

#endif  // ZUATTACH_SCAN_PART_REPORT_H
