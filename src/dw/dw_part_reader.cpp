#include "dw/dw_part_reader.h"

namespace zuattach::dw {

DwPartReader::DwPartReader(std::string_view text) {
    const char* end = text.data() + text.size();
    m_parts = m_headers.SplitBody(m_headers.Parse(text.data(), end, m_headerText), end);
}

bool DwPartReader::NextPart() {
    if (m_next == m_parts.size()) {
        return false;
    }
    const mime::TextRange& part = m_parts[m_next++];
    // Clear keeps the newest block, the one reserved for the last part: it holds all of that
    // part's fields, which the parse drops before it writes.
    m_partText.Clear();
    m_partText.Reserve(static_cast<std::size_t>(part.end - part.begin) + 2);
    m_part.Parse(part.begin, part.end, m_partText);
    return true;
}

}  // namespace zuattach::dw
