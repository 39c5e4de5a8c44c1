/// @file
/// The faults that keep a list from an operation: each one with the record and tag it concerns,
/// what is wrong, and the result code the operation answers for it.
///
/// The operations themselves answer with one code; these functions name every fault, in the
/// order the operation meets them. They check with the rules the operations use, so the first
/// fault reported is the one the operation fails for, and a list with no fault passes. A
/// function hands each fault to the caller's sink, which may stop the walk after any of them.
///
/// A program that prints the faults of a list it could not encode:
///
///     int Print(void* context, const ZuListFault* fault) {
///         printf("record %ld: %s\n", (long)fault->record, fault->tag ? fault->tag : "");
///         return ZU_FAULTS_GO_ON;
///     }
///     ...
///     ZuValidationFaults(&list, Print, NULL);
#ifndef ZUATTACH_LIST_FAULTS_H
#define ZUATTACH_LIST_FAULTS_H

#include "attachment_info_list.h"
#include "zu_result.h"
#include "zu_types.h"

extern "C" {

/// What is wrong: the `kind` of a ZuListFault.
enum ZuListFaultKind {
    /// The record, or for `record` -1 the list, has no tag `tag`.
    ZU_FAULT_TAG_MISSING = 1,
    /// The value of `tag` is empty.
    ZU_FAULT_TAG_EMPTY = 2,
    /// The value of `tag` is that of the record `otherRecord`, the first before it with that
    /// value.
    ZU_FAULT_TAG_REPEATED = 3,
    /// The list has `number` records, more than a length-prefixed count holds.
    ZU_FAULT_TOO_MANY_RECORDS = 4,
    /// The record, or for `record` -1 the list, has `number` tags, more than a length-prefixed
    /// count holds.
    ZU_FAULT_TOO_MANY_TAGS = 5,
    /// The name `tag` is `number` bytes long, more than a length-prefixed length holds.
    ZU_FAULT_NAME_TOO_LONG = 6,
    /// The value of `tag` is `number` bytes long, more than a length-prefixed length holds.
    ZU_FAULT_VALUE_TOO_LONG = 7,
    /// The name `tag` is no header field name: it is empty or holds a byte outside 33 to 126,
    /// or a ':'.
    ZU_FAULT_NOT_FIELD_NAME = 8,
    /// The value of `tag` begins with white space, which a header field loses.
    ZU_FAULT_VALUE_BEGINS_WITH_WHITE_SPACE = 9,
    /// The value of `tag` holds a control byte other than tab, or a line break that is not a
    /// CR LF fold followed by more text.
    ZU_FAULT_NOT_FIELD_BODY = 10,
    /// The list's "Content-Type" tag `tag` (any spelling) cannot take a boundary: its value has
    /// an unclosed quoted string or comment, or an empty or repeated boundary parameter.
    ZU_FAULT_UNREADABLE_MEDIA_TYPE = 11,
    /// A line of the field that the record's tag `tag` makes reads as a delimiter line of the
    /// boundary that the list's "Content-Type" gives, so the part would end there.
    ZU_FAULT_DELIMITER_LINE = 12
};

/// One fault of a list. The texts are those of the list, valid while it stays unchanged.
typedef struct ZuListFault {
    /// The result code the operation answers for this fault.
    ZuLong code;
    /// What is wrong, a ZuListFaultKind.
    ZuLong kind;
    /// The index of the record, or -1 for the list itself.
    ZuLong record;
    /// For ZU_FAULT_TAG_REPEATED the index of the earlier record, else -1.
    ZuLong otherRecord;
    /// The tag's name, or NULL when the fault concerns no single tag.
    const char* tag;
    /// The tag's value, or NULL when there is none.
    const char* value;
    /// The count or length past a limit; 0 for the other kinds.
    ZuULong number;
} ZuListFault;

/// What a sink returns: whether the walk goes on to the next fault.
enum ZuListFaultAnswer {
    /// No more faults are wanted: the function returns.
    ZU_FAULTS_STOP = 0,
    /// The walk goes on.
    ZU_FAULTS_GO_ON = 1
};

/// Receives one fault with the caller's `context`; returns a ZuListFaultAnswer. The sink must
/// not change the list.
typedef int(ZUATTACH_CALL* ZuListFaultSink)(void* context, const ZuListFault* fault);

/// The faults that CZuEncoderMIME::ValidateAttachmentList finds: by record, a missing or empty
/// "Content-ID" or "Content-Description" (TYPE_E_UNSUPFORMAT), then an attachment id repeated
/// from an earlier record (TYPE_E_DUPLICATEID), then a repeated display name
/// (TYPE_E_NAMECONFLICT). An empty value repeats nothing.
///
/// Each function of this header returns S_OK once it has walked the list, whether it found
/// faults or the sink stopped it; E_INVALIDARG for a null `list` or `sink`, with nothing
/// reported; E_OUTOFMEMORY when memory runs out, after the faults reported until then. They
/// walk the list with its cursors, as the operations do.
ZUATTACH_API ZuLong ZUATTACH_CALL ZuValidationFaults(CZuAttachmentInfoList* list,
                                                     ZuListFaultSink sink, void* context);

/// The faults that make the list Encode of CZuEncoderIA refuse the list, all with
/// TYPE_E_UNSUPFORMAT: counts of list tags and of records, and lengths of list tag names and
/// values, that a three-digit field does not hold; then by record, a missing or empty
/// "Content-ID" or "Content-Description" and its counts and lengths. Repeats do not count.
ZUATTACH_API ZuLong ZUATTACH_CALL ZuLengthPrefixedFaults(CZuAttachmentInfoList* list,
                                                         ZuListFaultSink sink, void* context);

/// The faults that make the list Encode of CZuEncoderMIME refuse the list. First, with
/// ZU_E_INVALIDDATA, the tags that cannot be header fields (the list's, then each record's), a
/// list "Content-Type" that cannot take a boundary, and record lines that the boundary of the
/// list's "Content-Type" delimits; then the faults of ZuValidationFaults, which the Encode
/// answers with once it has written the text.
ZUATTACH_API ZuLong ZUATTACH_CALL ZuMimeFaults(CZuAttachmentInfoList* list, ZuListFaultSink sink,
                                               void* context);

/// The faults that make CreateTagStringFromList refuse the list: no "Message-ID", then by
/// record no "Content-ID" or no "Content-Description", each with the code of its lookup
/// (TYPE_E_ELEMENTNOTFOUND). Empty values are written as they are.
ZUATTACH_API ZuLong ZUATTACH_CALL ZuTagStringFaults(CZuAttachmentInfoList* list,
                                                    ZuListFaultSink sink, void* context);

}  // extern "C"

#endif  // ZUATTACH_LIST_FAULTS_H
