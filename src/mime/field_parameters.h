// Structured header fields with parameters (RFC 2045, 2183, 2231): "type/subtype; a=b" (the
// Content-Type) and "token; a=b" (the Content-Disposition), read leniently for real mail or
// strictly for text that must be right.
#ifndef ZUATTACH_MIME_FIELD_PARAMETERS_H
#define ZUATTACH_MIME_FIELD_PARAMETERS_H

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace zuattach::mime {

enum class ParameterMode {
    // For real mail: never fails and reads what it can. An unclosed quoted string or comment
    // runs to the end, a parameter without '=' is skipped, and so is anything between a value
    // and the next ';'.
    kLenient,
    // For text that must be right: the first fault ends the reading and is reported.
    kStrict,
};

enum class FieldFault {
    kNone,
    kUnclosedQuote,
    kUnclosedComment,
    // The value before the parameters is not a token, or two tokens with '/' between them.
    kBadValue,
    // Where a parameter's name should stand, there is none.
    kMissingName,
    kMissingEquals,
    kMissingValue,
    // A byte that may not stand in an unquoted value (an RFC 2045 tspecial, for instance).
    kBadValueByte,
    // Something other than ';' after a parameter's value.
    kTextAfterValue,
    // RFC 2231: a name with '*' that is no "name*", "name*N" or "name*N*" with N from 0 to 999
    // written without leading zeros.
    kBadSection,
    // RFC 2231: an encoded first section without "charset'language'".
    kBadExtendedValue,
};

// One parameter as the unfolded text has it, by byte offsets into FieldParameters::Text().
struct ParameterSpan {
    std::size_t begin;       // the first byte of the name
    std::size_t nameEnd;     // just after the name
    std::size_t valueBegin;  // the value as written, its quote included
    std::size_t end;         // just after the value (its closing quote)
};

// What the text gives for one parameter name.
struct ParameterValue {
    // The plain form "name=value": the value without its quotes and backslash escapes, bytes as
    // they stand (encoded words are left to the caller); the first one counts.
    bool hasValue = false;
    std::string value;
    // How often the plain form stands in the text.
    std::size_t valueCount = 0;
    // The RFC 2231 form, "name*=charset'language'%XX..." or the sections "name*0", "name*1*",
    // ... joined in number order (sections that are missing are passed over), percent-decoding
    // only the sections written with a '*'. The charset and language come from an encoded
    // section 0. The joined bytes are converted into UTF-8 from that charset; without one, or
    // in one that the platform does not know, they are read as UTF-8 (U+FFFD per maximal
    // invalid subpart). "name*" counts as section 0.
    bool hasExtended = false;
    std::string extended;
    std::string charset;
    std::string language;
    // True when a section number stands more than once; the first one counts.
    bool sectionRepeated = false;
};

// Reads a field body once and answers for any parameter name afterwards. The body is unfolded
// first (CR LF or LF followed by white space loses the line break); spans and offsets refer to
// that unfolded text. Comments "(...)" may stand wherever white space may; values are tokens
// or quoted strings with backslash escapes. An unquoted value runs to white space, ';', '(' or
// '"' when read leniently, so that unquoted boundaries such as "----=_Part_1" stay whole;
// strictly, it must be an RFC 2045 token ('%' and '\'' allowed in a name ending in '*').
// Reading is linear in the text and keeps a few words per parameter.
class FieldParameters {
  public:
    // Reads `body`. Lenient reading answers kNone; strict reading answers the first fault, whose
    // place FaultOffset() tells, and keeps what it read before it.
    // With `maxParameters`, the reading ends after that many parameters and keeps what it read,
    // so that a field of very many tiny ones ("a=b;a=b;...") costs a bounded amount of memory.
    FieldFault Read(std::string_view body, ParameterMode mode,
                    std::size_t maxParameters = std::numeric_limits<std::size_t>::max());

    // The unfolded body.
    const std::string& Text() const { return m_text; }
    // The value before the parameters ("text/plain", "attachment") in lower case, without white
    // space and comments; and where it stands in Text().
    const std::string& Value() const { return m_value; }
    std::size_t ValueBegin() const { return m_valueBegin; }
    std::size_t ValueEnd() const { return m_valueEnd; }
    // Every parameter that has a name and '=', in text order.
    const std::vector<ParameterSpan>& Spans() const { return m_spans; }
    std::string_view NameOf(const ParameterSpan& span) const {
        return std::string_view(m_text).substr(span.begin, span.nameEnd - span.begin);
    }
    // Where strict reading found its fault, in Text().
    std::size_t FaultOffset() const { return m_faultOffset; }
    // Whether the reading met a quoted string or comment that is not closed and so runs to the
    // end of the text, taking in whatever would follow it. A lenient reading meets every one
    // it comes to; a strict one stops at its first fault, and may stop before one.
    bool RunsUnclosed() const { return m_unclosed; }
    // The plain value of a parameter: without its quotes and backslash escapes.
    std::string ValueOf(const ParameterSpan& span) const;

    // The plain and RFC 2231 forms of the parameter `name`, compared without regard to ASCII
    // case; so a caller can let the RFC 2231 form win when both are given.
    ParameterValue Find(std::string_view name) const;

  private:
    std::string m_text;
    std::string m_value;
    std::size_t m_valueBegin = 0;
    std::size_t m_valueEnd = 0;
    std::vector<ParameterSpan> m_spans;
    std::size_t m_faultOffset = 0;
    bool m_unclosed = false;
};

}  // namespace zuattach::mime

#endif  // ZUATTACH_MIME_FIELD_PARAMETERS_H
