// One stored tag: its name and value, each NUL-terminated, side by side in one buffer. Short
// pairs live inside the object itself, so a tag of a typical record costs the tag map a single
// allocation (the map's node).
#ifndef ZUATTACH_ATTACH_TAG_H
#define ZUATTACH_ATTACH_TAG_H

#include <cstddef>
#include <string_view>

namespace zuattach_detail {

class Tag {
  public:
    Tag(std::string_view name, std::string_view value);
    Tag(const Tag& other);
    Tag& operator=(const Tag&) = delete;
    ~Tag();

    std::string_view Name() const { return std::string_view(m_text, m_nameSize); }
    const char* NameText() const { return m_text; }
    const char* ValueText() const { return m_text + m_nameSize + 1; }

  private:
    // Name, value and both NULs of "Content-Description" with a file name fit.
    static constexpr std::size_t kInlineCapacity = 40;

    void Fill(const char* name, std::size_t nameSize, const char* value, std::size_t valueSize);
    bool IsInline() const { return m_text == m_inline; }

    char* m_text;
    std::size_t m_nameSize;
    std::size_t m_textSize;  // name, value and both NULs
    char m_inline[kInlineCapacity];
};

// Byte order of names: std::string_view compares through char_traits<char>, which compares
// as unsigned char, so bytes above 0x7F sort after ASCII.
struct TagOrder {
    using is_transparent = void;
    bool operator()(const Tag& a, const Tag& b) const { return a.Name() < b.Name(); }
    bool operator()(const Tag& a, std::string_view b) const { return a.Name() < b; }
    bool operator()(std::string_view a, const Tag& b) const { return a < b.Name(); }
};

}  // namespace zuattach_detail

#endif  // ZUATTACH_ATTACH_TAG_H
