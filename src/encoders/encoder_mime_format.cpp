// The text formatting of CZuEncoderMIME that differs from the length-prefixed encoder's:
// FormatForTIF with content hashes and the change indicator, the change indicator itself, and
// cutting a MIME list text down to a length.
#include <zuattach/encoder_mime.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dw/dw_entity.h"
#include "encoders/format_text.h"
#include "platform/platform.h"

using zuattach::dw::DwBody;
using zuattach::dw::DwBodyPart;
using zuattach::dw::DwField;
using zuattach::dw::DwHeaders;
using zuattach::dw::DwMessage;
using zuattach::dw::DwString;

namespace {

// Tags of an attachment's body part, looked up by name.
constexpr const char* kContentHashTag = "CONTENTHASH";
constexpr const char* kContentChangedTag = "CONTENTCHANGED";
// 16 bytes as two hexadecimal digits each.
constexpr std::size_t kChangeIndicatorLength = 32;

}  // namespace

ZuLong CZuEncoderMIME::FormatForTIF(ZuULong length, const char* text, ZuULong* size, char* buffer) {
    const zuattach::detail::TifAdditions additions{
        kContentHashTag, kContentChangedTag,
        [this](std::string& indicator) { GetChangeIndicatorString(indicator); }};
    return zuattach::detail::FormatForTIFFor(*this, length, text, size, buffer, &additions);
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

        // Parts go from the end while the text is not shorter than the limit: equal to the
        // limit is still too long here. The lengths are those that assembling the message
        // after each removal would give (the boundary stays, since the parts were split at
        // it), so the message is assembled once, with the parts that stay.
        const std::vector<std::size_t> lengths = message.AssembledLengths();
        DwBody& body = message.Body();
        std::size_t kept = body.NumBodyParts();
        std::size_t current = *size;
        while (kept > 0 && current >= limit) {
            --kept;
            current = lengths[kept];
        }
        body.KeepBodyParts(kept);
        if (kept > 0) {
            message.Assemble();
        }

        if (body.NumBodyParts() == 0) {
            // Without parts there is no multipart body to describe.
            DwMessage headerOnly;
            const DwHeaders& headers = message.Headers();
            for (std::size_t i = 0; i < headers.NumFields(); ++i) {
                const DwField& field = headers.FieldAt(i);
                if (field.FieldNameStr() != "Content-Type") {
                    headerOnly.Headers().AddField(field);
                }
            }
            headerOnly.Assemble();
            shortened = headerOnly.AsString();
        } else {
            // Parts are left only after at least one went: the text assembled above.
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
