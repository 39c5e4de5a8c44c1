/*
 * Gathers the few header fields the scanner needs in one pass of a mime::HeaderReader, and notes
 * where the body begins. The PartHeader holds views rather than copies, folds included, so the
 * text they point into has to outlive it. FieldText is the later step that turns one such view
 * into an unfolded string of its own.
 */
#include "scan/part_header.h"

#include "mime/header_fields.h"
#include "mime/mime_text.h"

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

}  // namespace

void ReadPartHeader(const char* begin, const char* end, const DelimiterTest* delimiters,
                    PartHeader& header) {
    header = PartHeader();
    mime::HeaderReader reader(begin, end);
    mime::RawField field;
    while (reader.Next(field)) {
        // The two dashes are checked first, so ordinary fields never cost the virtual call. A
        // boundary "a:b" gives the line "--a:b", which reads as a field named "--a".
        if (delimiters != nullptr && field.name.size() >= 2 && field.name[0] == '-' &&
            field.name[1] == '-' && delimiters->IsDelimiterLine(field.lineBegin)) {
            // Has to come before BodyStart below, since leaving the loop alone would not tell the
            // reader that the header ends here.
            reader.EndBefore(field.lineBegin);
            break;
        }
        const std::string_view name = field.name;
        // Every name the scanner reads starts with one of these letters.
        const char first = mime::LowerAscii(name[0]);
        // The shortest name compared here, "content-id", has 10 bytes, so "cc" is dropped without
        // a comparison.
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
        }
    }
    header.bodyBegin = reader.BodyStart();
}

std::string FieldText(std::string_view body) {
    return mime::Unfold(body);
}

}  // namespace zuattach::scan
