#include "encoders/format_text.h"

#include <cstring>
#include <string>

#include <zuattach/zu_result.h>

namespace zuattach::detail {

ZuLong DecodeListForFormat(CZuAttachmentEncoder& encoder, ZuULong length, const char* text,
                           const ZuULong* size, const char* buffer, CZuAttachmentInfoList& list) {
    if (size == nullptr || buffer == nullptr || *size == 0) {
        return E_INVALIDARG;
    }
    ZuULong inputSize = length;
    return encoder.Decode(&inputSize, text, &list);
}

ZuLong WriteEmptyFormatText(ZuULong* size, char* buffer) {
    buffer[0] = '\0';
    *size = 1;
    return S_OK;
}

ZuLong FormatFormattedTextFor(CZuAttachmentEncoder& encoder, ZuULong length, const char* text,
                              ZuULong* size, char* buffer) {
    CZuAttachmentInfoList list;
    const ZuLong decoded = DecodeListForFormat(encoder, length, text, size, buffer, list);
    if (ZU_FAILED(decoded)) {
        return decoded;
    }
    const char* hash = nullptr;
    if (ZU_FAILED(list.GetTag("X-ZU-Content-Hash", &hash))) {
        return TYPE_E_UNSUPFORMAT;
    }
    const std::size_t lengthWithNul = std::strlen(hash) + 1;
    if (*size < lengthWithNul) {
        return TYPE_E_BUFFERTOOSMALL;
    }
    std::memcpy(buffer, hash, lengthWithNul);
    return S_OK;
}

ZuLong FormatForDisplayFor(CZuAttachmentEncoder& encoder, ZuULong length, const char* text,
                           ZuULong* size, char* buffer) {
    CZuAttachmentInfoList list;
    const ZuLong decoded = DecodeListForFormat(encoder, length, text, size, buffer, list);
    if (ZU_FAILED(decoded)) {
        return decoded;
    }
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    if (count == 0) {
        return WriteEmptyFormatText(size, buffer);
    }

    std::string joined;
    bool first = true;
    list.ResetAttachmentIterator();
    CZuAttachmentInfo* record = nullptr;
    while (list.GetNextAttachment(&record) == S_OK) {
        const char* description = nullptr;
        const ZuLong found = record->GetTag(CZuAttachmentInfo::ZUAI_DISPLAY_NAME, &description);
        if (ZU_FAILED(found)) {
            return found;
        }
        if (!first) {
            joined += ',';
        }
        first = false;
        joined += description;
    }

    if (joined.size() < *size) {
        std::memcpy(buffer, joined.c_str(), joined.size() + 1);
        *size = static_cast<ZuULong>(joined.size());
        return S_OK;
    }
    const std::size_t kept = *size - 1;
    std::memcpy(buffer, joined.data(), kept);
    buffer[kept] = '\0';
    return INPLACE_S_TRUNCATED;
}

}  // namespace zuattach::detail
