// Reading and writing the pieces of the length-prefixed format: three-character number fields
// and tag entries (name length, name, value length, value).
#ifndef ZUATTACH_ENCODERS_LENGTH_PREFIXED_H
#define ZUATTACH_ENCODERS_LENGTH_PREFIXED_H

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include <zuattach/zu_result.h>
#include <zuattach/zu_types.h>

namespace zuattach::detail {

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
    ZuLong ReadCount(std::size_t& value) {
        // Three digits, the form Encode writes, without the general reading. The && stops at
        // the first byte that is not a digit, so a NUL is never passed.
        const char* field = m_text + m_position;
        if (IsDigit(field[0]) && IsDigit(field[1]) && IsDigit(field[2])) {
            value = static_cast<std::size_t>((field[0] - '0') * 100 + (field[1] - '0') * 10 +
                                             (field[2] - '0'));
            m_position += kNumberFieldWidth;
            return S_OK;
        }
        return ReadLenientCount(value);
    }
    // A tag count and that many tag entries, each stored with `target.AddTag(name, value)`.
    // A failure of AddTag is returned unchanged; the tags stored before it stay.
    template <typename Target>
    ZuLong ReadTags(Target& target);
    // What every block starts with: the version field, then its own tags, stored in `target`.
    template <typename Target>
    ZuLong ReadBlockStart(Target& target) {
        const ZuLong result = ReadVersion();
        return ZU_FAILED(result) ? result : ReadTags(target);
    }

  private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    // A number field as atol reads its three characters by themselves.
    ZuLong ReadNumberField(long& value);
    ZuLong ReadLenientCount(std::size_t& value);
    // Copies `length` bytes (at most 999) and a NUL into `bytes`.
    ZuLong ReadBytes(std::size_t length, char* bytes) {
        const char* start = m_text + m_position;
        // memchr stops at the first NUL, so a length beyond the text reads nothing after it.
        if (std::memchr(start, '\0', length) != nullptr) {
            return TYPE_E_UNSUPFORMAT;
        }
        std::memcpy(bytes, start, length);
        bytes[length] = '\0';
        m_position += length;
        return S_OK;
    }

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
    // A name or value is at most 999 bytes, so these hold any of them without an allocation.
    char name[kNumberFieldMax + 1];
    char value[kNumberFieldMax + 1];
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t length = 0;
        if (ZU_FAILED(result = ReadCount(length)) || ZU_FAILED(result = ReadBytes(length, name)) ||
            ZU_FAILED(result = ReadCount(length)) || ZU_FAILED(result = ReadBytes(length, value))) {
            return result;
        }
        result = target.AddTag(name, value);
        if (ZU_FAILED(result)) {
            return result;
        }
    }
    return S_OK;
}

}  // namespace zuattach::detail

#endif  // ZUATTACH_ENCODERS_LENGTH_PREFIXED_H
