/// @file
/// CZuEncoderIA: the length-prefixed format.
#ifndef ZUATTACH_ENCODER_IA_H
#define ZUATTACH_ENCODER_IA_H

#include "attachment_encoder.h"

/// The length-prefixed format: every count and string length written as three decimal digits
/// ahead of what it counts.
///
/// A record block is the version field "001", the record's tag count, then for each tag in
/// name order the name's length, the name, the value's length and the value; a list block is
/// "001", the list tag count and the list tags, the record count and one record block per
/// record. The record "Content-Description" = a.txt, "Content-ID" = c1 is
/// "001002019Content-Description005a.txt010Content-ID002c1".
///
/// QueryMIMEInfo stays pure, so callers derive a class of their own from it. Declare it `final`:
/// the encoders have no virtual destructor (it would take a slot), and nothing can derive from a
/// final class, so -Wnon-virtual-dtor has nothing to warn about.
class ZUATTACH_API CZuEncoderIA : public CZuAttachmentEncoder {
  public:
    CZuEncoderIA();
    /// Encoders hold no data: a copy is one more encoder of the same class.
    CZuEncoderIA(const CZuEncoderIA& src);
    /// Copies nothing and returns this encoder.
    CZuEncoderIA& operator=(const CZuEncoderIA& src);

    /// The list block, validated first (ValidateAttachmentList, which accepts every list).
    ///
    /// `*size` becomes the block's length + 2 + 2 per record, after success and after
    /// TYPE_E_BUFFERTOOSMALL alike; the block is written when the capacity exceeds that size
    /// minus 2 (a block of 81 characters with one record needs 84 and reports 85).
    ///
    /// Every count and length is a three-digit field. A record with more than 999 tags, a list
    /// with more than 999 own tags or records, or a tag name or value longer than 999 bytes makes
    /// Encode return TYPE_E_UNSUPFORMAT and leave `*size` and `buffer` as they were.
    ///
    /// The list Encode encodes each record through the record Encode into a working buffer of
    /// 2050 bytes; on TYPE_E_BUFFERTOOSMALL it retries with a buffer of the reported size (twice
    /// the current one if the report is not larger). Should the sizes the record Encode reports
    /// add up to more than a ZuULong holds, the list Encode returns E_OUTOFMEMORY and leaves
    /// `*size` and `buffer` as they were.
    ZuLong Encode(CZuAttachmentInfoList* list, ZuULong* size, char* buffer) override;
    /// The record block, validated first (ValidateAttachment): TYPE_E_UNSUPFORMAT without a
    /// non-empty "Content-ID" and "Content-Description".
    ///
    /// `*size` becomes the block's length + 2, after success and after TYPE_E_BUFFERTOOSMALL
    /// alike; the block is written when it fits with its NUL (a block of 54 characters needs a
    /// capacity of 55 and reports 56). The limits of the list Encode hold here too.
    ZuLong Encode(CZuAttachmentInfo* record, ZuULong* size, char* buffer) override;

    /// One record block from the start of `text`; on success `*size` is the number of
    /// characters read. NTE_BAD_VER for a version field other than 1.
    ///
    /// A malformed block (a count or length field that reads negative, a length or count that
    /// promises more than the text holds, a text that ends inside a field) makes Decode return
    /// TYPE_E_UNSUPFORMAT; what it stored before that stays. Decode never reads past the text's
    /// terminating NUL. The list Decode hands each record Decode the length of the remaining
    /// text as its size; a record Decode (of a derived class) that reports more characters read
    /// than remain fails the list Decode with TYPE_E_UNSUPFORMAT too.
    ZuLong Decode(ZuULong* size, const char* text, CZuAttachmentInfo* record) override;
    /// One list block from the start of `text`, read as the record Decode reads a record
    /// block; on success `*size` is the number of characters read.
    ZuLong Decode(ZuULong* size, const char* text, CZuAttachmentInfoList* list) override;

    /// E_INVALIDARG for a null record.
    ZuLong ValidateAttachment(CZuAttachmentInfo* record) override;
    /// S_OK for every list: the length-prefixed format asks nothing of a list as a whole.
    ZuLong ValidateAttachmentList(CZuAttachmentInfoList* list) override;
    /// The descriptions in sorted order, joined by commas: bytes compared as unsigned values,
    /// a prefix first. An attachment without a description fails the call with the lookup's
    /// code (TYPE_E_ELEMENTNOTFOUND), E_OUTOFMEMORY when the working array cannot be had or
    /// the text's size would not fit a ZuULong; nothing is written then.
    ZuLong FormatForTIF(ZuULong length, const char* text, ZuULong* size, char* buffer) override;
    ZuLong FormatFormattedText(ZuULong length, const char* text, ZuULong* size,
                               char* buffer) override;
    ZuLong FormatForDisplay(ZuULong length, const char* text, ZuULong* size, char* buffer) override;
    /// Leaves the text and `*size` as they are: a length-prefixed block cannot be cut.
    ZuLong TruncateAttachmentListText(ZuULong limit, ZuULong* size, char* buffer) override;

  protected:
    /// Not virtual and protected, as the base's: an object of a class derived from this one is
    /// deleted as that class, which is best declared `final`.
    ~CZuEncoderIA();
};

#endif  // ZUATTACH_ENCODER_IA_H
