#include <zuattach/encoder_mime.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "encoders/first_repeat.h"
#include "encoders/format_text.h"
#include "encoders/record_validation.h"
#include "mime/dw_entity.h"
#include "mime/dw_part_reader.h"
#include "mime/mime_text.h"

using zuattach::mime::DwBodyPart;
using zuattach::mime::DwField;
using zuattach::mime::DwHeaders;
using zuattach::mime::DwMediaType;
using zuattach::mime::DwMessage;
using zuattach::mime::DwPartReader;
using zuattach::mime::DwString;
using zuattach::mime::kSubtypeMixed;
using zuattach::mime::kTypeMultipart;

namespace {

// A tag can become a header field only if its text cannot change the message's structure:
// a name of field-name bytes, and a value whose only line breaks are CR LF folds that go on
// with white space and more text. 0x1F is a control byte, so a value cannot carry the line
// breaks that the list Decode makes of it either.
enum ByteClass : unsigned char { kText, kSpace, kCarriageReturn, kRefused };

struct ByteClasses {
    unsigned char value[256];
    bool nameByte[256];
};

constexpr ByteClasses MakeByteClasses() {
    ByteClasses classes{};
    for (int c = 0; c < 256; ++c) {
        classes.value[c] = (c < 32 || c == 127) ? kRefused : kText;
        classes.nameByte[c] = c >= 33 && c <= 126 && c != ':';
    }
    classes.value[static_cast<unsigned char>(' ')] = kSpace;
    classes.value[static_cast<unsigned char>('\t')] = kSpace;
    classes.value[static_cast<unsigned char>('\r')] = kCarriageReturn;
    return classes;
}

constexpr ByteClasses kByteClasses = MakeByteClasses();

// The length of `name` when it is a valid field name, else -1.
std::ptrdiff_t FieldNameLength(const char* name) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
    while (kByteClasses.nameByte[*p]) {
        ++p;
    }
    const std::ptrdiff_t length = reinterpret_cast<const char*>(p) - name;
    return *p == '\0' && length > 0 ? length : -1;
}

// Whether one of the eight bytes at `p` is a control byte (below 32, or 127).
bool HasControlByte(const unsigned char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t ones = 0x0101010101010101ULL;
    const std::uint64_t highBits = 0x8080808080808080ULL;
    const std::uint64_t delete7F = word ^ (0x7F * ones);
    return (((word - 0x20 * ones) & ~word) | ((delete7F - ones) & ~delete7F)) & highBits;
}

// The length of `value` when it is a valid field body, else -1.
std::ptrdiff_t FieldBodyLength(const char* value) {
    const size_t length = std::strlen(value);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(value);
    const unsigned char* end = p + length;
    bool foldNeedsText = false;
    while (p < end) {
        // Runs of text without control bytes, eight bytes at a time.
        if (!foldNeedsText && end - p >= 8 && !HasControlByte(p)) {
            p += 8;
            continue;
        }
        switch (kByteClasses.value[*p]) {
            case kText:
                foldNeedsText = false;
                ++p;
                break;
            case kSpace:
                ++p;
                break;
            case kCarriageReturn:
                if (foldNeedsText || end - p < 3 || p[1] != '\n' ||
                    !zuattach::mime::IsWhiteSpace(static_cast<char>(p[2]))) {
                    return -1;
                }
                foldNeedsText = true;
                p += 3;
                break;
            default:
                return -1;
        }
    }
    return foldNeedsText ? -1 : static_cast<std::ptrdiff_t>(length);
}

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
// either way.
ZuLong CopyText(const DwString& text, ZuULong* size, char* buffer) {
    bool fits = text.size() < *size;
    if (fits) {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    }
    *size = static_cast<ZuULong>(text.size() + 1);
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
                          std::vector<zuattach::detail::IndexedText>& texts) {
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
            if (std::strcmp(name, "Content-Type") == 0) {
                DwMediaType type(value);
                type.Parse();
                // The records need a multipart body; a single-part type cannot carry them.
                if (!hasRecords || type.IsMultipart()) {
                    headers.ContentType() = type;
                }
            } else if (std::strcmp(name, "MIME-Version") == 0) {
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
    std::vector<zuattach::detail::IndexedText> texts;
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
