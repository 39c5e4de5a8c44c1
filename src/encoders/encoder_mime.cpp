#include <zuattach/encoder_mime.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dw/dw_entity.h"
#include "dw/dw_part_reader.h"
#include "encoders/first_repeat.h"
#include "encoders/format_text.h"
#include "encoders/record_validation.h"
#include "mime/field_rules.h"
#include "mime/mime_text.h"
#include "mimetypes/mime_info.h"
#include "util/checked_size.h"

using zuattach::dw::DwBodyPart;
using zuattach::dw::DwField;
using zuattach::dw::DwHeaders;
using zuattach::dw::DwMediaType;
using zuattach::dw::DwMessage;
using zuattach::dw::DwPartReader;
using zuattach::dw::DwString;
using zuattach::dw::kSubtypeMixed;
using zuattach::dw::kTypeMultipart;
using zuattach::mime::EqualsNoCase;
using zuattach::mime::FieldBodyLength;
using zuattach::mime::FieldNameLength;
using zuattach::util::AddToSize;

namespace {

// Appends the tag as a field; false when it cannot be one.
bool AddTagField(DwHeaders& headers, const char* name, const char* value) {
    const std::ptrdiff_t nameLength = FieldNameLength(name);
    const std::ptrdiff_t valueLength = nameLength < 0 ? -1 : FieldBodyLength(value);
    if (valueLength < 0) {
        return false;
    }
    headers.AddField(std::string_view(name, static_cast<size_t>(nameLength)),
                     std::string_view(value, static_cast<size_t>(valueLength)));
    return true;
}

// One field per tag of `record`, in the order of its walk.
ZuLong AddRecordFields(CZuAttachmentInfo& record, DwHeaders& headers) {
    record.ResetTagIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (ZU_SUCCEEDED(record.GetNextTag(&name, &value))) {
        if (!AddTagField(headers, name, value)) {
            return ZU_E_INVALIDDATA;
        }
    }
    return S_OK;
}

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

// The first record whose tag `id` repeats that of an earlier record, among the records whose
// tag can be read; `texts` is working room.
std::size_t FirstRepeatOf(CZuAttachmentInfoList& list, ZuULong count,
                          CZuAttachmentInfo::ZUAI_TAG_IDS id,
                          std::vector<zuattach::util::IndexedText>& texts) {
    texts.clear();
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        const char* value = nullptr;
        if (list.GetAttachment(i, &record) == S_OK && record->GetTag(id, &value) == S_OK) {
            texts.emplace_back(value, i);
        }
    }
    return zuattach::detail::FirstRepeat(texts);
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
        DwHeaders& headers = message.Headers();
        if (!headers.HasMimeVersion()) {
            headers.MimeVersion().FromString("1.0");
        }
        ZuULong count = 0;
        list->GetNumAttachmentItems(&count);
        const bool hasRecords = count > 0;
        if (hasRecords) {
            DwMediaType& type = headers.ContentType();
            type.SetType(kTypeMultipart);
            type.SetSubtype(kSubtypeMixed);
        }

        list->ResetTagIterator();
        const char* name = nullptr;
        const char* value = nullptr;
        while (ZU_SUCCEEDED(list->GetNextTag(&name, &value))) {
            if (FieldNameLength(name) < 0 || FieldBodyLength(value) < 0) {
                return ZU_E_INVALIDDATA;
            }
            // Any spelling of these names is that field, so the text never holds two.
            if (EqualsNoCase(name, std::strlen(name), "content-type")) {
                DwMediaType type(value);
                type.Parse();
                // A type whose reading is in doubt, or that would take in a boundary added to
                // it, is refused like a tag that cannot be a field.
                if (!type.IsReadable()) {
                    return ZU_E_INVALIDDATA;
                }
                // The records need a multipart body; a single-part type cannot carry them.
                if (!hasRecords || type.IsMultipart()) {
                    headers.ContentType() = type;
                }
            } else if (EqualsNoCase(name, std::strlen(name), "mime-version")) {
                headers.MimeVersion().FromString(value);
            } else {
                AddTagField(headers, name, value);
            }
        }

        if (hasRecords) {
            list->ResetAttachmentIterator();
            CZuAttachmentInfo* record = nullptr;
            while (ZU_SUCCEEDED(list->GetNextAttachment(&record))) {
                ZuLong result = AddRecordFields(*record, message.Body().AddBodyPart().Headers());
                if (ZU_FAILED(result)) {
                    return result;
                }
            }
            // A boundary of the caller's is used as written; a generated one is made to fit.
            const DwString boundary = headers.ContentType().Boundary();
            if (!boundary.empty() && message.PartLineDelimits(boundary)) {
                return ZU_E_INVALIDDATA;
            }
        }

        message.Assemble();
        ZuLong result = CopyText(message.AsString(), size, buffer);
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
        ZuLong result = AddRecordFields(*record, part.Headers());
        if (ZU_FAILED(result)) {
            return result;
        }
        part.Assemble();
        result = CopyText(part.AsString(), size, buffer);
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
    // Where the walk below meets its first repeated id and its first repeated name, found
    // beforehand: reading tags changes nothing, ValidateAttachment only reads, and the values
    // stay in the records for the whole call, so the texts are views of them.
    ZuULong count = 0;
    list->GetNumAttachmentItems(&count);
    std::vector<zuattach::util::IndexedText> texts;
    texts.reserve(count);
    const std::size_t repeatedId =
        FirstRepeatOf(*list, count, CZuAttachmentInfo::ZUAI_ATTACHMENT_ID, texts);
    const std::size_t repeatedName =
        FirstRepeatOf(*list, count, CZuAttachmentInfo::ZUAI_DISPLAY_NAME, texts);

    list->ResetAttachmentIterator();
    CZuAttachmentInfo* record = nullptr;
    for (std::size_t index = 0; ZU_SUCCEEDED(list->GetNextAttachment(&record)); ++index) {
        ZuLong result = ValidateAttachment(record);
        if (ZU_FAILED(result)) {
            return result;
        }
        const char* id = nullptr;
        result = record->GetTag(CZuAttachmentInfo::ZUAI_ATTACHMENT_ID, &id);
        if (ZU_FAILED(result)) {
            return result;
        }
        if (index == repeatedId) {
            return TYPE_E_DUPLICATEID;
        }
        const char* name = nullptr;
        result = record->GetTag(CZuAttachmentInfo::ZUAI_DISPLAY_NAME, &name);
        if (ZU_FAILED(result)) {
            return result;
        }
        if (index == repeatedName) {
            return TYPE_E_NAMECONFLICT;
        }
    }
    return S_OK;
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
