// Reading a message's text once, front to back, for a caller that wants the header fields of
// each body part once: the fields of the message and of its parts are those DwMessage::Parse
// gives, but neither the text nor the parts are kept, so a message of a million parts holds
// the fields of one part at a time.
#ifndef ZUATTACH_DW_DW_PART_READER_H
#define ZUATTACH_DW_DW_PART_READER_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "dw/dw_headers.h"

namespace zuattach::dw {

class DwPartReader {
  public:
    // Reads the message's header fields; `text` must outlive the reader.
    explicit DwPartReader(std::string_view text);
    DwPartReader(const DwPartReader&) = delete;
    DwPartReader& operator=(const DwPartReader&) = delete;

    DwHeaders& Headers() { return m_headers; }
    // Reads the fields of the next body part into PartHeaders(), replacing the last part's;
    // false after the last part.
    bool NextPart();
    DwHeaders& PartHeaders() { return m_part; }

  private:
    // The text of the message's fields.
    TextArena m_headerText;
    DwHeaders m_headers;
    std::vector<mime::TextRange> m_parts;
    std::size_t m_next = 0;
    // The text of one part's fields, its block reused by the next part that fits.
    TextArena m_partText;
    DwHeaders m_part;
};

}  // namespace zuattach::dw

#endif  // ZUATTACH_DW_DW_PART_READER_H
