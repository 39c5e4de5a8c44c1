// CZuAttachmentEncoder: the abstract encoder. The order of its virtual operations is part of
// the interface callers compile against; no other virtual operation, a destructor included,
// stands before or between them.
#ifndef ZUATTACH_ATTACHMENT_ENCODER_H
#define ZUATTACH_ATTACHMENT_ENCODER_H

#include "attachment_info.h"
#include "attachment_info_list.h"
#include "zu_result.h"
#include "zu_types.h"

class ZUATTACH_API CZuAttachmentEncoder {
  public:
    CZuAttachmentEncoder();
    CZuAttachmentEncoder(const CZuAttachmentEncoder& src);
    CZuAttachmentEncoder& operator=(const CZuAttachmentEncoder& src);

    // Slot 0
    virtual ZuLong Encode(CZuAttachmentInfoList* list, ZuULong* size, char* buffer) = 0;
    // Slot 1
    virtual ZuLong Encode(CZuAttachmentInfo* record, ZuULong* size, char* buffer) = 0;
    // Slot 2
    virtual ZuLong Decode(ZuULong* size, const char* text, CZuAttachmentInfo* record) = 0;
    // Slot 3
    virtual ZuLong Decode(ZuULong* size, const char* text, CZuAttachmentInfoList* list) = 0;
    // Slot 4
    virtual ZuLong ValidateAttachment(CZuAttachmentInfo* record) = 0;
    // Slot 5
    virtual ZuLong ValidateAttachmentList(CZuAttachmentInfoList* list) = 0;
    // Slot 6
    virtual ZuLong FormatForTIF(ZuULong length, const char* text, ZuULong* size, char* buffer) = 0;
    // Slot 7
    virtual ZuLong FormatFormattedText(ZuULong length, const char* text, ZuULong* size,
                                       char* buffer) = 0;
    // Slot 8
    virtual ZuLong FormatForDisplay(ZuULong length, const char* text, ZuULong* size,
                                    char* buffer) = 0;
    // Slot 9
    virtual ZuLong TruncateAttachmentListText(ZuULong limit, ZuULong* size, char* buffer) = 0;
    // Slot 10
    virtual ZuLong QueryMIMEInfo(ZuULong kind, const unsigned char* key, unsigned char* buffer,
                                 ZuULong capacity, ZuULong* needed) = 0;
};

#endif  // ZUATTACH_ATTACHMENT_ENCODER_H
