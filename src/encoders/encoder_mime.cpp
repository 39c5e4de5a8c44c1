#include <zuattach/encoder_mime.h>

#include <cstring>
#include <string>
#include <string_view>

#include "attach/fault_sink.h"
#include "dw/dw_entity.h"
#include "dw/dw_part_reader.h"
#include "encoders/encoder_validation.h"
#include "encoders/format_text.h"
#include "encoders/mime_composition.h"
#include "mimetypes/mime_info.h"
#include "util/checked_size.h"

using zuattach::detail::FirstFault;
using zuattach::dw::DwBodyPart;
using zuattach::dw::DwField;
using zuattach::dw::DwHeaders;
using zuattach::dw::DwMessage;
using zuattach::dw::DwPartReader;
using zuattach::dw::DwString;
using zuattach::util::AddToSize;

namespace {

// Copies `text` with its NUL when it fits the capacity `*size`; `*size` becomes its length + 1
// either way. A text whose size *size cannot report fails as running out of memory in the
// MIME steps does, with E_FAIL and nothing written.
ZuLong CopyText(const DwString& text, ZuULong* size, char* buffer) {
    std::size_t reported = 0;
    if (!AddToSize(reported, text.size()) || !AddToSize(reported, 1)) {
        return E_FAIL;
    }
    bool fits = text.size() < *size;
    if (fits) {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    }
    *size = static_cast<ZuULong>(reported);
    return fits ? S_OK : TYPE_E_BUFFERTOOSMALL;
}

// Each field of `headers` as a tag, a later field replacing an earlier one of the same name.
template <typename Tagged>
ZuLong StoreFields(DwHeaders& headers, Tagged& tagged) {
    for (size_t i = 0; i < headers.NumFields(); ++i) {
        const DwField& field = headers.FieldAt(i);
        // The field's views are followed by a NUL.
        ZuLong result = tagged.AddTag(field.FieldNameStr().data(), field.FieldBodyStr().data());
        if (ZU_FAILED(result)) {
            return result;
        }
    }
    return S_OK;
}

// The text to parse: `text` itself, or when it holds 0x1F bytes a copy in `working` with each
// of them turned into CR LF.
std::string_view WithLineBreaks(const char* text, DwString& working) {
    const size_t length = std::strlen(text);
    const char* end = text + length;
    const char* p = text;
    const void* separator = std::memchr(p, 0x1F, length);
    if (separator == nullptr) {
        return std::string_view(text, length);
    }
    working.reserve(length + length / 8);
    while (separator != nullptr) {
        const char* at = static_cast<const char*>(separator);
        working.append(p, at);
        working += "\r\n";
        p = at + 1;
        separator = std::memchr(p, 0x1F, static_cast<size_t>(end - p));
    }
    working.append(p, end);
    return working;
}

}  // namespace

CZuEncoderMIME::CZuEncoderMIME() = default;
CZuEncoderMIME::CZuEncoderMIME(const CZuEncoderMIME&) = default;
CZuEncoderMIME& CZuEncoderMIME::operator=(const CZuEncoderMIME&) = default;
CZuEncoderMIME::~CZuEncoderMIME() = default;

ZuLong CZuEncoderMIME::Encode(CZuAttachmentInfoList* list, ZuULong* size, char* buffer) {
    if (list == nullptr || size == nullptr || buffer == nullptr) {
        return E_INVALIDARG;
    }
    try {
        DwMessage message;
        FirstFault first;
        zuattach::detail::ComposeList(*list, message, first.Sink());
        if (first.Found()) {
            return first.Code();
        }
        message.Assemble();
        const ZuLong result = CopyText(message.AsString(), size, buffer);
        if (ZU_FAILED(result)) {
            return result;
        }
    } catch (...) {
        return E_FAIL;
    }
    return ValidateAttachmentList(list);
}

ZuLong CZuEncoderMIME::Encode(CZuAttachmentInfo* record, ZuULong* size, char* buffer) {
    if (record == nullptr || size == nullptr || buffer == nullptr) {
        return E_INVALIDARG;
    }
    try {
        DwBodyPart part;
        FirstFault first;
        zuattach::detail::ComposeRecord(*record, 0, part.Headers(), first.Sink());
        if (first.Found()) {
            return first.Code();
        }
        part.Assemble();
        const ZuLong result = CopyText(part.AsString(), size, buffer);
        if (ZU_FAILED(result)) {
            return result;
        }
    } catch (...) {
        return E_FAIL;
    }
    return ValidateAttachment(record);
}

ZuLong CZuEncoderMIME::Decode(ZuULong* size, const char* text, CZuAttachmentInfo* record) {
    if (record == nullptr || size == nullptr || text == nullptr) {
        return E_INVALIDARG;
    }
    if (*size == 0) {
        return S_OK;
    }
    try {
        DwBodyPart part(text);
        part.Parse();
        return StoreFields(part.Headers(), *record);
    } catch (...) {
        return E_FAIL;
    }
}

ZuLong CZuEncoderMIME::Decode(ZuULong* size, const char* text, CZuAttachmentInfoList* list) {
    if (list == nullptr || size == nullptr || text == nullptr) {
        return E_INVALIDARG;
    }
    if (*size == 0) {
        return S_OK;
    }
    try {
        DwString working;
        DwPartReader reader(WithLineBreaks(text, working));
        ZuLong result = StoreFields(reader.Headers(), *list);
        if (ZU_FAILED(result)) {
            return result;
        }
        // Emptied for each part, the record is what a new one would be: the bindings of its
        // constructor, no tags.
        CZuAttachmentInfo record;
        while (reader.NextPart()) {
            record.RemoveAllTags();
            result = StoreFields(reader.PartHeaders(), record);
            if (ZU_FAILED(result)) {
                return result;
            }
            list->AddAttachment(record, nullptr);
        }
    } catch (...) {
        return E_FAIL;
    }
    return S_OK;
}

ZuLong CZuEncoderMIME::ValidateAttachment(CZuAttachmentInfo* record) {
    return zuattach::detail::ValidateRecordForEncoding(record);
}

ZuLong CZuEncoderMIME::ValidateAttachmentList(CZuAttachmentInfoList* list) {
    if (list == nullptr) {
        return E_INVALIDARG;
    }
    // Each record is checked through the slot, so a class that replaces ValidateAttachment
    // changes this walk too.
    FirstFault first;
    zuattach::detail::VisitListValidation(
        *list, first.Sink(),
        [this](CZuAttachmentInfo& record, ZuLong index, const zuattach::detail::FaultSink& sink) {
            return zuattach::detail::RefuseOnFailure(ValidateAttachment(&record), index, sink);
        });
    return first.Code();
}

ZuLong CZuEncoderMIME::FormatFormattedText(ZuULong length, const char* text, ZuULong* size,
                                           char* buffer) {
    return zuattach::detail::FormatFormattedTextFor(*this, length, text, size, buffer);
}

ZuLong CZuEncoderMIME::FormatForDisplay(ZuULong length, const char* text, ZuULong* size,
                                        char* buffer) {
    return zuattach::detail::FormatForDisplayFor(*this, length, text, size, buffer);
}

ZuLong GetAttachmentEncoderDecoder(CZuAttachmentEncoder** encoder) {
    if (encoder == nullptr) {
        return E_INVALIDARG;
    }
    *encoder = new CZuEncoderMIME;
    return S_OK;
}

ZuLong FreeAttachmentEncoderDecoder(CZuAttachmentEncoder* encoder) {
    // The base has no virtual destructor: delete the object as the class the factory made,
    // which is exactly CZuEncoderMIME, so the warning about classes derived from it does not
    // apply.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
#endif
    delete static_cast<CZuEncoderMIME*>(encoder);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    return S_OK;
}

ZuLong CZuEncoderMIME::QueryMIMEInfo(ZuULong kind, const unsigned char* key, unsigned char* buffer,
                                     ZuULong capacity, ZuULong* needed) {
    return zuattach::mimetypes::QueryMimeInfo(kind, key, buffer, capacity, needed);
}
