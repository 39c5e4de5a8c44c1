#include "dw/text_arena.h"

#include <cstring>
#include <utility>

namespace zuattach::dw {

namespace {

char* OlderBlock(const char* block) {
    char* older = nullptr;
    std::memcpy(&older, block, sizeof(char*));
    return older;
}

}  // namespace

TextArena::TextArena(TextArena&& other) noexcept
    : m_last(std::exchange(other.m_last, nullptr)),
      m_next(std::exchange(other.m_next, nullptr)),
      m_end(std::exchange(other.m_end, nullptr)) {}

TextArena& TextArena::operator=(TextArena&& other) noexcept {
    if (this != &other) {
        TextArena gone(std::move(*this));
        m_last = std::exchange(other.m_last, nullptr);
        m_next = std::exchange(other.m_next, nullptr);
        m_end = std::exchange(other.m_end, nullptr);
    }
    return *this;
}

TextArena::~TextArena() {
    ReleaseOlder();
    delete[] m_last;
}

void TextArena::Clear() noexcept {
    if (m_last == nullptr) {
        return;
    }
    ReleaseOlder();
    char* const none = nullptr;
    std::memcpy(m_last, &none, sizeof(char*));
    m_next = m_last + sizeof(char*);
}

void TextArena::AddBlock(size_t length) {
    // The newest block's room ends at m_end.
    const size_t doubled = m_last == nullptr
                               ? kFirstBlockSize
                               : 2 * (static_cast<size_t>(m_end - m_last) - sizeof(char*));
    const size_t size = length > doubled ? length : doubled;
    char* block = new char[sizeof(char*) + size];
    std::memcpy(block, &m_last, sizeof(char*));
    m_last = block;
    m_next = block + sizeof(char*);
    m_end = m_next + size;
}

void TextArena::ReleaseOlder() noexcept {
    if (m_last == nullptr) {
        return;
    }
    char* older = OlderBlock(m_last);
    while (older != nullptr) {
        char* before = OlderBlock(older);
        delete[] older;
        older = before;
    }
}

}  // namespace zuattach::dw
