#include <zuattach/conversion.h>

#include <cstring>
#include <memory>

#include <zuattach/attachment_info_list.h>
#include <zuattach/encoder_mime.h>
#include <zuattach/tag_string.h>

ZuLong MimeToTags(char* mime, ZuULong* size, char* tags) {
    if (size == nullptr || tags == nullptr) {
        return E_INVALIDARG;
    }
    CZuEncoderMIME encoder;
    CZuAttachmentInfoList list;
    if (mime == nullptr) {
        return E_FAIL;
    }
    ZuULong length = static_cast<ZuULong>(std::strlen(mime));
    ZuLong result = encoder.Decode(&length, mime, &list);
    if (ZU_FAILED(result)) {
        return result;
    }

    // The tag string is written alone into a working buffer of the caller's capacity, so
    // nothing reaches `tags` unless it fits there.
    // A capacity of 0 still holds the working buffer's NUL, which the tag string is appended
    // to; the text never fits either way.
    const ZuULong capacity = *size;
    std::unique_ptr<char[]> work(new char[capacity > 0 ? capacity : 1]);
    work[0] = '\0';
    ZuULong written = capacity > 0 ? capacity : 1;
    result = CreateTagStringFromList(&list, &written, work.get());
    if (result == TYPE_E_BUFFERTOOSMALL) {
        *size = written;
        return result;
    }
    if (ZU_FAILED(result)) {
        if (capacity > 0) {
            tags[0] = '\0';
        }
        return result;
    }
    std::memcpy(tags, work.get(), std::strlen(work.get()) + 1);
    *size = written;
    return S_OK;
}

ZuLong TagsToMime(char* mime, ZuULong size, char* tags) {
    CZuEncoderMIME encoder;
    CZuAttachmentInfoList list;
    ZuLong result = CreateListFromTagString(tags, &list);
    if (ZU_FAILED(result)) {
        return result;
    }
    ZuULong capacity = size;
    return encoder.Encode(&list, &capacity, mime);
}
