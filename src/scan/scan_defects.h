// The damage a scan works around, each by the part it concerns, and the list tag that names
// them.
#ifndef ZUATTACH_SCAN_SCAN_DEFECTS_H
#define ZUATTACH_SCAN_SCAN_DEFECTS_H

#include <cstddef>
#include <string>
#include <vector>

namespace zuattach::scan {

// The vocabulary, as docs/scanning.md lists it.
enum class Defect {
    kTruncated,                // "truncated": the text ends inside a part of a multipart
    kMissingCloseDelimiter,    // "missing-close-delimiter": something else ended the multipart
    kNoParts,                  // "no-parts": a multipart with no boundary, or no part
    kBoundaryReused,           // "boundary-reused": the boundary of a multipart around it
    kMissingBlankLine,         // "missing-blank-line": a header ended by a line that is no field
    kHeaderContinuationFirst,  // "header-continuation-first": a first line with white space
    kContentTypeRepaired,      // "content-type-repaired": the ';' after type/subtype was missing
    kInvalidUtf8Header,        // "invalid-utf8-header": header bytes that are not UTF-8
    kNulByte,                  // "nul-byte": a NUL byte in a header
    kBase64Junk,               // "base64-junk": bytes outside base64 in an attachment's content
    kDataAfterPad,             // "data-after-pad": base64 after the padding that ends it
    kDepthLimit,               // "depth-limit": not split or not walked below depth 64
    kNotWalked,                // "not-walked": an enclosed message left unread, for its size
};

// The defect's name: "truncated", "data-after-pad", ...
const char* DefectName(Defect defect);

// One defect of a scan: `part` is the "X-ZU-Part" path of the part it concerns, or of the
// multipart ("1.2"); the empty path is the message itself (its own header and multipart), and
// a message enclosed in part P has P for its header and multipart.
struct FoundDefect {
    std::string part;
    Defect defect;
};

inline bool operator==(const FoundDefect& a, const FoundDefect& b) {
    return a.defect == b.defect && a.part == b.part;
}

// The value of the list tag "X-ZU-Defects": each defect as "name@part" ("name" for the message
// itself), joined by ",", in walk order. When that passes kMaxDefectsTagBytes, the defects that
// fit are followed by ",+N more" (or "+N more" alone) for the rest, within the bound. Empty
// when there are none.
inline constexpr std::size_t kMaxDefectsTagBytes = 999;
std::string DefectsTagValue(const std::vector<FoundDefect>& defects);

}  // namespace zuattach::scan

#endif  // ZUATTACH_SCAN_SCAN_DEFECTS_H
