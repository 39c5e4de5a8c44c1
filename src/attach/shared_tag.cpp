#include "attach/shared_tag.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>

namespace zuattach::detail {

namespace {

// The names every scanned record and most lists carry, kept once here rather than in each tag:
// a scan of a message of many small parts holds a tag of each for every part.
constexpr std::string_view kKnownNames[] = {
    "Content-Description", "Content-Disposition", "Content-ID",   "Content-Type",
    "CONTENTHASH",         "Message-ID",          "Subject",      "X-ZU-Content-Date",
    "X-ZU-Content-Hash",   "X-ZU-Content-Size",   "X-ZU-Defects", "X-ZU-Local-Name",
    "X-ZU-Part",           "X-ZU-Saved-As",
};

// Set in a block's `name`: the rest is an index into kKnownNames, and the text holds the value
// alone. Otherwise `name` is the size of the name, which the text holds before the value.
constexpr std::uint32_t kKnownName = std::uint32_t{1} << 31;

std::uint32_t KnownNameCode(std::string_view name) noexcept {
    for (std::uint32_t i = 0; i < std::size(kKnownNames); ++i) {
        if (kKnownNames[i] == name) {
            return kKnownName | i;
        }
    }
    return 0;
}

}  // namespace

// The texts follow the header in the same allocation; a header of 8 bytes and a known name kept
// out of it put a record's typical tag into the allocator's smallest chunk.
struct SharedTag::Block {
    std::atomic<std::uint32_t> sharers{1};
    std::uint32_t name = 0;

    char* Text() noexcept { return reinterpret_cast<char*>(this + 1); }
    bool Known() const noexcept { return (name & kKnownName) != 0; }
    std::string_view KnownName() const noexcept { return kKnownNames[name & ~kKnownName]; }
};

SharedTag::SharedTag(std::string_view name, std::string_view value) {
    const std::uint32_t known = KnownNameCode(name);
    if (known == 0 && name.size() >= kKnownName) {
        throw std::bad_alloc();  // a name of 2 GiB: no block holds it
    }
    const std::size_t nameRoom = known != 0 ? 0 : name.size() + 1;
    void* storage = ::operator new(sizeof(Block) + nameRoom + value.size() + 1);
    m_block = ::new (storage) Block;
    m_block->name = known != 0 ? known : static_cast<std::uint32_t>(name.size());
    char* text = m_block->Text();
    if (known == 0) {
        std::memcpy(text, name.data(), name.size());
        text[name.size()] = '\0';
    }
    std::memcpy(text + nameRoom, value.data(), value.size());
    text[nameRoom + value.size()] = '\0';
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

std::string_view SharedTag::Name() const noexcept {
    return m_block->Known() ? m_block->KnownName()
                            : std::string_view(m_block->Text(), m_block->name);
}

const char* SharedTag::NameText() const noexcept {
    // The known names are literals, so their texts end with a NUL too.
    return m_block->Known() ? m_block->KnownName().data() : m_block->Text();
}

const char* SharedTag::ValueText() const noexcept {
    return m_block->Known() ? m_block->Text() : m_block->Text() + m_block->name + 1;
}

}  // namespace zuattach::detail
