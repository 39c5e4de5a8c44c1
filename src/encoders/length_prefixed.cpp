/*
 * Writes and reads the number fields and tag entries of a length-prefixed text. An entry is a name
 * and a value, each behind its byte count in decimal: "ab" and "xyz" give 002ab003xyz. The writers
 * fill a caller's buffer or append to a string, with the same digits either way. The reader takes
 * fields one after another from a shared position, so its calls must follow the order of the text.
 */
#include "encoders/length_prefixed.h"

#include <algorithm>
#include <cstring>

namespace zuattach::detail {
namespace {

// White space as atol skips it in the "C" locale.
bool IsAtolSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// The value must be at most 999: 1000 would make the first character ':' instead of a digit.
char* WriteNumberField(char* out, std::size_t value) {
    out[0] = static_cast<char>('0' + value / 100);
    out[1] = static_cast<char>('0' + value / 10 % 10);
    out[2] = static_cast<char>('0' + value % 10);
    return out + kNumberFieldWidth;
}

// The caller provides room for both texts and two number fields; no NUL is added.
char* WriteTagEntry(char* out, std::string_view name, std::string_view value) {
    out = WriteNumberField(out, name.size());
    out = std::copy(name.begin(), name.end(), out);
    out = WriteNumberField(out, value.size());
    return std::copy(value.begin(), value.end(), out);
}

void AppendNumberField(std::string& text, std::size_t value) {
    char field[kNumberFieldWidth];
    WriteNumberField(field, value);
    text.append(field, kNumberFieldWidth);
}

void AppendTagEntry(std::string& text, std::string_view name, std::string_view value) {
    AppendNumberField(text, name.size());
    text.append(name);
    AppendNumberField(text, value.size());
    text.append(value);
}

// Parses as atol does, within the field: " 12" gives 12, "1x2" gives 1 and "abc" gives 0, each
// with S_OK.
ZuLong LengthPrefixedReader::ReadNumberField(long& value) {
    const char* field = m_text + m_position;
    // Byte by byte, so that a NUL inside the field stops the read before the bytes after it.
    for (std::size_t i = 0; i < kNumberFieldWidth; ++i) {
        if (field[i] == '\0') {
            return TYPE_E_UNSUPFORMAT;
        }
    }
    // Reached only with a whole field present, so a failed read leaves the position unchanged.
    m_position += kNumberFieldWidth;

    std::size_t i = 0;
    while (i < kNumberFieldWidth && IsAtolSpace(field[i])) {
        ++i;
    }
    bool negative = false;
    if (i < kNumberFieldWidth && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    long number = 0;
    while (i < kNumberFieldWidth && LengthPrefixedReader::IsDigit(field[i])) {
        number = number * 10 + (field[i] - '0');
        ++i;
    }
    value = negative ? -number : number;
    return S_OK;
}

ZuLong LengthPrefixedReader::ReadVersion() {
    long version = 0;
    const ZuLong result = ReadNumberField(version);
    if (ZU_FAILED(result)) {
        return result;
    }
    return version == static_cast<long>(kFormatVersion) ? S_OK : NTE_BAD_VER;
}

ZuLong LengthPrefixedReader::ReadLenientCount(std::size_t& value) {
    long number = 0;
    const ZuLong result = ReadNumberField(number);
    if (ZU_FAILED(result)) {
        return result;
    }
    // "-01" is refused here, with its field already consumed; "-00" passes as 0.
    if (number < 0) {
        return TYPE_E_UNSUPFORMAT;
    }
    value = static_cast<std::size_t>(number);
    return S_OK;
}

}  // namespace zuattach::detail
