// Which parts of a message are attachments, and the values their records take from the part.
#ifndef ZUATTACH_SCAN_ATTACHMENT_RULES_H
#define ZUATTACH_SCAN_ATTACHMENT_RULES_H

#include <cstdint>
#include <string>
#include <string_view>

#include "mime/field_parameters.h"
#include "scan/message_walk.h"

namespace zuattach::scan {

// What the Content-Disposition of a part says.
struct Disposition {
    // The disposition type in lower case ("attachment", "inline", ...); empty without field.
    std::string type;
    // "modification-date" as seconds since 1970, when it is given and readable.
    bool hasDate = false;
    std::uint32_t date = 0;
    // The file name: filename, else the Content-Type's name; for each the RFC 2231 form before
    // the plain one, whose encoded words are decoded; the first that is not empty as a value
    // (util::CleanValue). Empty when none gives one.
    std::string fileName;
};

// The value one parameter gives, as a value (util::CleanValue): the RFC 2231 form when it is
// not empty, else the plain one with its encoded words decoded; empty when neither is given.
std::string ParameterText(const mime::FieldParameters& parameters, std::string_view name);

// Reads the disposition and the file name of `part`.
Disposition ReadDisposition(const WalkPart& part);

// Whether a leaf is an attachment. Not: a text/plain or text/html part without file name
// whose disposition is not "attachment"; a text/* part without file name directly inside a
// multipart/alternative whose disposition is not "attachment"; the signature parts
// application/pgp-signature, application/pkcs7-signature and application/x-pkcs7-signature,
// the control part application/pgp-encrypted, and message/external-body. Every other leaf is.
bool IsAttachment(const WalkPart& part, const Disposition& disposition);

// The Content-ID of the part as a record keeps it: without white space and angle brackets,
// made a value; empty when the part has none.
std::string PartContentId(const WalkPart& part);

// The decoded Subject of the message that the part encloses, as a value; empty when it has
// none. A body in a transfer encoding is decoded only as far as its header goes.
std::string EnclosedSubject(const WalkPart& part);

// Header text as a value: unfolded, encoded words decoded, made a value.
std::string DecodedFieldValue(std::string_view body);

}  // namespace zuattach::scan

#endif  // ZUATTACH_SCAN_ATTACHMENT_RULES_H
