// CZuEncoderMIME: the MIME form, and the factory that hands it out.
#ifndef ZUATTACH_ENCODER_MIME_H
#define ZUATTACH_ENCODER_MIME_H

#include <string>

#include "attachment_encoder.h"

class ZUATTACH_API CZuEncoderMIME : public CZuAttachmentEncoder {
public:
    CZuEncoderMIME();
    CZuEncoderMIME(const CZuEncoderMIME& src);
    CZuEncoderMIME& operator=(const CZuEncoderMIME& src);
    ~CZuEncoderMIME();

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
    ZuLong QueryMIMEInfo(ZuULong kind, const unsigned char* key, unsigned char* buffer,
                         ZuULong capacity, ZuULong* needed) override;

private:
    // Slot 11: a fresh change indicator for FormatForTIF.
    virtual void GetChangeIndicatorString(std::string& indicator);
};

extern "C" {

// Makes a new CZuEncoderMIME on the heap and stores its address through `encoder`.
ZUATTACH_API ZuLong ZUATTACH_CALL GetAttachmentEncoderDecoder(CZuAttachmentEncoder** encoder);

// Releases an encoder made by GetAttachmentEncoderDecoder; null is accepted.
ZUATTACH_API ZuLong ZUATTACH_CALL FreeAttachmentEncoderDecoder(CZuAttachmentEncoder* encoder);

}  // extern "C"

#endif  // ZUATTACH_ENCODER_MIME_H
