#include "dw/dw_part_reader.h"

namespace zuattach::dw {

DwPartReader::DwPartReader(std::string_view text) {
    const char* end = text.data() + text.size();
    // No room: the few fields of the message's header each hold their own text.
    FieldStore own{nullptr, nullptr};
    m_parts = m_headers.SplitBody(m_headers.Parse(text.data(), end, own), end);
}

bool DwPartReader::NextPart() {
    if (m_next == m_parts.size()) {
        return false;
    }
    const mime::TextRange& part = m_parts[m_next++];
    // As in a parse of the whole text: no field takes more room than its text, plus one NUL
    // for a last field without a line end.
    const std::size_t needed = static_cast<std::size_t>(part.end - part.begin) + 2;
    if (needed > m_roomSize) {
        m_part = DwHeaders();  // its fields refer to the room that goes
        m_roomSize = needed > 2 * m_roomSize ? needed : 2 * m_roomSize;
        m_room.reset(new char[m_roomSize]);
    }
    FieldStore store{m_room.get(), m_room.get() + m_roomSize};
    m_part.Parse(part.begin, part.end, store);
    return true;
}

}  // namespace zuattach::dw
