// The text formatting of CZuEncoderMIME that differs from the length-prefixed encoder's:
// FormatForTIF with content hashes and the change indicator, the change indicator itself, and
// cutting a MIME list text down to a length.
#include <zuattach/encoder_mime.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "encoders/exchange_sort.h"
#include "encoders/format_text.h"
#include "mime/dw_entity.h"
#include "platform/platform.h"

using zuattach::mime::DwBody;
using zuattach::mime::DwBodyPart;
using zuattach::mime::DwField;
using zuattach::mime::DwHeaders;
using zuattach::mime::DwMessage;
using zuattach::mime::DwString;

namespace {

// Tags of an attachment's body part, looked up by name.
constexpr const char* kContentHashTag = "CONTENTHASH";
constexpr const char* kContentChangedTag = "CONTENTCHANGED";
// What ",hash=" adds to the text besides the hash.
constexpr std::size_t kHashEntryOverhead = 6;
// 16 bytes as two hexadecimal digits each.
constexpr std::size_t kChangeIndicatorLength = 32;

char* Append(char* out, std::string_view text) {
    if (!text.empty()) {
        std::memcpy(out, text.data(), text.size());
    }
    return out + text.size();
}

}  // namespace

ZuLong CZuEncoderMIME::FormatForTIF(ZuULong length, const char* text, ZuULong* size, char* buffer) {
    CZuAttachmentInfoList list;
    const ZuLong decoded =
        zuattach::detail::DecodeListForFormat(*this, length, text, size, buffer, list);
    if (ZU_FAILED(decoded)) {
        return decoded;
    }
    ZuULong recordCount = 0;
    list.GetNumAttachmentItems(&recordCount);
    if (recordCount == 0) {
        return zuattach::detail::WriteEmptyFormatText(size, buffer);
    }

    // Both arrays point into the decoded list, which outlives them. A hash stays at the index of
    // its description; null there means the description has none.
    std::unique_ptr<std::string_view[]> descriptions(new (std::nothrow)
                                                         std::string_view[recordCount]);
    std::unique_ptr<const char*[]> hashes(new (std::nothrow) const char*[recordCount]());
    if (!descriptions || !hashes) {
        return E_OUTOFMEMORY;
    }

    // The text's length + 1: a comma or the final NUL after each description, ",hash=" and the
    // hash, and the change indicator.
    std::size_t count = 0;
    std::size_t stored = 0;
    std::string indicator;
    bool changed = false;
    list.ResetAttachmentIterator();
    CZuAttachmentInfo* record = nullptr;
    while (stored < recordCount && list.GetNextAttachment(&record) == S_OK) {
        const char* description = nullptr;
        const ZuLong found = record->GetTag(CZuAttachmentInfo::ZUAI_DISPLAY_NAME, &description);
        if (ZU_FAILED(found)) {
            return found;  // as the length-prefixed encoder does: no entry without its name
        }
        descriptions[stored] = description;
        count += descriptions[stored].size() + 1;

        const char* hash = nullptr;
        if (record->GetTag(kContentHashTag, &hash) == S_OK) {
            hashes[stored] = hash;
            count += std::strlen(hash) + kHashEntryOverhead;
        }

        const char* mark = nullptr;
        if (!changed && record->GetTag(kContentChangedTag, &mark) == S_OK) {
            GetChangeIndicatorString(indicator);
            changed = true;
            count += indicator.size();
        }
        ++stored;
    }
    const ZuULong capacity = *size;
    *size = static_cast<ZuULong>(count + 2);
    if (count >= capacity) {
        return TYPE_E_BUFFERTOOSMALL;
    }

    zuattach::detail::ExchangeSort(
        stored,
        [&](std::size_t i, std::size_t j) {
            return zuattach::detail::DescriptionGreater(descriptions[i], descriptions[j]);
        },
        [&](std::size_t i, std::size_t j) {
            std::swap(descriptions[i], descriptions[j]);
            std::swap(hashes[i], hashes[j]);
        });

    char* out = buffer;
    for (std::size_t i = 0; i < stored; ++i) {
        if (i > 0) {
            *out++ = ',';
        }
        out = Append(out, descriptions[i]);
        if (hashes[i] != nullptr) {
            out = Append(out, ",hash=");
            out = Append(out, hashes[i]);
        }
    }
    out = Append(out, indicator);
    *out = '\0';
    return S_OK;
}

void CZuEncoderMIME::GetChangeIndicatorString(std::string& indicator) {
    // Should the system's source fail, the GUID stays zero.
    unsigned char guid[16] = {};
    zuattach::platform::CreateGuid(guid);
    char digits[kChangeIndicatorLength + 1];
    for (std::size_t i = 0; i < sizeof guid; ++i) {
        std::snprintf(digits + 2 * i, 3, "%02x", guid[i]);
    }
    indicator.assign(digits, kChangeIndicatorLength);
}

ZuLong CZuEncoderMIME::TruncateAttachmentListText(ZuULong limit, ZuULong* size, char* buffer) {
    if (size == nullptr || buffer == nullptr) {
        return E_INVALIDARG;
    }
    if (limit == 0) {
        buffer[0] = '\0';
        *size = 0;
        return S_OK;
    }
    if (*size <= limit) {
        return S_OK;
    }

    DwString shortened;
    try {
        DwMessage message(buffer);
        message.Parse();
        const std::size_t oldLength = message.AsString().size();

        // Equal to the limit is still too long here: a part goes whenever the text is not
        // shorter than the limit.
        std::size_t current = *size;
        DwBody& body = message.Body();
        while (body.NumBodyParts() > 0 && current >= limit) {
            std::unique_ptr<DwBodyPart> removed(body.RemoveBodyPartAt(body.NumBodyParts() - 1));
            message.Assemble();
            current = message.AsString().size();
        }

        if (body.NumBodyParts() == 0) {
            // Without parts there is no multipart body to describe.
            DwMessage headerOnly;
            const DwHeaders& headers = message.Headers();
            for (std::size_t i = 0; i < headers.NumFields(); ++i) {
                const DwField& field = headers.FieldAt(i);
                if (field.FieldNameStr() != "Content-Type") {
                    headerOnly.Headers().AddField(new DwField(field));
                }
            }
            headerOnly.Assemble();
            shortened = headerOnly.AsString();
        } else {
            // Parts are left only after at least one went, and the message was assembled
            // after the last removal: its text is the one to take.
            shortened = message.AsString();
        }
        // The buffer is known to hold only the text that was there; a caller whose *size
        // claimed more could otherwise be written past its storage.
        if (shortened.size() <= limit && shortened.size() > oldLength) {
            return E_FAIL;
        }
    } catch (...) {
        return E_FAIL;
    }

    if (shortened.size() > limit) {
        buffer[0] = '\0';
        *size = 0;
    } else {
        std::memcpy(buffer, shortened.c_str(), shortened.size() + 1);
        *size = static_cast<ZuULong>(shortened.size());
    }
    return S_OK;
}
