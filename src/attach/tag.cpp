/*
 * Packs name and value into one buffer, inside the object when small and on the heap otherwise.
 * Fill makes that choice for both constructors, and the destructor frees the heap case.
 */
#include "attach/tag.h"

#include <cstring>

namespace zuattach_detail {

Tag::Tag(std::string_view name, std::string_view value) {
    Fill(name.data(), name.size(), value.data(), value.size());
}

Tag::Tag(const Tag& other) {
    Fill(other.m_text, other.m_nameSize, other.ValueText(),
         other.m_textSize - other.m_nameSize - 2);
}

Tag::~Tag() {
    if (!IsInline()) {
        delete[] m_text;
    }
}

void Tag::Fill(const char* name, std::size_t nameSize, const char* value, std::size_t valueSize) {
    m_nameSize = nameSize;
    m_textSize = nameSize + valueSize + 2;
    // A name and a value of 19 characters each need exactly 40 bytes and stay inline; one
    // character more goes to the heap.
    m_text = m_textSize <= kInlineCapacity ? m_inline : new char[m_textSize];
    std::memcpy(m_text, name, nameSize);
    m_text[nameSize] = '\0';
    std::memcpy(m_text + nameSize + 1, value, valueSize);
    m_text[m_textSize - 1] = '\0';
}

}  // namespace zuattach_detail
