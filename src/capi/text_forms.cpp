// The tag string and the one-call conversions.
#include <string>
#include <vector>

#include <zuattach/text.h>

#include "capi/handles.h"

using zuattach::capi::ClearTextOut;
using zuattach::capi::Guard;
using zuattach::capi::HandOut;
using zuattach::capi::Of;

zu_result ZU_CALL zu_tag_string_write(zu_list* list, const char* text, char** result,
                                      size_t* length) {
    if (!ClearTextOut(result, length) || list == nullptr) {
        return E_INVALIDARG;
    }
    return Guard([&] {
        const zuattach::TextResult made =
            zuattach::CreateTagStringFromList(*Of(list), text != nullptr ? text : "");
        return HandOut(made.result, made.text, result, length);
    });
}

zu_result ZU_CALL zu_tag_string_read(const char* text, zu_list* list, char** rest,
                                     size_t* rest_length) {
    ClearTextOut(rest, rest_length);
    if (text == nullptr || list == nullptr) {
        return E_INVALIDARG;
    }
    return Guard([&] {
        // The function cuts the block out of the text it is given: a copy of the caller's.
        std::string copy(text);
        const zu_result read = CreateListFromTagString(copy.data(), Of(list));
        if (rest == nullptr || ZU_FAILED(read)) {
            return read;
        }
        copy.resize(std::char_traits<char>::length(copy.c_str()));
        return HandOut(read, copy, rest, rest_length);
    });
}

const char* ZU_CALL zu_tag_string_begin_marker(void) {
    const char* marker = nullptr;
    GetBeginningMarker(&marker);
    return marker;
}

const char* ZU_CALL zu_tag_string_end_marker(void) {
    const char* marker = nullptr;
    GetEndingMarker(&marker);
    return marker;
}

zu_result ZU_CALL zu_mime_to_tags(const char* mime, char** tags, size_t* length) {
    if (!ClearTextOut(tags, length)) {
        return E_INVALIDARG;
    }
    if (mime == nullptr) {
        return E_FAIL;  // MimeToTags's answer to a null text
    }
    return Guard([&] {
        const zuattach::TextResult made = zuattach::MimeToTags(mime);
        return HandOut(made.result, made.text, tags, length);
    });
}

// TagsToMime is CreateListFromTagString and the MIME list Encode; the two are called here so
// that the buffer grows as the encoder reports, which TagsToMime's size by value cannot.
zu_result ZU_CALL zu_tags_to_mime(const char* tags, char** mime, size_t* length) {
    if (!ClearTextOut(mime, length) || tags == nullptr) {
        return E_INVALIDARG;
    }
    return Guard([&] {
        std::string copy(tags);
        CZuAttachmentInfoList list;
        const zu_result read = CreateListFromTagString(copy.data(), &list);
        if (ZU_FAILED(read)) {
            return read;
        }
        CZuEncoderMIME encoder;
        const zuattach::TextResult made = zuattach::Encode(encoder, list);
        return HandOut(made.result, made.text, mime, length);
    });
}
