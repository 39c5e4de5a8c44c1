// CZuEncoderIA: the length-prefixed format. QueryMIMEInfo stays pure, so callers derive a
// class of their own from it.
#ifndef ZUATTACH_ENCODER_IA_H
#define ZUATTACH_ENCODER_IA_H

#include "attachment_encoder.h"

class ZUATTACH_API CZuEncoderIA : public CZuAttachmentEncoder {
  public:
    CZuEncoderIA();
    CZuEncoderIA(const CZuEncoderIA& src);
    CZuEncoderIA& operator=(const CZuEncoderIA& src);
    ~CZuEncoderIA();

    // Every count and length is a three-digit field. A record with more than 999 tags, a list
    // with more than 999 own tags or records, or a tag name or value longer than 999 bytes makes
    // Encode return TYPE_E_UNSUPFORMAT and leave `*size` and `buffer` as they were.
    //
    // The list Encode encodes each record through the record Encode into a working buffer of
    // 2050 bytes; on TYPE_E_BUFFERTOOSMALL it retries with a buffer of the reported size (twice
    // the current one if the report is not larger).
    ZuLong Encode(CZuAttachmentInfoList* list, ZuULong* size, char* buffer) override;
    ZuLong Encode(CZuAttachmentInfo* record, ZuULong* size, char* buffer) override;

    // A malformed block (a count or length field that reads negative, a length or count that
    // promises more than the text holds, a text that ends inside a field) makes Decode return
    // TYPE_E_UNSUPFORMAT; what it stored before that stays. Decode never reads past the text's
    // terminating NUL. The list Decode hands each record Decode the length of the remaining
    // text as its size; a record Decode (of a derived class) that reports more characters read
    // than remain fails the list Decode with TYPE_E_UNSUPFORMAT too.
    ZuLong Decode(ZuULong* size, const char* text, CZuAttachmentInfo* record) override;
    ZuLong Decode(ZuULong* size, const char* text, CZuAttachmentInfoList* list) override;

    // E_INVALIDARG for a null record.
    ZuLong ValidateAttachment(CZuAttachmentInfo* record) override;
    ZuLong ValidateAttachmentList(CZuAttachmentInfoList* list) override;
    ZuLong FormatForTIF(ZuULong length, const char* text, ZuULong* size, char* buffer) override;
    ZuLong FormatFormattedText(ZuULong length, const char* text, ZuULong* size,
                               char* buffer) override;
    ZuLong FormatForDisplay(ZuULong length, const char* text, ZuULong* size, char* buffer) override;
    ZuLong TruncateAttachmentListText(ZuULong limit, ZuULong* size, char* buffer) override;
};

#endif  // ZUATTACH_ENCODER_IA_H
