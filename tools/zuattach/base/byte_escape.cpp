/*
 * Decodes percent escapes to raw bytes and renders raw bytes as text fit for one terminal line.
 * The two directions are not inverses: decoding reads %HH, while rendering writes \xHH. Rendering
 * walks the input one UTF-8 sequence at a time and either copies the sequence or escapes its
 * bytes.
 */
#include "base/byte_escape.h"

#include "util/hex_digit.h"
#include "util/utf8_sequence.h"

namespace zuattach::cli {
namespace {

const char kHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, unsigned char byte) {
    out.push_back(kHexDigits[byte >> 4]);
    out.push_back(kHexDigits[byte & 0x0F]);
}

// A character a terminal would act on rather than show: a C1 control (U+0080..U+009F, the
// one-byte CSI U+009B among them) or a bidirectional control (U+061C, U+200E, U+200F,
// U+202A..U+202E, U+2066..U+2069), which reorders the rest of the line.
bool IsTerminalControl(char32_t code) {
    return (code >= 0x80 && code <= 0x9F) || code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

bool UnescapeBytes(std::string_view text, std::string& bytes) {
    bytes.clear();
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: "%41" passes with i = 0 and size 3, "%4" does not.
        if (i + 2 >= text.size()) {
            return false;
        }
        const int high = util::HexValue(text[i + 1]);
        const int low = util::HexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        // "%4A" gives 4 * 16 + 10 = 74, the letter J.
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
        const util::Utf8Sequence sequence = util::ReadUtf8(bytes, i);
        // Validity is tested first, as the code of an invalid sequence means nothing. One byte is
        // escaped per pass; the continuation bytes of a broken sequence then fail on their own and
        // are escaped in turn.
        if (!sequence.valid || byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            AppendHexByte(out, byte);
            ++i;
        } else if (IsTerminalControl(sequence.code)) {
            // Escapes the bytes, not the code point: U+202E comes out as \xE2\x80\xAE.
            for (std::size_t k = 0; k < sequence.length; ++k) {
                out += "\\x";
                AppendHexByte(out, static_cast<unsigned char>(bytes[i + k]));
            }
            i += sequence.length;
        } else {
            out.append(bytes.substr(i, sequence.length));
            i += sequence.length;
        }
    }
    return out;
}

}  // namespace zuattach::cli
