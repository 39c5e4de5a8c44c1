/// @file
/// CZuAttachmentEncoder: the abstract encoder.
#ifndef ZUATTACH_ATTACHMENT_ENCODER_H
#define ZUATTACH_ATTACHMENT_ENCODER_H

#include "attachment_info.h"
#include "attachment_info_list.h"
#include "zu_result.h"
#include "zu_types.h"

/// The abstract encoder: records and lists to text and back, their validation, and body texts
/// derived from an encoded list. CZuEncoderIA writes the length-prefixed format, CZuEncoderMIME
/// the MIME form.
///
/// The order of its virtual operations is part of the interface callers compile against; no
/// other virtual operation, a destructor included, stands before or between them. Encoders hold
/// no data: several threads may share one, as long as they do not share the records, lists
/// and buffers they pass.
///
/// Texts come back in caller buffers: on entry `*size` is the buffer's capacity in bytes, its
/// NUL included; a text that does not fit gives TYPE_E_BUFFERTOOSMALL and leaves the buffer
/// unwritten. What `*size` holds on return is each operation's own; `<zuattach/text.h>` has the
/// table, and a call per operation that does the retries. Where one operation uses another, it
/// calls it through the object's own slots, so a class of your own that replaces one changes
/// every operation built on it.
class ZUATTACH_API CZuAttachmentEncoder {
  public:
    CZuAttachmentEncoder();
    /// Encoders hold no data: a copy is one more encoder of the same class.
    CZuAttachmentEncoder(const CZuAttachmentEncoder& src);
    /// Copies nothing and returns this encoder.
    CZuAttachmentEncoder& operator=(const CZuAttachmentEncoder& src);

    /// Slot 0: the text of a list, its tags and records, into the caller buffer. E_INVALIDARG
    /// for a null pointer.
    virtual ZuLong Encode(CZuAttachmentInfoList* list, ZuULong* size, char* buffer) = 0;
    /// Slot 1: the text of one record, into the caller buffer. E_INVALIDARG for a null pointer.
    virtual ZuLong Encode(CZuAttachmentInfo* record, ZuULong* size, char* buffer) = 0;
    /// Slot 2: a record read from its text, its tags added to `record`.
    ///
    /// `*size` of 0 means there is nothing to decode: S_OK at once. E_INVALIDARG for a null
    /// pointer.
    virtual ZuLong Decode(ZuULong* size, const char* text, CZuAttachmentInfo* record) = 0;
    /// Slot 3: a list read from its text, its tags added to the list tags and its records
    /// appended; the Format operations read their input through it. `*size` as in the record
    /// Decode.
    virtual ZuLong Decode(ZuULong* size, const char* text, CZuAttachmentInfoList* list) = 0;
    /// Slot 4: whether a record can be encoded: S_OK when it has a non-empty "Content-ID" and
    /// "Content-Description", TYPE_E_UNSUPFORMAT otherwise.
    virtual ZuLong ValidateAttachment(CZuAttachmentInfo* record) = 0;
    /// Slot 5: whether a list can be encoded.
    virtual ZuLong ValidateAttachmentList(CZuAttachmentInfoList* list) = 0;
    /// Slot 6: from an encoded list of `length` bytes in `text`, a body text of its
    /// descriptions in sorted order, joined by commas.
    ///
    /// Written when the capacity is at least the text's length + 2; `*size` becomes the length
    /// + 3, also with TYPE_E_BUFFERTOOSMALL (1 for an empty list). E_INVALIDARG for a null
    /// `size` or `buffer`, or a capacity of 0, as every Format operation; a `length` of 0 is
    /// an empty list; the decoder's failures are passed on.
    virtual ZuLong FormatForTIF(ZuULong length, const char* text, ZuULong* size, char* buffer) = 0;
    /// Slot 7: from an encoded list, the value of its list tag "X-ZU-Content-Hash".
    ///
    /// TYPE_E_UNSUPFORMAT without that tag; TYPE_E_BUFFERTOOSMALL when the capacity is less
    /// than the value's length + 1. `*size` never changes.
    virtual ZuLong FormatFormattedText(ZuULong length, const char* text, ZuULong* size,
                                       char* buffer) = 0;
    /// Slot 8: from an encoded list, its descriptions in list order, joined by commas.
    ///
    /// A text that fits is written whole and `*size` becomes its length (1 for an empty list);
    /// a longer one is cut to the capacity, `*size` is left as it was and the result is
    /// INPLACE_S_TRUNCATED, a success. An attachment without a description fails with the
    /// lookup's code.
    virtual ZuLong FormatForDisplay(ZuULong length, const char* text, ZuULong* size,
                                    char* buffer) = 0;
    /// Slot 9: an encoded list text in `buffer` shortened to below `limit`, where its format
    /// allows that. `*size` is the text's length on entry and the length left on return.
    /// E_INVALIDARG for a null pointer.
    virtual ZuLong TruncateAttachmentListText(ZuULong limit, ZuULong* size, char* buffer) = 0;
    /// Slot 10: the file-name extension of a MIME type (`kind` 1), or the MIME type of an
    /// extension (`kind` 2), looked up for `key`.
    ///
    /// `capacity` is the buffer's capacity, passed by value; `*needed` receives the value's
    /// length + 1 whenever a value was read, and ZU_E_MIMEINFOTOOSMALL says it does not fit.
    virtual ZuLong QueryMIMEInfo(ZuULong kind, const unsigned char* key, unsigned char* buffer,
                                 ZuULong capacity, ZuULong* needed) = 0;

  protected:
    /// Not virtual, which would take a slot, and protected, so that nothing deletes an encoder
    /// through this class: an encoder is deleted as the class it was made as.
    ~CZuAttachmentEncoder() = default;
};

#endif  // ZUATTACH_ATTACHMENT_ENCODER_H
