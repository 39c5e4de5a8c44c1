#include "dw/field_room.h"

#include <cstring>
#include <utility>

namespace zuattach::dw {

FieldRoom::FieldRoom(FieldRoom&& other) noexcept
    : m_last(std::exchange(other.m_last, nullptr)),
      m_lastSize(std::exchange(other.m_lastSize, 0)),
      m_next(std::exchange(other.m_next, nullptr)),
      m_end(std::exchange(other.m_end, nullptr)) {}

FieldRoom& FieldRoom::operator=(FieldRoom&& other) noexcept {
    if (this != &other) {
        Release();
        m_last = std::exchange(other.m_last, nullptr);
        m_lastSize = std::exchange(other.m_lastSize, 0);
        m_next = std::exchange(other.m_next, nullptr);
        m_end = std::exchange(other.m_end, nullptr);
    }
    return *this;
}

FieldRoom::~FieldRoom() {
    Release();
}

char* FieldRoom::Take(size_t length) {
    if (static_cast<size_t>(m_end - m_next) < length) {
        const size_t doubled = m_last == nullptr ? kFirstBlockSize : 2 * m_lastSize;
        const size_t size = length > doubled ? length : doubled;
        char* block = new char[sizeof(char*) + size];
        std::memcpy(block, &m_last, sizeof(char*));
        m_last = block;
        m_lastSize = size;
        m_next = block + sizeof(char*);
        m_end = m_next + size;
    }
    char* taken = m_next;
    m_next += length;
    return taken;
}

void FieldRoom::Release() noexcept {
    while (m_last != nullptr) {
        char* before = nullptr;
        std::memcpy(&before, m_last, sizeof(char*));
        delete[] m_last;
        m_last = before;
    }
}

}  // namespace zuattach::dw
