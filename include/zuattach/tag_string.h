/// @file
/// The tag string: a one-line block framed by "<<ZUBEGIN>>" and "<<ZUEND>>" that lists a
/// message's id and each attachment's id and display name, appended to a message text and later
/// found and cut out of it again.
///
/// A list with the Message-ID m1 and the records c1 / a.txt and c2 / b.doc has the tag string
/// " <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>><<c2::b.doc>> <<ZUEND>> ". Values are written as they
/// are, without escapes; every other tag of the list and its records is left out.
#ifndef ZUATTACH_TAG_STRING_H
#define ZUATTACH_TAG_STRING_H

#include "attachment_info_list.h"
#include "zu_result.h"
#include "zu_types.h"

extern "C" {

/// Appends the tag string of `list` to the NUL-terminated text in `buffer`, whose capacity is
/// `*size`. On success and on TYPE_E_BUFFERTOOSMALL, `*size` receives the combined length + 2.
///
/// A buffer of that capacity holding the same text takes the tag string at the next call.
/// E_INVALIDARG for a null pointer, and for a buffer that holds no NUL within its capacity
/// (its text is read only that far), with nothing written; TYPE_E_ELEMENTNOTFOUND, with
/// nothing written, when the list has no "Message-ID" or a record no "Content-ID" or
/// "Content-Description"; E_OUTOFMEMORY, with nothing written, when the combined length + 2
/// would not fit a ZuULong. The size is measured before the tag string is built.
ZUATTACH_API ZuLong ZUATTACH_CALL CreateTagStringFromList(CZuAttachmentInfoList* list,
                                                          ZuULong* size, char* buffer);

/// Reads the first tag block of `text` into `list` and, on success, cuts the block out of
/// `text` in place.
///
/// The list is not emptied first: the block's "Message-ID" replaces the list's, its records are
/// appended. E_INVALIDARG for a null pointer; TYPE_E_UNSUPFORMAT when `text` has no begin
/// marker or no end marker after it; ZU_E_TAGBLOCKLINEBREAK for a line break inside the
/// block. On failure `text` and `list` stay as they were.
///
/// An entry runs from a "<<" through the first ">>" after it; where that ">>" starts a longer
/// run of ">", the entry ends at the end of the run and its inner text keeps all but the run's
/// last two ">". So values that end in ">" (a message id or content id in angle brackets, as
/// "<<UID:<m1@x>>>") come back whole, and a display name that holds ">>" followed by other
/// text still comes back cut (written "a>>>b", it reads back "a>").
ZUATTACH_API ZuLong ZUATTACH_CALL CreateListFromTagString(char* text, CZuAttachmentInfoList* list);

/// Sets `*marker` to the bare begin marker "<<ZUBEGIN>>", a constant of the library.
/// E_INVALIDARG for a null `marker`.
ZUATTACH_API ZuLong ZUATTACH_CALL GetBeginningMarker(const char** marker);
/// Sets `*marker` to the bare end marker "<<ZUEND>>", a constant of the library. E_INVALIDARG
/// for a null `marker`.
ZUATTACH_API ZuLong ZUATTACH_CALL GetEndingMarker(const char** marker);

}  // extern "C"

#endif  // ZUATTACH_TAG_STRING_H
