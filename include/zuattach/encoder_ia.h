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

    ZuLong Encode(CZuAttachmentInfoList* list, ZuULong* size, char* buffer) override;
    ZuLong Encode(CZuAttachmentInfo* record, ZuULong* size, char* buffer) override;
    ZuLong Decode(ZuULong* size, const char* text, CZuAttachmentInfo* record) override;
    ZuLong Decode(ZuULong* size, const char* text, CZuAttachmentInfoList* list) override;
    ZuLong ValidateAttachment(CZuAttachmentInfo* record) override;
    ZuLong ValidateAttachmentList(CZuAttachmentInfoList* list) override;
    ZuLong FormatForTIF(ZuULong length, const char* text, ZuULong* size, char* buffer) override;
    ZuLong FormatFormattedText(ZuULong length, const char* text, ZuULong* size,
                               char* buffer) override;
    ZuLong FormatForDisplay(ZuULong length, const char* text, ZuULong* size,
                            char* buffer) override;
    ZuLong TruncateAttachmentListText(ZuULong limit, ZuULong* size, char* buffer) override;
};

#endif  // ZUATTACH_ENCODER_IA_H
