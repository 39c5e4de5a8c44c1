/*
 * Turns raw bytes into padded Base64 and back, three bytes to four characters, with each group
 * gathered in the low 24 bits of an integer. The decoder takes only the spelling that the encoder
 * gives, so a text that it accepts encodes to itself again.
 */
#include "forms/base64.h"

#include <cstdint>

#include "util/base64_alphabet.h"

namespace zuattach::cli {

std::string EncodeBase64(std::string_view bytes) {
    // The step through unsigned char keeps a byte such as 0xFF from being sign-extended over the
    // rest of the group.
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
    };
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t taken = bytes.size() - i < 3 ? bytes.size() - i : 3;
        std::uint32_t group = byte(i) << 16;
        if (taken > 1) {
            group |= byte(i + 1) << 8;
        }
        if (taken > 2) {
            group |= byte(i + 2);
        }
        text += util::kBase64Alphabet[group >> 18];
        text += util::kBase64Alphabet[(group >> 12) & 63];
        text += taken > 1 ? util::kBase64Alphabet[(group >> 6) & 63] : '=';
        text += taken > 2 ? util::kBase64Alphabet[group & 63] : '=';
    }
    return text;
}

bool DecodeBase64(std::string_view text, std::string& bytes) {
    bytes.clear();
    if (text.size() % 4 != 0) {
        return false;
    }
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding only in the last group: "xx==" or "xxx=".
        std::size_t padding = 0;
        if (last && text[i + 3] == '=') {
            padding = text[i + 2] == '=' ? 2 : 1;
        }
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // Padding counts as zero bits, so the group holds 24 bits whatever its padding.
            const int value = k < 4 - padding ? util::Base64Value(text[i + k]) : 0;
            if (value < 0) {
                return false;
            }
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        // The bits that padding leaves unused are zero in the text the encoder writes.
        if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0)) {
            // "TQ==" gives 0x4D0000 and passes as "M"; "TR==" gives 0x4D1000 and is refused, since
            // its low 16 bits are not zero.
            return false;
        }
        bytes += static_cast<char>(group >> 16);
        if (padding < 2) {
            bytes += static_cast<char>((group >> 8) & 0xFF);
        }
        if (padding < 1) {
            bytes += static_cast<char>(group & 0xFF);
        }
    }
    return true;
}

}  // namespace zuattach::cli
