/*
 * Converts 32-bit numbers to decimal text and back. Both readers share one scan, which splits the
 * text into a sign and a magnitude, and differ in how they fit these into their type. Neither
 * reports a missing number, so a caller gives the value its default before the call.
 */
#include "attach/number_text.h"

#include <charconv>
#include <cstdint>

#include "util/c_space.h"

namespace zuattach::detail {
namespace {

template <typename Integer>
void WriteDecimal(Integer value, char (&text)[kNumberTextSize]) {
    // to_chars writes exactly what "%ld" / "%lu" write: an optional minus, then the digits.
    const std::to_chars_result end = std::to_chars(text, text + kNumberTextSize - 1, value);
    *end.ptr = '\0';
}

// The digits of a number as scanf would take them. The magnitude stops growing once it is
// past every 32-bit value, so long digit runs cannot overflow.
struct ScannedNumber {
    bool found = false;
    bool negative = false;
    std::uint64_t magnitude = 0;
};

constexpr std::uint64_t kBeyond32Bits = std::uint64_t{1} << 32;

ScannedNumber Scan(const char* text) {
    ScannedNumber number;
    while (util::IsCSpace(*text)) {
        ++text;
    }
    if (*text == '+' || *text == '-') {
        number.negative = *text == '-';
        ++text;
    }
    for (; *text >= '0' && *text <= '9'; ++text) {
        number.found = true;
        // Tested before the step, so the magnitude may pass 2^32 once but never exceeds
        // 42949672959: "99999999999" stays at 9999999999 after ten digits, and the eleventh is
        // only skipped.
        if (number.magnitude < kBeyond32Bits) {
            number.magnitude = number.magnitude * 10 + static_cast<std::uint64_t>(*text - '0');
        }
    }
    return number;
}

}  // namespace

void WriteNumber(ZuLong value, char (&text)[kNumberTextSize]) {
    WriteDecimal(value, text);
}

void WriteNumber(ZuULong value, char (&text)[kNumberTextSize]) {
    WriteDecimal(value, text);
}

void ReadNumber(const char* text, ZuLong* value) {
    const ScannedNumber number = Scan(text);
    if (!number.found) {
        return;
    }
    // The negative side reaches one further, to 2147483648. In 64 bits that magnitude can be held
    // and negated without overflow before the result is narrowed.
    const std::int64_t limit =
        number.negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    const std::int64_t magnitude = number.magnitude > static_cast<std::uint64_t>(limit)
                                       ? limit
                                       : static_cast<std::int64_t>(number.magnitude);
    *value = static_cast<ZuLong>(number.negative ? -magnitude : magnitude);
}

void ReadNumber(const char* text, ZuULong* value) {
    const ScannedNumber number = Scan(text);
    if (!number.found) {
        return;
    }
    // Checked before the sign is applied, so "-4294967296" gives 4294967295, while "-4294967295"
    // still fits and wraps to 1.
    if (number.magnitude >= kBeyond32Bits) {
        *value = 0xFFFFFFFFu;
        return;
    }
    const ZuULong magnitude = static_cast<ZuULong>(number.magnitude);
    *value = number.negative ? static_cast<ZuULong>(0u - magnitude) : magnitude;
}

}  // namespace zuattach::detail
