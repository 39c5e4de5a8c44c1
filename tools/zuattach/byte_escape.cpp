/*
 * Measures UTF-8 sequences, decodes percent escapes to bytes and renders bytes for a terminal.
 * Rendering rests on the sequence measure: a length of 0 sends a single byte to the \xHH form, and
 * a valid sequence is then checked for terminal controls before it is copied. The functions keep
 * no state between calls.
 */
#include "byte_escape.h"

namespace zuattach::cli {
namespace {

const char kHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, unsigned char byte) {
    out.push_back(kHexDigits[byte >> 4]);
    out.push_back(kHexDigits[byte & 0x0F]);
}

// The result is 0 to 15, or -1 for a character that is no hex digit, so callers must test the sign
// before combining digits.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// A character a terminal would act on rather than show: a C1 control (U+0080..U+009F, the
// one-byte CSI U+009B among them) or a bidirectional control (U+061C, U+200E, U+200F,
// U+202A..U+202E, U+2066..U+2069), which reorders the rest of the line. `sequence` is one valid
// UTF-8 sequence.
bool IsTerminalControl(std::string_view sequence) {
    // The cast matters where char is signed: there a byte such as 0xC2 would be negative and match
    // none of the constants.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    if (sequence.size() == 2) {
        // C2 80 to C2 9F encode U+0080 to U+009F; no lower bound is needed because the second byte
        // of a valid sequence is at least 0x80. D8 9C is U+061C.
        return (byte(0) == 0xC2 && byte(1) <= 0x9F) || (byte(0) == 0xD8 && byte(1) == 0x9C);
    }
    if (sequence.size() != 3 || byte(0) != 0xE2) {
        return false;
    }
    // E2 80 8E and 8F are U+200E and U+200F, E2 80 AA to AE are U+202A to U+202E, and E2 81 A6 to
    // A9 are U+2066 to U+2069.
    return (byte(1) == 0x80 &&
            (byte(2) == 0x8E || byte(2) == 0x8F || InRange(byte(2), 0xAA, 0xAE))) ||
           (byte(1) == 0x81 && InRange(byte(2), 0xA6, 0xA9));
}

}  // namespace

// Looks at the start of the text and ignores what follows the first sequence. 0 means that the
// text is empty or does not begin with a complete valid sequence.
std::size_t Utf8SequenceLength(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    // The second byte's range depends on the lead byte; it excludes overlong forms, the
    // surrogates and code points above U+10FFFF (RFC 3629).
    std::size_t length = 0;
    // The usual continuation range, narrowed for four lead bytes. ED stops at 9F, for example,
    // because ED A0 80 would be the surrogate U+D800, and F4 stops at 8F because F4 90 80 80 would
    // be U+110000.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (lead == 0xE0) {
        length = 3;
        low = 0xA0;
    } else if (InRange(lead, 0xE1, 0xEC) || InRange(lead, 0xEE, 0xEF)) {
        length = 3;
    } else if (lead == 0xED) {
        length = 3;
        high = 0x9F;
    } else if (lead == 0xF0) {
        length = 4;
        low = 0x90;
    } else if (InRange(lead, 0xF1, 0xF3)) {
        length = 4;
    } else if (lead == 0xF4) {
        length = 4;
        high = 0x8F;
    } else {
        // Reached by a continuation byte standing alone, by C0 and C1, and by F5 and above.
        return 0;
    }
    // The size test must come first, as it keeps byte(1) and the loop below from reading past the
    // end.
    if (text.size() < length || !InRange(byte(1), low, high)) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!InRange(byte(i), 0x80, 0xBF)) {
            return 0;
        }
    }
    return length;
}

bool UnescapeBytes(std::string_view text, std::string& bytes) {
    bytes.clear();
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes.push_back(text[i]);
            continue;
        }
        // A "%" needs two more characters: in "a%4" it stands at i = 1, and 1 + 2 reaches the size
        // 3, so decoding fails.
        if (i + 2 >= text.size()) {
            return false;
        }
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

std::string Printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = Utf8SequenceLength(bytes.substr(i));
        // Length 0 has to be handled here, for the other branches advance by the length and the
        // loop would never end. C0 controls and DEL are valid one-byte sequences and so need their
        // own tests.
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            AppendHexByte(out, byte);
            ++i;
        } else if (IsTerminalControl(bytes.substr(i, length))) {
            for (std::size_t k = 0; k < length; ++k) {
                out += "\\x";
                AppendHexByte(out, static_cast<unsigned char>(bytes[i + k]));
            }
            i += length;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace zuattach::cli
