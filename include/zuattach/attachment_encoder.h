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

    // Slot 0: the text of a list, its tags and records.
    virtual ZuLong Encode(CZuAttachmentInfoList* list, ZuULong* size, char* buffer) = 0;
    // Slot 1: the text of one record.
    virtual ZuLong Encode(CZuAttachmentInfo* record, ZuULong* size, char* buffer) = 0;
    // Slot 2: a record read from its text.
    virtual ZuLong Decode(ZuULong* size, const char* text, CZuAttachmentInfo* record) = 0;
    // Slot 3: a list read from its text; the Format operations read their input through it.
    virtual ZuLong Decode(ZuULong* size, const char* text, CZuAttachmentInfoList* list) = 0;
    // Slot 4: whether a record can be encoded.
    virtual ZuLong ValidateAttachment(CZuAttachmentInfo* record) = 0;
    // Slot 5: whether a list can be encoded.
    virtual ZuLong ValidateAttachmentList(CZuAttachmentInfoList* list) = 0;
    // Slot 6: from an encoded list, a body text of its descriptions in sorted order.
    virtual ZuLong FormatForTIF(ZuULong length, const char* text, ZuULong* size, char* buffer) = 0;
    // Slot 7: from an encoded list, the value of its list tag "X-ZU-Content-Hash".
    virtual ZuLong FormatFormattedText(ZuULong length, const char* text, ZuULong* size,
                                       char* buffer) = 0;
    // Slot 8: from an encoded list, its descriptions in list order, joined by commas.
    virtual ZuLong FormatForDisplay(ZuULong length, const char* text, ZuULong* size,
                                    char* buffer) = 0;
    // Slot 9: an encoded list text shortened to below a length, where its format allows that.
    virtual ZuLong TruncateAttachmentListText(ZuULong limit, ZuULong* size, char* buffer) = 0;
    // Slot 10: the file-name extension of a MIME type, or the MIME type of an extension.
    virtual ZuLong QueryMIMEInfo(ZuULong kind, const unsigned char* key, unsigned char* buffer,
                                 ZuULong capacity, ZuULong* needed) = 0;
};

#endif  // ZUATTACH_ATTACHMENT_ENCODER_H
