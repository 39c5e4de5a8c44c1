#include "mime/multipart.h"

#include <cstdint>
#include <cstring>

#include "mime/mime_text.h"

namespace zumime {

namespace {

// True when `line` is a delimiter line of `boundary`; `close` tells whether it closes.
bool IsDelimiterLine(const Line& line, const DwString& boundary, bool& close) {
    size_t length = static_cast<size_t>(line.end - line.begin);
    if (length < boundary.size() + 2 || line.begin[0] != '-' || line.begin[1] != '-' ||
        std::memcmp(line.begin + 2, boundary.data(), boundary.size()) != 0) {
        return false;
    }
    const char* p = line.begin + 2 + boundary.size();
    close = line.end - p >= 2 && p[0] == '-' && p[1] == '-';
    if (close) {
        p += 2;
    }
    while (p < line.end && IsWhiteSpace(*p)) {
        ++p;
    }
    return p == line.end;
}

// Where the text before the delimiter line at `lineBegin` ends: before its line end.
const char* EndBefore(const char* lineBegin, const char* partBegin) {
    const char* end = lineBegin;
    if (end > partBegin && end[-1] == '\n') {
        --end;
        if (end > partBegin && end[-1] == '\r') {
            --end;
        }
    }
    return end;
}

std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// Bytes of one line into the running hash.
std::uint64_t HashLine(std::uint64_t h, const char* p, size_t n) {
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0x100000001b3ULL;
        h ^= h >> 29;
    }
    for (; n > 0; ++p, --n) {
        h = (h ^ static_cast<unsigned char>(*p)) * 0x100000001b3ULL;
    }
    return Mix(h ^ 0x0a);
}

void AppendHex(DwString& out, std::uint64_t value) {
    static const char kDigits[] = "0123456789abcdef";
    for (int shift = 60; shift >= 0; shift -= 4) {
        out += kDigits[(value >> shift) & 0xF];
    }
}

}  // namespace

std::vector<TextRange> SplitMultipart(const char* begin, const char* end,
                                      const DwString& boundary) {
    std::vector<TextRange> parts;
    const char* partBegin = nullptr;
    for (const char* p = begin; p < end;) {
        Line line = LineAt(p, end);
        bool close = false;
        if (IsDelimiterLine(line, boundary, close)) {
            // A delimiter line right after another one opens no part of its own.
            if (partBegin != nullptr && line.begin != partBegin) {
                parts.push_back({partBegin, EndBefore(line.begin, partBegin)});
            }
            if (close) {
                return parts;
            }
            partBegin = line.next;
        }
        p = line.next;
    }
    if (partBegin != nullptr) {
        parts.push_back({partBegin, end});
    }
    return parts;
}

DwString MakeBoundary(const std::vector<const DwString*>& texts) {
    // Lines that begin with "--" are the only ones a delimiter could match. They are left out
    // of the hash, so the boundary a text leads to does not move when such lines are added.
    std::vector<TextRange> suspects;
    std::uint64_t hash = 0x9e3779b97f4a7c15ULL;
    for (const DwString* text : texts) {
        const char* end = text->data() + text->size();
        for (const char* p = text->data(); p < end;) {
            Line line = LineAt(p, end);
            if (line.end - line.begin >= 2 && line.begin[0] == '-' && line.begin[1] == '-') {
                suspects.push_back({line.begin + 2, line.end});
            } else {
                hash = HashLine(hash, line.begin, static_cast<size_t>(line.end - line.begin));
            }
            p = line.next;
        }
        hash = Mix(hash + 1);
    }

    DwString boundary = "ZuAttach_";
    AppendHex(boundary, hash);
    for (;;) {
        // A line that does not begin with the delimiter cannot begin with a longer one.
        std::vector<TextRange> matching;
        for (const TextRange& line : suspects) {
            if (static_cast<size_t>(line.end - line.begin) >= boundary.size() &&
                std::memcmp(line.begin, boundary.data(), boundary.size()) == 0) {
                matching.push_back(line);
            }
        }
        if (matching.empty()) {
            return boundary;
        }
        suspects.swap(matching);
        hash = Mix(hash + 1);
        boundary += '_';
        AppendHex(boundary, hash);
    }
}

}  // namespace zumime
