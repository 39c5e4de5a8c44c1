#include "mime/multipart.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "mime/mime_text.h"

namespace zuattach::mime {

namespace {

// True when the line [begin, end) after its leading "--" makes it a delimiter line of
// `boundary`; `close` tells whether it closes.
bool DelimitsAfterDashes(const char* begin, const char* end, std::string_view boundary,
                         bool& close) {
    if (static_cast<size_t>(end - begin) < boundary.size() ||
        std::memcmp(begin, boundary.data(), boundary.size()) != 0) {
        return false;
    }
    const char* p = begin + boundary.size();
    // For boundary "b", the rest "b--" closes, while "b-" fails below because a single dash is
    // neither a close mark nor padding. `close` stays unwritten when the boundary does not match,
    // so it counts only with a true result.
    close = end - p >= 2 && p[0] == '-' && p[1] == '-';
    if (close) {
        p += 2;
    }
    while (p < end && IsWhiteSpace(*p)) {
        ++p;
    }
    return p == end;
}

// Each step can be undone, so different inputs give different results; zero stays zero.
std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// How a field is read as lines: for a name that begins with "--", the first line, "name: " and
// the body up to its first line break, which a delimiter could match; then the lines of the
// rest of the body. For any other name the first line cannot be one, and the lines of the whole
// body are read.
struct FieldLines {
    bool dashedName;
    std::string firstLine;
    std::string_view rest;
};

FieldLines SplitField(std::string_view name, std::string_view body) {
    if (name.size() < 2 || name[0] != '-' || name[1] != '-') {
        return {false, std::string(), body};
    }
    const size_t lineEnd = std::min(body.find_first_of("\r\n"), body.size());
    std::string line(name);
    line += ": ";
    line.append(body.substr(0, lineEnd));
    return {true, std::move(line), body.substr(lineEnd)};
}

void AppendHex(std::string& out, std::uint64_t value) {
    static const char kDigits[] = "0123456789abcdef";
    for (int shift = 60; shift >= 0; shift -= 4) {
        out += kDigits[(value >> shift) & 0xF];
    }
}

}  // namespace

DelimiterKind DelimiterLineKind(const char* begin, const char* end, std::string_view boundary) {
    bool close = false;
    if (end - begin < 2 || begin[0] != '-' || begin[1] != '-' ||
        !DelimitsAfterDashes(begin + 2, end, boundary, close)) {
        return DelimiterKind::kNone;
    }
    return close ? DelimiterKind::kClose : DelimiterKind::kOpen;
}

const char* EndBeforeLineBreak(const char* lineBegin, const char* partBegin) {
    const char* end = lineBegin;
    // One break at most is taken off: "a\r\n\r\n" leaves "a\r\n". Comparing with partBegin first
    // keeps end[-1] inside the part.
    if (end > partBegin && end[-1] == '\n') {
        --end;
        if (end > partBegin && end[-1] == '\r') {
            --end;
        }
    }
    return end;
}

std::vector<TextRange> SplitMultipart(const char* begin, const char* end,
                                      const std::string& boundary) {
    std::vector<TextRange> parts;
    const char* partBegin = nullptr;
    for (const char* p = begin; p < end;) {
        // Most lines do not begin with "--" and are passed over at their line end.
        const bool dashes = end - p >= 2 && p[0] == '-' && p[1] == '-';
        const char* lineEnd =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* next = lineEnd == nullptr ? end : lineEnd + 1;
        DelimiterKind kind = DelimiterKind::kNone;
        if (dashes) {
            const Line line = LineAt(p, end);
            kind = DelimiterLineKind(line.begin, line.end, boundary);
        }
        if (kind != DelimiterKind::kNone) {
            // A delimiter line right after another one opens no part of its own.
            if (partBegin != nullptr && p != partBegin) {
                parts.push_back({partBegin, EndBeforeLineBreak(p, partBegin)});
            }
            if (kind == DelimiterKind::kClose) {
                return parts;
            }
            partBegin = next;
        }
        p = next;
    }
    if (partBegin != nullptr) {
        parts.push_back({partBegin, end});
    }
    return parts;
}

bool FieldLineDelimits(std::string_view name, std::string_view body, std::string_view boundary) {
    const FieldLines lines = SplitField(name, body);
    if (lines.dashedName &&
        DelimiterLineKind(lines.firstLine.data(), lines.firstLine.data() + lines.firstLine.size(),
                          boundary) != DelimiterKind::kNone) {
        return true;
    }
    // The body's first line stands after "name: " and begins no line of the text.
    std::string_view rest = lines.rest;
    if (!lines.dashedName) {
        rest.remove_prefix(std::min(rest.find_first_of("\r\n"), rest.size()));
    }
    const char* end = rest.data() + rest.size();
    for (const char* p = rest.data(); p < end;) {
        const Line line = LineAt(p, end);
        if (DelimiterLineKind(line.begin, line.end, boundary) != DelimiterKind::kNone) {
            return true;
        }
        p = line.next;
    }
    return false;
}

void BoundaryMaker::AddField(std::string_view name, std::string_view body) {
    FieldLines lines = SplitField(name, body);
    if (lines.dashedName) {
        m_madeLines.push_back(std::move(lines.firstLine));
        m_suspects.push_back(
            {m_madeLines.back().data() + 2, m_madeLines.back().data() + m_madeLines.back().size()});
    } else {
        Hash(name.data(), name.data() + name.size());
    }
    // Lines after a fold begin with white space, never with "--".
    AddText(lines.rest);
}

void BoundaryMaker::AddText(std::string_view text) {
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        Line line = LineAt(p, end);
        AddLine(line.begin, line.end);
        p = line.next;
    }
}

void BoundaryMaker::AddLine(const char* begin, const char* end) {
    if (end - begin >= 2 && begin[0] == '-' && begin[1] == '-') {
        m_suspects.push_back({begin + 2, end});
    } else {
        Hash(begin, end);
    }
}

void BoundaryMaker::Hash(const char* begin, const char* end) {
    std::uint64_t h = m_hash;
    const char* p = begin;
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        // Copied because `p` may not be aligned for a 64-bit read.
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0x100000001b3ULL;
        h ^= h >> 29;
    }
    for (; p < end; ++p) {
        h = (h ^ static_cast<unsigned char>(*p)) * 0x100000001b3ULL;
    }
    // Marks the line end, so that the lines "ab", "c" and "a", "bc" do not hash as the same run of
    // bytes.
    m_hash = (h ^ '\n') * 0x100000001b3ULL;
}

void BoundaryMaker::EndPart() {
    // Marks where a part ends; adding one keeps a zero hash from staying zero.
    m_hash = Mix(m_hash + 1);
}

std::string BoundaryMaker::Make() {
    std::uint64_t hash = Mix(m_hash);
    std::string boundary = "ZuAttach_";
    AppendHex(boundary, hash);
    std::vector<TextRange> suspects = m_suspects;
    // A line that does not begin with the delimiter cannot begin with a longer one, and one
    // that does needs only the part added since compared: each line is read once at most.
    size_t compared = 0;
    for (;;) {
        std::vector<TextRange> matching;
        for (const TextRange& line : suspects) {
            if (static_cast<size_t>(line.end - line.begin) >= boundary.size() &&
                std::memcmp(line.begin + compared, boundary.data() + compared,
                            boundary.size() - compared) == 0) {
                matching.push_back(line);
            }
        }
        if (matching.empty()) {
            return boundary;
        }
        suspects.swap(matching);
        compared = boundary.size();
        hash = Mix(hash + 1);
        boundary += '_';
        AppendHex(boundary, hash);
    }
}

}  // namespace zuattach::mime
