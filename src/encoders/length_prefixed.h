// Reading and writing the pieces of the length-prefixed format: three-character number fields
// and tag entries (name length, name, value length, value), and the walk of a list block. The
// tool includes this file too, to tell a block from other text and say where one goes wrong
// with the walk the decoders use, so it is header-only.
#ifndef ZUATTACH_ENCODERS_LENGTH_PREFIXED_H
#define ZUATTACH_ENCODERS_LENGTH_PREFIXED_H

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include <zuattach/zu_result.h>
#include <zuattach/zu_types.h>

#include "util/c_space.h"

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
inline char* WriteNumberField(char* out, std::size_t value) {
    out[0] = static_cast<char>('0' + value / 100);
    out[1] = static_cast<char>('0' + value / 10 % 10);
    out[2] = static_cast<char>('0' + value % 10);
    return out + kNumberFieldWidth;
}

// Writes a tag entry at `out`; returns the end. Both lengths must fit a number field.
inline char* WriteTagEntry(char* out, std::string_view name, std::string_view value) {
    out = WriteNumberField(out, name.size());
    out = std::copy(name.begin(), name.end(), out);
    out = WriteNumberField(out, value.size());
    return std::copy(value.begin(), value.end(), out);
}

inline void AppendNumberField(std::string& text, std::size_t value) {
    char field[kNumberFieldWidth];
    WriteNumberField(field, value);
    text.append(field, kNumberFieldWidth);
}

inline void AppendTagEntry(std::string& text, std::string_view name, std::string_view value) {
    AppendNumberField(text, name.size());
    text.append(name);
    AppendNumberField(text, value.size());
    text.append(value);
}

// Where and why a read failed, so that a message can name the field.
struct LengthPrefixedFault {
    enum Field { kVersion, kTagCount, kRecordCount, kNameLength, kValueLength };
    enum Problem { kTextEnds, kNotDigits, kNotVersion1, kNegative, kPastTheText };
    static constexpr std::size_t kInList = static_cast<std::size_t>(-1);

    Field field = kVersion;
    Problem problem = kTextEnds;
    // Where the field starts; for kPastTheText, where the bytes that its length counts start.
    std::size_t position = 0;
    // The number read: the version, or the negative count, or the length past the text.
    long number = 0;
    // For kPastTheText: the bytes there are.
    std::size_t available = 0;
    // The record whose block was read (kInList for the list's own), and for kNameLength and
    // kValueLength the tag's index within that block.
    std::size_t record = kInList;
    std::size_t tag = 0;
};

// Reads a block of the format field by field. It looks at no byte past the end of the text
// nor past a NUL: a text that ends inside a field, or before the bytes that a length
// promises, makes the read fail with TYPE_E_UNSUPFORMAT.
class LengthPrefixedReader {
  public:
    // A number field reads as atol reads its three characters by themselves (the decoders), or
    // only as the three digits Encode writes (the tool, which tells a block from other text).
    enum class Numbers { kAsAtol, kThreeDigits };

    // A NUL-terminated text.
    explicit LengthPrefixedReader(const char* text)
        : LengthPrefixedReader(text, static_cast<std::size_t>(-1), Numbers::kAsAtol) {}
    // `length` bytes at `text`, which need not be followed by a NUL.
    LengthPrefixedReader(const char* text, std::size_t length, Numbers numbers)
        : m_text(text), m_length(length), m_numbers(numbers) {}

    // The number of characters read so far.
    std::size_t Position() const { return m_position; }
    // Steps over `count` characters that another reader has read.
    void Skip(std::size_t count) { m_position += count; }
    // What the last failed read was reading.
    const LengthPrefixedFault& Fault() const { return m_fault; }

    // The version field: NTE_BAD_VER unless it reads as 1.
    ZuLong ReadVersion() {
        long version = 0;
        const ZuLong result = ReadNumberField(LengthPrefixedFault::kVersion, version);
        if (ZU_FAILED(result)) {
            return result;
        }
        if (version != static_cast<long>(kFormatVersion)) {
            return Fail(LengthPrefixedFault::kVersion, LengthPrefixedFault::kNotVersion1,
                        m_position - kNumberFieldWidth, version, NTE_BAD_VER);
        }
        return S_OK;
    }
    // A count or a length: TYPE_E_UNSUPFORMAT when it reads negative.
    ZuLong ReadCount(LengthPrefixedFault::Field field, std::size_t& value) {
        // Three digits, the form Encode writes, without the general reading. The && stops at
        // the first byte that is not a digit, so a NUL is never passed.
        const char* digits = m_text + m_position;
        if (Remaining() >= kNumberFieldWidth && IsDigit(digits[0]) && IsDigit(digits[1]) &&
            IsDigit(digits[2])) {
            value = static_cast<std::size_t>((digits[0] - '0') * 100 + (digits[1] - '0') * 10 +
                                             (digits[2] - '0'));
            m_position += kNumberFieldWidth;
            return S_OK;
        }
        long number = 0;
        const ZuLong result = ReadNumberField(field, number);
        if (ZU_FAILED(result)) {
            return result;
        }
        if (number < 0) {
            return Fail(field, LengthPrefixedFault::kNegative, m_position - kNumberFieldWidth,
                        number, TYPE_E_UNSUPFORMAT);
        }
        value = static_cast<std::size_t>(number);
        return S_OK;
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
    // A list block: its own part into `list`, its record count, then `readRecord(*this)` once
    // per record, which reads that record's block and moves past it.
    template <typename List, typename ReadRecord>
    ZuLong ReadListBlock(List& list, ReadRecord readRecord);

  private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    std::size_t Remaining() const { return m_length - m_position; }

    ZuLong Fail(LengthPrefixedFault::Field field, LengthPrefixedFault::Problem problem,
                std::size_t position, long number, ZuLong result) {
        m_fault.field = field;
        m_fault.available = 0;
        m_fault.problem = problem;
        m_fault.position = position;
        m_fault.number = number;
        m_fault.record = m_record;
        m_fault.tag = m_tag;
        return result;
    }

    // A number field as atol reads its three characters by themselves, or, with
    // Numbers::kThreeDigits, only three digits.
    ZuLong ReadNumberField(LengthPrefixedFault::Field field, long& value) {
        const char* characters = m_text + m_position;
        // Byte by byte, so that a NUL inside the field stops the read before the bytes after it.
        for (std::size_t i = 0; i < kNumberFieldWidth; ++i) {
            if (i >= Remaining() || characters[i] == '\0') {
                return Fail(field, LengthPrefixedFault::kTextEnds, m_position, 0,
                            TYPE_E_UNSUPFORMAT);
            }
        }
        if (m_numbers == Numbers::kThreeDigits &&
            !(IsDigit(characters[0]) && IsDigit(characters[1]) && IsDigit(characters[2]))) {
            return Fail(field, LengthPrefixedFault::kNotDigits, m_position, 0, TYPE_E_UNSUPFORMAT);
        }
        m_position += kNumberFieldWidth;

        std::size_t i = 0;
        while (i < kNumberFieldWidth && util::IsCSpace(characters[i])) {
            ++i;
        }
        bool negative = false;
        if (i < kNumberFieldWidth && (characters[i] == '+' || characters[i] == '-')) {
            negative = characters[i] == '-';
            ++i;
        }
        long number = 0;
        while (i < kNumberFieldWidth && IsDigit(characters[i])) {
            number = number * 10 + (characters[i] - '0');
            ++i;
        }
        value = negative ? -number : number;
        return S_OK;
    }

    // Copies `length` bytes (at most 999) and a NUL into `bytes`.
    ZuLong ReadBytes(LengthPrefixedFault::Field field, std::size_t length, char* bytes) {
        const char* start = m_text + m_position;
        // memchr stops at the first NUL, so a length beyond the text reads nothing after it.
        if (Remaining() < length || std::memchr(start, '\0', length) != nullptr) {
            const ZuLong result = Fail(field, LengthPrefixedFault::kPastTheText, m_position,
                                       static_cast<long>(length), TYPE_E_UNSUPFORMAT);
            m_fault.available = strnlen(start, std::min(Remaining(), length));
            return result;
        }
        std::memcpy(bytes, start, length);
        bytes[length] = '\0';
        m_position += length;
        return S_OK;
    }

    const char* m_text;
    std::size_t m_length;
    Numbers m_numbers;
    std::size_t m_position = 0;
    // Where the walk is, for the fault.
    std::size_t m_record = LengthPrefixedFault::kInList;
    std::size_t m_tag = 0;
    LengthPrefixedFault m_fault;
};

template <typename Target>
ZuLong LengthPrefixedReader::ReadTags(Target& target) {
    std::size_t count = 0;
    ZuLong result = ReadCount(LengthPrefixedFault::kTagCount, count);
    if (ZU_FAILED(result)) {
        return result;
    }
    // A name or value is at most 999 bytes, so these hold any of them without an allocation.
    char name[kNumberFieldMax + 1];
    char value[kNumberFieldMax + 1];
    for (std::size_t i = 0; i < count; ++i) {
        m_tag = i;
        std::size_t length = 0;
        if (ZU_FAILED(result = ReadCount(LengthPrefixedFault::kNameLength, length)) ||
            ZU_FAILED(result = ReadBytes(LengthPrefixedFault::kNameLength, length, name)) ||
            ZU_FAILED(result = ReadCount(LengthPrefixedFault::kValueLength, length)) ||
            ZU_FAILED(result = ReadBytes(LengthPrefixedFault::kValueLength, length, value))) {
            return result;
        }
        result = target.AddTag(name, value);
        if (ZU_FAILED(result)) {
            return result;
        }
    }
    return S_OK;
}

template <typename List, typename ReadRecord>
ZuLong LengthPrefixedReader::ReadListBlock(List& list, ReadRecord readRecord) {
    ZuLong result = ReadBlockStart(list);
    if (ZU_FAILED(result)) {
        return result;
    }
    std::size_t recordCount = 0;
    result = ReadCount(LengthPrefixedFault::kRecordCount, recordCount);
    if (ZU_FAILED(result)) {
        return result;
    }
    for (std::size_t i = 0; i < recordCount; ++i) {
        m_record = i;
        result = readRecord(*this);
        if (ZU_FAILED(result)) {
            return result;
        }
    }
    return S_OK;
}

}  // namespace zuattach::detail

#endif  // ZUATTACH_ENCODERS_LENGTH_PREFIXED_H
