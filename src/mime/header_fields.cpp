#include "mime/header_fields.h"

#include <cstring>

#include "mime/field_line.h"
#include "mime/mime_text.h"

namespace zuattach::mime {

HeaderReader::HeaderReader(const char* begin, const char* end) : m_p(begin), m_end(end) {
    if (end - begin >= 5 && std::memcmp(begin, "From ", 5) == 0) {
        m_p = LineAt(begin, end).next;
    }
    m_firstLine = m_p;
}

bool HeaderReader::Next(RawField& field) {
    if (m_bodyStart != nullptr) {
        return false;
    }
    const char* p = m_p;
    while (p < m_end) {
        if (*p == '\n') {
            m_bodyStart = p + 1;
            m_ending = HeaderEnd::kEmptyLine;
            return false;
        }
        if (*p == '\r' && (m_end - p == 1 || p[1] == '\n')) {
            m_bodyStart = m_end - p == 1 ? m_end : p + 2;
            m_ending = HeaderEnd::kEmptyLine;
            return false;
        }
        const bool first = p == m_firstLine;
        m_indentedFirstLine = m_indentedFirstLine || (first && IsWhiteSpace(*p));
        FieldLineStart start;
        if (!BeginsHeaderField(p, m_end, first, start)) {
            if (IsWhiteSpace(*p) || *p == ':') {
                // A continuation with no field before it, or a field without a name: passed
                // over with the lines that continue it.
                p = LineAt(p, m_end).next;
                while (p < m_end && IsWhiteSpace(*p)) {
                    p = LineAt(p, m_end).next;
                }
                continue;
            }
            m_bodyStart = p;
            // A last line that the end of the text cuts may have been a field.
            m_ending = std::memchr(p, '\n', static_cast<std::size_t>(m_end - p)) == nullptr
                           ? HeaderEnd::kEndOfText
                           : HeaderEnd::kOtherLine;
            return false;
        }
        const char* const colon = p + start.colon;
        Line line = LineAt(colon + 1, m_end);
        const char* value = colon + 1;
        while (value < line.end && IsWhiteSpace(*value)) {
            ++value;
        }
        const char* bodyEnd = line.end;
        const char* next = line.next;
        while (next < m_end && IsWhiteSpace(*next)) {
            const Line continuation = LineAt(next, m_end);
            bodyEnd = continuation.end;
            next = continuation.next;
        }
        m_p = next;
        field.lineBegin = p;
        field.name = std::string_view(p + start.nameBegin, start.nameEnd - start.nameBegin);
        // A value left empty on the first line starts at that line's end, so that the
        // continuations still follow it.
        field.body = std::string_view(value, static_cast<std::size_t>(bodyEnd - value));
        return true;
    }
    m_bodyStart = m_end;
    return false;
}

void HeaderReader::EndBefore(const char* lineBegin) {
    m_bodyStart = lineBegin;
    m_ending = HeaderEnd::kOtherLine;
}

std::size_t UnfoldedLength(std::string_view folded) {
    std::size_t length = folded.size();
    for (const char *p = folded.data(), *end = p + folded.size();;) {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (lf == nullptr) {
            return length;
        }
        const char* at = static_cast<const char*>(lf);
        length -= (at > folded.data() && at[-1] == '\r') ? 2 : 1;
        p = at + 1;
    }
}

// Drops the same bytes as UnfoldedLength, so `out` needs room for exactly that many; no NUL is
// added. The five bytes of "a\r\n b" give the three of "a b".
char* CopyUnfolded(std::string_view folded, char* out) {
    const char* p = folded.data();
    const char* const end = p + folded.size();
    for (;;) {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        const char* at = lf == nullptr ? end : static_cast<const char*>(lf);
        // After the first round the byte before p is an LF, so a CR found here stands at or after
        // p and the length copied is not negative.
        const char* copyEnd = lf != nullptr && at > folded.data() && at[-1] == '\r' ? at - 1 : at;
        std::memcpy(out, p, static_cast<std::size_t>(copyEnd - p));
        out += copyEnd - p;
        if (lf == nullptr) {
            return out;
        }
        p = at + 1;
    }
}

std::string Unfold(std::string_view folded) {
    std::string text;
    text.reserve(folded.size());
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const char c = folded[i];
        std::size_t lineEnd = 0;  // the bytes of a line break that starts here
        if (c == '\n') {
            lineEnd = 1;
        } else if (c == '\r' && i + 1 < folded.size() && folded[i + 1] == '\n') {
            lineEnd = 2;
        }
        // Only a break with white space after it goes; others stay, unlike in CopyUnfolded. For
        // "a\r\n b" at i = 1, lineEnd is 2 and i becomes 2, so the loop's own step lands on the
        // space.
        if (lineEnd > 0 && i + lineEnd < folded.size() && IsWhiteSpace(folded[i + lineEnd])) {
            i += lineEnd - 1;  // the white space after the break stays
            continue;
        }
        text += c;
    }
    return text;
}

}  // namespace zuattach::mime
