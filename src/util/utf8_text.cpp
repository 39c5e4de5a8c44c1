#include "util/utf8_text.h"

#include <algorithm>

namespace zuattach::util {
namespace {

bool IsValueSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsControl(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// The end of the run of ASCII bytes that starts at `position`.
std::size_t AsciiRunEnd(std::string_view text, std::size_t position) {
    while (position < text.size() && static_cast<unsigned char>(text[position]) < 0x80) {
        ++position;
    }
    return position;
}

}  // namespace

Utf8Sequence ReadUtf8(std::string_view text, std::size_t position) {
    const unsigned char lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    // The byte count and the range of the second byte that the lead allows (Unicode table
    // 3-7); the later bytes are always 80..BF.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {0, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (position + i >= text.size()) {
            return {0, i, false};
        }
        const unsigned char next = static_cast<unsigned char>(text[position + i]);
        if (next < low || next > high) {
            return {0, i, false};
        }
        code = (code << 6) | (next & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {code, length, true};
}

void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        i = AsciiRunEnd(text, i);
        if (i == text.size()) {
            break;
        }
        const Utf8Sequence sequence = ReadUtf8(text, i);
        if (!sequence.valid) {
            return false;
        }
        i += sequence.length;
    }
    return true;
}

void AppendValidUtf8(std::string_view bytes, std::string& out) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Runs of valid text are copied whole; only a bad sequence is written on its own.
        std::size_t runEnd = i;
        Utf8Sequence sequence{0, 0, true};
        while (runEnd < bytes.size()) {
            runEnd = AsciiRunEnd(bytes, runEnd);
            if (runEnd == bytes.size()) {
                break;
            }
            sequence = ReadUtf8(bytes, runEnd);
            if (!sequence.valid) {
                break;
            }
            runEnd += sequence.length;
        }
        out.append(bytes.data() + i, runEnd - i);
        i = runEnd;
        if (i < bytes.size()) {
            out += kReplacementUtf8;
            i += sequence.length;
        }
    }
}

std::string CleanValue(std::string_view bytes) {
    std::size_t begin = 0;
    std::size_t end = bytes.size();
    while (begin < end && IsValueSpace(bytes[begin])) {
        ++begin;
    }
    while (end > begin && IsValueSpace(bytes[end - 1])) {
        --end;
    }
    std::string valid;
    AppendValidUtf8(bytes.substr(begin, end - begin), valid);
    // Most values hold no control byte: they need no second copy.
    if (std::find_if(valid.begin(), valid.end(), IsControl) == valid.end()) {
        return valid;
    }
    std::string value;
    value.reserve(valid.size());
    for (char c : valid) {
        if (IsControl(c)) {
            value += kReplacementUtf8;
        } else {
            value += c;
        }
    }
    return value;
}

}  // namespace zuattach::util
