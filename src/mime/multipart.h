// Multipart bodies (RFC 2046): finding the parts at their delimiters and choosing a boundary.
#ifndef ZUATTACH_MIME_MULTIPART_H
#define ZUATTACH_MIME_MULTIPART_H

#include <vector>

#include "mime/dw_message_component.h"

namespace zumime {

struct TextRange {
    const char* begin;
    const char* end;
};

// The parts of the multipart body [begin, end). A delimiter line is "--" boundary, then "--"
// for the close delimiter, then only white space (transport padding). Text before the first
// delimiter and after the close delimiter is ignored; without a close delimiter the last part
// ends with the text. The line end before a delimiter belongs to the delimiter, so a delimiter
// line that follows another one directly adds no part (an empty part has an empty line).
std::vector<TextRange> SplitMultipart(const char* begin, const char* end, const DwString& boundary);

// A boundary derived from `texts` alone, such that no line of them begins with "--" and it.
DwString MakeBoundary(const std::vector<const DwString*>& texts);

}  // namespace zumime

#endif  // ZUATTACH_MIME_MULTIPART_H
