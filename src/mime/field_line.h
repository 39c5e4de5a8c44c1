// Whether a line begins a header field: one rule for the header reader, the tool's detection of
// a MIME list text and its check of a message's first line, so that what the tool takes for a
// message or a list is what the readers read as one. The tool includes this file too, so it
// uses the standard library and field_rules.h only.
#ifndef ZUATTACH_MIME_FIELD_LINE_H
#define ZUATTACH_MIME_FIELD_LINE_H

#include <cstddef>

#include "mime/field_rules.h"

namespace zuattach::mime {

// Where the start of a field line stands, as offsets from the start of the line.
struct FieldLineStart {
    std::size_t nameBegin;
    std::size_t nameEnd;
    std::size_t colon;
};

// Whether the text [begin, end) begins with a header field line: a name of field-name bytes,
// white space (space, tab) or none, then ':' (RFC 5322 4.5.3 lets white space stand before the
// colon, and a receiver must read it). With `firstLine` (the header's first line), white space
// may also stand before the name, as a bad export leaves it: no field can go on there, so the
// line is read as a field of its own with that white space dropped. The line may be cut short
// anywhere after the colon; a line end stops the name and the white space, so only the first
// line counts.
inline bool BeginsHeaderField(const char* begin, const char* end, bool firstLine,
                              FieldLineStart& start) {
    const char* p = begin;
    if (firstLine) {
        while (p < end && IsWhiteSpace(*p)) {
            ++p;
        }
    }
    const char* const name = p;
    while (p < end && IsFieldNameByte(*p)) {
        ++p;
    }
    if (p == name) {
        return false;
    }
    const char* const nameEnd = p;
    while (p < end && IsWhiteSpace(*p)) {
        ++p;
    }
    if (p == end || *p != ':') {
        return false;
    }
    start.nameBegin = static_cast<std::size_t>(name - begin);
    start.nameEnd = static_cast<std::size_t>(nameEnd - begin);
    start.colon = static_cast<std::size_t>(p - begin);
    return true;
}

}  // namespace zuattach::mime

#endif  // ZUATTACH_MIME_FIELD_LINE_H
