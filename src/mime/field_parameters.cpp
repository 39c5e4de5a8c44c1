#include "mime/field_parameters.h"

#include <algorithm>
#include <cstring>

#include "mime/header_fields.h"
#include "mime/mime_text.h"
#include "platform/charset.h"

namespace zuattach::mime {
namespace {

// The highest RFC 2231 section number read. Sections are collected by the text's order and
// sorted, so no number read from the text ever sizes an allocation.
constexpr unsigned kMaxSection = 999;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Just after the quoted string that starts at `begin` (a '"'), or the end of the text when it
// is not closed.
std::size_t QuotedEnd(std::string_view text, std::size_t begin, bool& closed) {
    for (std::size_t i = begin + 1; i < text.size(); ++i) {
        // A backslash takes the next byte with it, so in "a\"b" the second quote is passed over
        // and the third one ends the string. A backslash as the last byte moves i past the end,
        // and the string counts as unclosed.
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            closed = true;
            return i + 1;
        }
    }
    closed = false;
    return text.size();
}

// Just after the comment that starts at `begin` (a '('), comments nested in it included.
std::size_t CommentEnd(std::string_view text, std::size_t begin, bool& closed) {
    // The byte at begin is itself '(', so depth is 1 before a ')' can lower it, and the unsigned
    // count cannot wrap. For "(a (b) c)" it goes 1, 2, 1, 0.
    std::size_t depth = 0;
    for (std::size_t i = begin; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            closed = true;
            return i + 1;
        }
    }
    closed = false;
    return text.size();
}

// A value as written, without its quotes and backslash escapes.
std::string Unquote(std::string_view written) {
    if (written.empty() || written.front() != '"') {
        return std::string(written);
    }
    std::string value;
    for (std::size_t i = 1; i < written.size(); ++i) {
        // A backslash is an escape only with a byte after it; as the very last byte, which an
        // unclosed string can have, it stays in the value. An escaped quote skips the test for the
        // closing quote and is appended below.
        if (written[i] == '\\' && i + 1 < written.size()) {
            ++i;
        } else if (written[i] == '"') {
            break;
        }
        value += written[i];
    }
    return value;
}

// What follows "name*" in an RFC 2231 name: nothing (section 0, encoded), or a section number
// and an optional '*' (encoded). False for anything else; `strict` refuses leading zeros.
bool ReadSection(std::string_view rest, bool strict, unsigned& number, bool& encoded) {
    number = 0;
    if (rest.empty()) {
        encoded = true;
        return true;
    }
    encoded = rest.back() == '*';
    if (encoded) {
        rest.remove_suffix(1);
    }
    // At most three digits pass, so the sum below cannot overflow. A lone "*" is empty here and
    // refused. With "10*" the star sets encoded and the digits give 1, then 10; "007" is 7 in a
    // lenient reading and refused in a strict one.
    if (rest.empty() || rest.size() > 3 || (strict && rest.size() > 1 && rest[0] == '0')) {
        return false;
    }
    for (char c : rest) {
        if (!IsDigit(c)) {
            return false;
        }
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    return number <= kMaxSection;
}

// A token, or two tokens with '/' between them.
bool IsTokenOrType(std::string_view value) {
    const std::size_t slash = value.find('/');
    if (slash != std::string_view::npos &&
        (slash == 0 || slash + 1 == value.size() || value.find('/', slash + 1) != value.npos)) {
        return false;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (i != slash && !IsTokenByte(value[i])) {
            return false;
        }
    }
    return !value.empty();
}

// One pass over the unfolded text. The methods share m_pos, which only moves forward, so ReadValue
// has to run before ReadParameters. The text is held by reference and must outlive the reader
// unchanged.
class Reader {
  public:
    Reader(const std::string& text, ParameterMode mode, std::size_t maxParameters)
        : m_text(text), m_strict(mode == ParameterMode::kStrict), m_maxParameters(maxParameters) {}

    FieldFault Fault() const { return m_fault; }
    std::size_t FaultOffset() const { return m_faultOffset; }
    bool Unclosed() const { return m_unclosed; }

    void ReadValue(std::string& value, std::size_t& begin, std::size_t& end) {
        begin = end = m_pos;
        if (!SkipSpace()) {
            return;
        }
        begin = end = m_pos;
        bool gap = false;  // white space or a comment since the value's last byte
        bool gapInToken = false;
        while (m_pos < m_text.size() && m_text[m_pos] != ';') {
            const char c = m_text[m_pos];
            if (IsSpace(c) || c == '(') {
                if (!SkipSpace()) {
                    return;
                }
                gap = !value.empty();
                continue;
            }
            // White space may stand around the '/' but not inside a token. "text / plain" gives
            // "text/plain" without a fault, while "text plain" sets gapInToken: strict reading
            // refuses it, lenient reading joins it to "textplain". A gap is noted only once value
            // has a byte, so back() is valid.
            gapInToken = gapInToken || (gap && c != '/' && value.back() != '/');
            gap = false;
            value += LowerAscii(c);
            end = ++m_pos;
        }
        if (m_strict && (gapInToken || !IsTokenOrType(value))) {
            Fail(FieldFault::kBadValue, begin);
        }
    }

    void ReadParameters(std::vector<ParameterSpan>& spans) {
        // At the top of each round m_pos is at a ';' or at the end: ReadValue leaves it so, and
        // SkipToSemicolon brings it there after text that could not be read. Stepping over that
        // ';' makes each round advance, so the loop ends.
        while (m_fault == FieldFault::kNone && m_pos < m_text.size()) {
            ++m_pos;  // the ';'
            if (!SkipSpace() || m_pos == m_text.size()) {
                return;
            }
            if (m_text[m_pos] == ';') {
                continue;
            }
            ParameterSpan span{};
            if (!ReadParameter(span)) {
                if (m_fault != FieldFault::kNone) {
                    return;
                }
                SkipToSemicolon();
                continue;
            }
            spans.push_back(span);
            if (spans.size() == m_maxParameters) {
                return;
            }
            if (!SkipSpace()) {
                return;
            }
            if (m_pos < m_text.size() && m_text[m_pos] != ';') {
                if (Fail(FieldFault::kTextAfterValue, m_pos)) {
                    return;
                }
                SkipToSemicolon();
            }
        }
    }

  private:
    // Records the fault when reading strictly; true when the reading must stop.
    bool Fail(FieldFault fault, std::size_t offset) {
        if (m_strict && m_fault == FieldFault::kNone) {
            m_fault = fault;
            m_faultOffset = offset;
        }
        // Callers test this after their own condition, so a lenient reading falls through and
        // keeps what it has. A later fault does not replace the first.
        return m_strict;
    }

    // Skips white space and comments; false when an unclosed comment stops a strict reading.
    bool SkipSpace() {
        while (m_pos < m_text.size()) {
            if (IsSpace(m_text[m_pos])) {
                ++m_pos;
            } else if (m_text[m_pos] == '(') {
                bool closed = false;
                const std::size_t begin = m_pos;
                m_pos = CommentEnd(m_text, m_pos, closed);
                m_unclosed = m_unclosed || !closed;
                if (!closed && Fail(FieldFault::kUnclosedComment, begin)) {
                    return false;
                }
            } else {
                break;
            }
        }
        return true;
    }

    // Lenient reading passes over what it cannot read up to the next ';' that stands outside
    // quoted strings and comments.
    void SkipToSemicolon() {
        bool closed = false;
        while (m_pos < m_text.size() && m_text[m_pos] != ';') {
            if (m_text[m_pos] == '"') {
                m_pos = QuotedEnd(m_text, m_pos, closed);
                m_unclosed = m_unclosed || !closed;
            } else if (m_text[m_pos] == '(') {
                m_pos = CommentEnd(m_text, m_pos, closed);
                m_unclosed = m_unclosed || !closed;
            } else {
                ++m_pos;
            }
        }
    }

    bool IsNameByte(char c) const {
        if (m_strict) {
            return IsTokenByte(c);
        }
        return !IsSpace(c) && c != ';' && c != '=' && c != '(' && c != '"';
    }

    // Reads "name = value" at m_pos. False when there is no such parameter there (a strict
    // reading has then recorded why).
    bool ReadParameter(ParameterSpan& span) {
        span.begin = m_pos;
        while (m_pos < m_text.size() && IsNameByte(m_text[m_pos])) {
            ++m_pos;
        }
        span.nameEnd = m_pos;
        if (span.nameEnd == span.begin) {
            Fail(FieldFault::kMissingName, m_pos);
            return false;
        }
        if (!SkipSpace()) {
            return false;
        }
        if (m_pos == m_text.size() || m_text[m_pos] != '=') {
            Fail(FieldFault::kMissingEquals, m_pos);
            return false;
        }
        ++m_pos;
        if (!SkipSpace()) {
            return false;
        }
        span.valueBegin = m_pos;
        const std::string_view name(m_text.data() + span.begin, span.nameEnd - span.begin);
        // A name ending in '*' announces percent-encoded text, which RFC 2231 writes without
        // quotes. Strict reading therefore refuses a quoted string after it and lets '%' and '\''
        // into an unquoted value.
        const bool extendedName = name.back() == '*';
        if (m_pos < m_text.size() && m_text[m_pos] == '"') {
            bool closed = false;
            m_pos = QuotedEnd(m_text, m_pos, closed);
            m_unclosed = m_unclosed || !closed;
            if (!closed && Fail(FieldFault::kUnclosedQuote, span.valueBegin)) {
                return false;
            }
            if (extendedName && Fail(FieldFault::kBadExtendedValue, span.valueBegin)) {
                return false;
            }
        } else {
            while (m_pos < m_text.size()) {
                const char c = m_text[m_pos];
                if (IsSpace(c) || c == ';' || c == '(' || c == '"') {
                    break;
                }
                const bool allowed = IsTokenByte(c) || (extendedName && (c == '%' || c == '\''));
                // In a lenient reading Fail answers false, so a byte such as '=' stays in the
                // value. The four kinds of byte tested above end it in both modes: a=b"c" gives
                // the value b, and the quoted rest is left to ReadParameters.
                if (!allowed && Fail(FieldFault::kBadValueByte, m_pos)) {
                    return false;
                }
                ++m_pos;
            }
            if (m_pos == span.valueBegin && Fail(FieldFault::kMissingValue, m_pos)) {
                return false;
            }
        }
        span.end = m_pos;
        return !m_strict || CheckSectionName(name, span);
    }

    // Strict reading: a name with '*' must be an RFC 2231 name, and an encoded first section
    // must begin with charset'language'.
    bool CheckSectionName(std::string_view name, const ParameterSpan& span) {
        const std::size_t star = name.find('*');
        if (star == std::string_view::npos) {
            return true;
        }
        unsigned number = 0;
        bool encoded = false;
        if (star == 0 || !ReadSection(name.substr(star + 1), true, number, encoded)) {
            Fail(FieldFault::kBadSection, span.begin + star);
            return false;
        }
        const std::string_view value(m_text.data() + span.valueBegin, span.end - span.valueBegin);
        const std::size_t first = value.find('\'');
        // Section 0 names the charset and language for all the joined bytes. Either may be empty,
        // so ''abc passes. Sections such as name*1* only go on with the text and need no
        // apostrophes.
        if (encoded && number == 0 &&
            (first == std::string_view::npos ||
             value.find('\'', first + 1) == std::string_view::npos)) {
            Fail(FieldFault::kBadExtendedValue, span.valueBegin);
            return false;
        }
        return true;
    }

    const std::string& m_text;
    const bool m_strict;
    const std::size_t m_maxParameters;
    std::size_t m_pos = 0;
    FieldFault m_fault = FieldFault::kNone;
    std::size_t m_faultOffset = 0;
    bool m_unclosed = false;
};

}  // namespace

FieldFault FieldParameters::Read(std::string_view body, ParameterMode mode,
                                 std::size_t maxParameters) {
    // Unfolded before the Reader is made, since that keeps a reference to m_text and the offsets
    // count from its start. Clearing the value and the spans lets one object read several bodies.
    m_text = Unfold(body);
    m_value.clear();
    m_spans.clear();
    m_faultOffset = 0;
    Reader reader(m_text, mode, maxParameters);
    reader.ReadValue(m_value, m_valueBegin, m_valueEnd);
    if (reader.Fault() == FieldFault::kNone) {
        reader.ReadParameters(m_spans);
    }
    m_faultOffset = reader.FaultOffset();
    m_unclosed = reader.Unclosed();
    return reader.Fault();
}

std::string FieldParameters::ValueOf(const ParameterSpan& span) const {
    return Unquote(std::string_view(m_text).substr(span.valueBegin, span.end - span.valueBegin));
}

ParameterValue FieldParameters::Find(std::string_view name) const {
    struct Section {
        unsigned number;
        bool encoded;
        std::size_t span;
    };
    ParameterValue found;
    std::vector<Section> sections;
    for (std::size_t i = 0; i < m_spans.size(); ++i) {
        const std::string_view spanName = NameOf(m_spans[i]);
        if (!util::StartsWithIgnoringAsciiCase(spanName, name)) {
            continue;
        }
        if (spanName.size() == name.size()) {
            if (found.valueCount++ == 0) {
                found.hasValue = true;
                found.value = ValueOf(m_spans[i]);
            }
            continue;
        }
        Section section{0, false, i};
        if (spanName[name.size()] == '*' &&
            ReadSection(spanName.substr(name.size() + 1), false, section.number, section.encoded)) {
            sections.push_back(section);
        }
    }
    if (sections.empty()) {
        return found;
    }
    std::stable_sort(sections.begin(), sections.end(),
                     [](const Section& a, const Section& b) { return a.number < b.number; });
    std::string bytes;
    for (std::size_t k = 0; k < sections.size(); ++k) {
        const Section& section = sections[k];
        if (k > 0 && sections[k - 1].number == section.number) {
            found.sectionRepeated = true;
            continue;
        }
        std::string value = ValueOf(m_spans[section.span]);
        std::string_view rest = value;
        if (!section.encoded) {
            bytes += rest;
            continue;
        }
        const std::size_t first = section.number == 0 ? rest.find('\'') : std::string_view::npos;
        const std::size_t second =
            first == std::string_view::npos ? first : rest.find('\'', first + 1);
        if (second != std::string_view::npos) {
            found.charset.assign(rest.substr(0, first));
            found.language.assign(rest.substr(first + 1, second - first - 1));
            rest.remove_prefix(second + 1);
        }
        AppendHexEscapesDecoded(rest, '%', bytes);
    }
    found.hasExtended = true;
    platform::AppendConvertedOrUtf8(found.charset, bytes, found.extended);
    return found;
}

}  // namespace zuattach::mime
