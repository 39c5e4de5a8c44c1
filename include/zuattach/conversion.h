// One-call conversions between the MIME text of an attachment list and its tag string.
#ifndef ZUATTACH_CONVERSION_H
#define ZUATTACH_CONVERSION_H

#include "zu_result.h"
#include "zu_types.h"

extern "C" {

// MIME text in `mime`, tag string out into `tags`, whose capacity is `*size`.
ZUATTACH_API ZuLong ZUATTACH_CALL MimeToTags(char* mime, ZuULong* size, char* tags);

// Tag block in `tags`, MIME text out into `mime`, whose capacity is `size`.
ZUATTACH_API ZuLong ZUATTACH_CALL TagsToMime(char* mime, ZuULong size, char* tags);

}  // extern "C"

#endif  // ZUATTACH_CONVERSION_H
