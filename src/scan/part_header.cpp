#include "scan/part_header.h"

#include <cstdint>
#include <cstring>

#include "mime/header_fields.h"
#include "mime/mime_text.h"
#include "util/utf8_text.h"

namespace zuattach::scan {
namespace {

// Stores `body` in `slot` unless an earlier field of the name filled it.
void Keep(std::string_view& slot, std::string_view body) {
    // Tests for null, not for empty: after a bare "Subject:", a second "Subject: x" is ignored and
    // the subject stays empty but present.
    if (slot.data() == nullptr) {
        // An empty body still marks the field as present.
        slot = body.data() != nullptr ? body : std::string_view("", 0);
    }
}

bool NameIs(std::string_view name, const char* lower) {
    return mime::EqualsNoCase(name.data(), name.size(), lower);
}

// Whether [begin, end) holds a NUL byte, and whether it is not valid UTF-8 (RFC 6532 lets a
// header be UTF-8; other 8-bit bytes are damage). ASCII without NUL, what headers mostly are,
// is passed over eight bytes at a time.
void CheckHeaderBytes(const char* begin, const char* end, PartHeader& header) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    const char* p = begin;
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (((word | ((word - kOnes) & ~word)) & kHighBits) != 0) {
            break;
        }
        p += 8;
    }
    if (p == end) {
        return;
    }
    const std::string_view rest(p, static_cast<std::size_t>(end - p));
    header.nulByte = rest.find('\0') != std::string_view::npos;
    header.invalidUtf8 = !util::IsValidUtf8(rest);
}

}  // namespace

void ReadPartHeader(const char* begin, const char* end, const DelimiterTest* delimiters,
                    PartHeader& header) {
    header = PartHeader();
    mime::HeaderReader reader(begin, end);
    mime::RawField field;
    while (reader.Next(field)) {
        if (delimiters != nullptr && field.name.size() >= 2 && field.name[0] == '-' &&
            field.name[1] == '-' && delimiters->IsDelimiterLine(field.lineBegin)) {
            reader.EndBefore(field.lineBegin);
            break;
        }
        const std::string_view name = field.name;
        // Every name the scanner reads starts with one of these letters.
        const char first = mime::LowerAscii(name[0]);
        if (first == 'c' && name.size() > 8) {
            if (NameIs(name, "content-type")) {
                Keep(header.contentType, field.body);
            } else if (NameIs(name, "content-disposition")) {
                Keep(header.contentDisposition, field.body);
            } else if (NameIs(name, "content-transfer-encoding")) {
                Keep(header.contentTransferEncoding, field.body);
            } else if (NameIs(name, "content-id")) {
                Keep(header.contentId, field.body);
            }
        } else if (first == 's' && NameIs(name, "subject")) {
            Keep(header.subject, field.body);
        } else if (first == 'm' && NameIs(name, "message-id")) {
            Keep(header.messageId, field.body);
        } else if (first == 'd' && NameIs(name, "date")) {
            Keep(header.date, field.body);
        }
    }
    header.bodyBegin = reader.BodyStart();
    header.firstLineIndented = reader.FirstLineIndented();
    header.ending = reader.Ending();
    CheckHeaderBytes(begin, header.bodyBegin, header);
}

std::string FieldText(std::string_view body) {
    return mime::Unfold(body);
}

}  // namespace zuattach::scan
