/// @file
/// One-call conversions between the MIME text of an attachment list and its tag string.
#ifndef ZUATTACH_CONVERSION_H
#define ZUATTACH_CONVERSION_H

#include "zu_result.h"
#include "zu_types.h"

extern "C" {

/// MIME text in `mime`, tag string out into `tags`, whose capacity is `*size`. Nothing is
/// written beyond that capacity: when the tag string and its NUL do not fit, the result is
/// TYPE_E_BUFFERTOOSMALL with `*size` = its length + 2 (enough for the retry) and `tags`
/// unwritten. On success `*size` is the length + 2 as well. When the tag string cannot be made
/// (TYPE_E_ELEMENTNOTFOUND: no "Message-ID", or a part without "Content-ID" or
/// "Content-Description"), `*size` stays and `tags` receives the empty text if the capacity is
/// at least 1. A null `size` or `tags` returns E_INVALIDARG first; a null `mime` E_FAIL.
ZUATTACH_API ZuLong ZUATTACH_CALL MimeToTags(char* mime, ZuULong* size, char* tags);

/// Tag block in `tags`, MIME text out into `mime`, whose capacity is `size`. Once the block is
/// read, it is cut out of `tags` even when the Encode that follows fails (a null `mime`, a
/// buffer too small, a failed validation): a caller that retries must keep its own copy of the
/// text.
ZUATTACH_API ZuLong ZUATTACH_CALL TagsToMime(char* mime, ZuULong size, char* tags);

}  // extern "C"

#endif  // ZUATTACH_CONVERSION_H
