// One stored tag: its name and value in a single immutable block, shared by the copies of a
// tag list. Copying a list therefore copies handles, not texts; a replaced or removed tag only
// drops this list's share, so pointers that other copies handed out stay valid. The count of
// sharers is atomic because copies may live on different threads.
#ifndef ZUATTACH_ATTACH_SHARED_TAG_H
#define ZUATTACH_ATTACH_SHARED_TAG_H

#include <cstddef>
#include <string_view>

namespace zuattach::detail {

class SharedTag {
  public:
    SharedTag() noexcept = default;
    // Copies name and value into a new block.
    SharedTag(std::string_view name, std::string_view value);
    SharedTag(const SharedTag& other) noexcept;
    SharedTag(SharedTag&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    SharedTag& operator=(const SharedTag& other) noexcept;
    SharedTag& operator=(SharedTag&& other) noexcept;
    ~SharedTag() {
        if (m_block != nullptr) {
            Release();
        }
    }

    // Both NUL-terminated, the value right after the name's NUL.
    std::string_view Name() const noexcept;
    const char* NameText() const noexcept;
    const char* ValueText() const noexcept;

  private:
    struct Block;
    // Drops this handle's share of a block; the last share frees it.
    void Release() noexcept;

    Block* m_block = nullptr;
};

// Byte order of names: std::string_view compares through char_traits<char>, which compares
// as unsigned char, so bytes above 0x7F sort after ASCII.
struct TagOrder {
    using is_transparent = void;
    bool operator()(const SharedTag& a, const SharedTag& b) const { return a.Name() < b.Name(); }
    bool operator()(const SharedTag& a, std::string_view b) const { return a.Name() < b; }
    bool operator()(std::string_view a, const SharedTag& b) const { return a < b.Name(); }
};

}  // namespace zuattach::detail

#endif  // ZUATTACH_ATTACH_SHARED_TAG_H
