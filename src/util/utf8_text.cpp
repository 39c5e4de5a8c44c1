/*
 * Writes code points as UTF-8, tests byte strings for validity and repairs those that fail.
 * Testing and repairing both pass over ASCII runs with AsciiRunEnd and hand the remaining bytes to
 * ReadUtf8, whose length says how far to advance. CleanValue builds on the repair: it trims,
 * repairs, then replaces control bytes. Nothing is kept between calls; the Append functions add to
 * the string they are given.
 */
#include "util/utf8_text.h"

#include <algorithm>

namespace zuattach::util {
namespace {

bool IsValueSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsControl(char c) {
    // Compared unsigned: where char is signed, bytes from 0x80 up are negative and would count as
    // below 0x20.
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

void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // U+00E9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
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
            // An invalid sequence has a length of at least 1, so the loop ends. For 41 E2 82 42,
            // "A" is copied, E2 82 becomes one U+FFFD, and reading goes on at "B".
            i += sequence.length;
        }
    }
}

std::string CleanValue(std::string_view bytes) {
    // Trimming must come before the control bytes are replaced, or a trailing CR LF would become
    // two U+FFFD.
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
