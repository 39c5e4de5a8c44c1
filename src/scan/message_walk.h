// The walk over the entities of a message: one pass over its bytes, in the order of the text,
// with an explicit stack (no recursion), never copying the message.
#ifndef ZUATTACH_SCAN_MESSAGE_WALK_H
#define ZUATTACH_SCAN_MESSAGE_WALK_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mime/field_parameters.h"
#include "mime/transfer_encoding.h"
#include "scan/part_header.h"
#include "scan/scan_defects.h"

namespace zuattach::scan {

// The depth bound. The message's own entity is at depth 0, the parts of a multipart at depth
// d at d + 1, and the entity of a message enclosed in a part at depth d at d + 1. A multipart
// at the bound is not split (its parts are not walked), and a message enclosed in a part at
// the bound is not walked into.
inline constexpr unsigned kMaxDepth = 64;

// The decoded copies of enclosed messages alive at one time hold at most this many bytes per
// byte of the message: a chain of forwards in base64, each 3/4 of the one around it, needs
// less than 3 (the copies of a quoted-printable chain may each be as long as the message, and
// the bound stops them).
inline constexpr std::uint64_t kDecodedCopiesPerByte = 3;

// Whether a part of `type` encloses a message: message/rfc822 or message/global.
inline bool EnclosesMessage(std::string_view type) {
    return type == "message/rfc822" || type == "message/global";
}

// One entity, as the walk hands it to its visitor.
struct WalkPart {
    // The IMAP section number: "1", "1.2", "2.1" for a part of a message enclosed in part 2.
    std::string_view path;
    unsigned depth;
    const PartHeader& header;
    // The Content-Type field read leniently; empty when there is none.
    const mime::FieldParameters& typeParameters;
    // type/subtype in lower case: "text/plain" for a Content-Type without both, and for a part
    // without one ("message/rfc822" directly inside a multipart/digest).
    std::string_view type;
    mime::TransferEncoding encoding;
    // Directly inside a multipart/alternative, a multipart/related.
    bool inAlternative;
    bool inRelated;
    // The entity is a message's own: the message's, or that of a message enclosed in a part.
    bool messageEntity;
    // The body as the text has it, before transfer decoding; empty for a multipart, whose
    // parts come after it.
    const char* bodyBegin;
    const char* bodyEnd;
};

class WalkVisitor {
  public:
    // The header of the message's own entity, before anything else.
    virtual void Message(const PartHeader& header) = 0;
    // The next entity that is not a multipart; false stops the walk.
    virtual bool Part(const WalkPart& part) = 0;
    // The next multipart, before its parts: the path it has as a part, or for a message's own
    // multipart the path of its message ("" for the message, "2" for one enclosed in part 2);
    // false stops the walk. Passed over unless a visitor wants it.
    virtual bool Multipart(const WalkPart&) { return true; }
    // Whether to walk into the message that the part of path `path` encloses (asked only when
    // the walk would); false passes it over. (Multiparts are always split: whether a line is a
    // delimiter depends on the multiparts open around it, so leaving one unsplit could change
    // the parts after it.)
    virtual bool WantsEnclosed(std::string_view path) = 0;
    // A defect of the part at `path` (FoundDefect says which path), as the walk meets it. The
    // same one may come again (the regions that end where one text ends each tell it, and an
    // enclosed message's header shares the path of its part's header): a visitor keeps one.
    virtual void Report(std::string_view path, Defect defect) = 0;

  protected:
    ~WalkVisitor() = default;
};

// Walks the message [data, data + length) (any bytes, NUL included). With `enclosed`, the walk
// goes into the messages that message/rfc822 and message/global parts enclose, after the part
// itself; a body in base64, quoted-printable or x-uuencode is decoded for that into a buffer
// of its own, as long as the buffers alive together hold no more than kDecodedCopiesPerByte
// times `length` bytes (otherwise that message is not walked into).
//
// The rules, for the headers those of ReadPartHeader:
// - A multipart with a boundary is split at the lines that are delimiter lines of its boundary
//   (mime::DelimiterLineKind); the text before the first one and after the close delimiter
//   belongs to no part. A delimiter line of any multipart open around a part ends that part
//   and every multipart inside it, the innermost open multipart checked first. A delimiter
//   line directly after another opens no part. A multipart without boundary, or whose
//   delimiter is never found, has no parts.
// - A body ends before the line break in front of the delimiter line that ends it. A body that
//   runs to the end of the text loses its last line break when it is inside a multipart; the
//   body of a message that is no multipart keeps it.
// - An enclosed message walked in place ends where the part that encloses it ends, and a
//   delimiter line of a multipart around that part ends it before anything inside it.
// The defects it reports to the visitor, in walk order:
// - of an entity's header (at the message for a message's own entity): header-continuation-
//   first (PartHeader::firstLineIndented), missing-blank-line (a header that a line other than
//   an empty one ended), nul-byte, invalid-utf8-header, content-type-repaired (ReadPartType);
// - of a multipart: no-parts (no boundary, or no delimiter line opened a part before it ended),
//   depth-limit (not split at the bound), boundary-reused (the boundary of a multipart open
//   around it), missing-close-delimiter (a delimiter line of a multipart around it, or the end
//   of the part that encloses its message, ended it);
// - truncated, at the entity read last, when a text (the message, or the decoded copy of an
//   enclosed one) ends inside a part of a multipart;
// - of a part that encloses a message the walk would go into: depth-limit at the bound, and
//   not-walked when its decoded copy does not fit.
// False when the visitor stopped the walk. Linear in the length, times the number of
// multiparts open at a time (at most kMaxDepth + 1 per enclosed message).
bool WalkMessage(const char* data, std::size_t length, bool enclosed, WalkVisitor& visitor);

}  // namespace zuattach::scan

#endif  // ZUATTACH_SCAN_MESSAGE_WALK_H
