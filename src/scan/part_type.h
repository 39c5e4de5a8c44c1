// The type of an entity, read from its Content-Type as real mail writes it.
#ifndef ZUATTACH_SCAN_PART_TYPE_H
#define ZUATTACH_SCAN_PART_TYPE_H

#include <string>
#include <string_view>

#include "mime/field_parameters.h"

namespace zuattach::scan {

struct PartType {
    // type/subtype in lower case.
    std::string type;
    // The field lost the ';' between its type/subtype and its parameters, and was read as if
    // it were there.
    bool repaired = false;
};

// Whether `type` is a valid type/subtype: two RFC 2045 tokens with '/' between them.
bool IsValidMediaType(std::string_view type);

// Reads the Content-Type body `field` (null data when the entity has none) leniently into
// `parameters` and gives the entity's type: `fallback` without a field. A field that begins
// with a valid type/subtype followed by white space or a comment and then more text other than
// ';' ("application/pdf name=a.pdf") lost its ';' and is read as if the ';' stood after the
// type/subtype; any other field whose value is no valid type/subtype gives text/plain (RFC 2045
// 5.2).
PartType ReadPartType(std::string_view field, std::string_view fallback,
                      mime::FieldParameters& parameters);

}  // namespace zuattach::scan

#endif  // ZUATTACH_SCAN_PART_TYPE_H
