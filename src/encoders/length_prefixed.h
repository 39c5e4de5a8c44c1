// Reading and writing the pieces of the length-prefixed format: three-character number fields
// and tag entries (name length, name, value length, value).
#ifndef ZUATTACH_ENCODERS_LENGTH_PREFIXED_H
#define ZUATTACH_ENCODERS_LENGTH_PREFIXED_H

#include <cstddef>
#include <string>
#include <string_view>

#include <zuattach/zu_result.h>
#include <zuattach/zu_types.h>

namespace zuattach_detail {

// Every count and length is written as "%03ld" writes it, so three digits are all there is.
constexpr std::size_t kNumberFieldWidth = 3;
constexpr std::size_t kNumberFieldMax = 999;
constexpr std::size_t kFormatVersion = 1;
// A tag entry without its name and value: the two length fields.
constexpr std::size_t kTagEntryOverhead = 2 * kNumberFieldWidth;

inline bool FitsNumberField(std::size_t value) {
    return value <= kNumberFieldMax;
}

// Writes `value` (at most 999) as three digits with leading zeros at `out`; returns the end.
char* WriteNumberField(char* out, std::size_t value);
// Writes a tag entry at `out`; returns the end. Both lengths must fit a number field.
char* WriteTagEntry(char* out, std::string_view name, std::string_view value);

void AppendNumberField(std::string& text, std::size_t value);
void AppendTagEntry(std::string& text, std::string_view name, std::string_view value);

// Reads a block of the format from a NUL-terminated text, field by field. It looks at no byte
// past the terminating NUL: a text that ends inside a field, or before the bytes that a length
// promises, makes the read fail with TYPE_E_UNSUPFORMAT.
class LengthPrefixedReader {
  public:
    explicit LengthPrefixedReader(const char* text) : m_text(text) {}

    // The number of characters read so far.
    std::size_t Position() const { return m_position; }
    // Steps over `count` characters that another reader has read.
    void Skip(std::size_t count) { m_position += count; }

    // The version field: NTE_BAD_VER unless it reads as 1.
    ZuLong ReadVersion();
    // A count or a length: TYPE_E_UNSUPFORMAT when it reads negative.
    ZuLong ReadCount(std::size_t& value);
    // A tag count and that many tag entries, each stored with `target.AddTag(name, value)`.
    // A failure of AddTag is returned unchanged; the tags stored before it stay.
    template <typename Target>
    ZuLong ReadTags(Target& target);

  private:
    // A number field as atol reads its three characters by themselves.
    ZuLong ReadNumberField(long& value);
    ZuLong ReadBytes(std::size_t length, std::string& bytes);

    const char* m_text;
    std::size_t m_position = 0;
};

template <typename Target>
ZuLong LengthPrefixedReader::ReadTags(Target& target) {
    std::size_t count = 0;
    ZuLong result = ReadCount(count);
    if (ZU_FAILED(result)) {
        return result;
    }
    // Reused for every entry, so a record costs no allocation per tag.
    std::string name;
    std::string value;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t length = 0;
        if (ZU_FAILED(result = ReadCount(length)) || ZU_FAILED(result = ReadBytes(length, name)) ||
            ZU_FAILED(result = ReadCount(length)) || ZU_FAILED(result = ReadBytes(length, value))) {
            return result;
        }
        result = target.AddTag(name.c_str(), value.c_str());
        if (ZU_FAILED(result)) {
            return result;
        }
    }
    return S_OK;
}

}  // namespace zuattach_detail

#endif  // ZUATTACH_ENCODERS_LENGTH_PREFIXED_H
