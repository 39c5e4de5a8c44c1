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
    // The last part's fields, which the parse drops first, are all in the newest block: the
    // block reserved for that part held them.
    m_partText.Clear();
    m_partText.Reserve(static_cast<std::size_t>(part.end - part.begin) + 2);
    m_part.Parse(part.begin, part.end, m_partText);
    return true;
}

}  // namespace zuattach::dw
