/*
 * Keeps a name and a value in one reference-counted heap block. The constructor builds the block
 * with a count of one, copies add a share, moves hand theirs over and Release gives one up. The
 * texts are not written again after construction, so sharers can read them without a lock.
 */
#include "attach/shared_tag.h"

#include <atomic>
#include <cstring>
#include <new>

namespace zuattach::detail {

// The texts follow the header in the same allocation.
struct SharedTag::Block {
    std::atomic<std::size_t> sharers{1};
    std::size_t nameSize = 0;

    char* Text() noexcept { return reinterpret_cast<char*>(this + 1); }
};

SharedTag::SharedTag(std::string_view name, std::string_view value) {
    // The 2 is for the NULs: name "To" and value "Bob" take 7 bytes after the header, with the
    // value at offset 3.
    void* storage = ::operator new(sizeof(Block) + name.size() + value.size() + 2);
    m_block = ::new (storage) Block;
    m_block->nameSize = name.size();
    char* text = m_block->Text();
    std::memcpy(text, name.data(), name.size());
    text[name.size()] = '\0';
    std::memcpy(text + name.size() + 1, value.data(), value.size());
    text[name.size() + 1 + value.size()] = '\0';
}

SharedTag::SharedTag(const SharedTag& other) noexcept : m_block(other.m_block) {
    if (m_block != nullptr) {
        m_block->sharers.fetch_add(1, std::memory_order_relaxed);
    }
}

SharedTag& SharedTag::operator=(const SharedTag& other) noexcept {
    // Taking the new share before dropping the old one keeps the block alive when a handle is
    // assigned to itself.
    SharedTag copy(other);
    return *this = std::move(copy);
}

SharedTag& SharedTag::operator=(SharedTag&& other) noexcept {
    if (this != &other) {
        if (m_block != nullptr) {
            Release();
        }
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

void SharedTag::Release() noexcept {
    if (m_block->sharers.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        m_block->~Block();
        ::operator delete(m_block);
    }
    m_block = nullptr;
}

// Like the two readers below, this needs a handle with a block; a default-constructed or
// moved-from one has none.
std::string_view SharedTag::Name() const noexcept {
    return std::string_view(m_block->Text(), m_block->nameSize);
}

const char* SharedTag::NameText() const noexcept {
    return m_block->Text();
}

const char* SharedTag::ValueText() const noexcept {
    return m_block->Text() + m_block->nameSize + 1;
}

}  // namespace zuattach::detail
