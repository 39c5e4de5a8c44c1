#include <zuattach/encoder_ia.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "attach/fault_sink.h"
#include "encoders/encoder_validation.h"
#include "encoders/format_text.h"
#include "encoders/length_prefixed.h"
#include "encoders/length_prefixed_limits.h"
#include "util/checked_size.h"

using zuattach::detail::FirstFault;
using zuattach::util::AddToSize;
using zuattach::util::ReportLengthPlusTwo;

namespace {

// The first working buffer of the list Encode; it grows when a record needs more.
constexpr std::size_t kFirstWorkingBufferSize = 2050;

ZuULong ClampToULong(std::size_t value) {
    const std::size_t limit = static_cast<ZuULong>(-1);
    return static_cast<ZuULong>(std::min(value, limit));
}

// Writes the record block that MeasureRecordBlock measured, and its NUL.
void WriteRecordBlock(CZuAttachmentInfo& record, char* out) {
    ZuULong tagCount = 0;
    record.GetNumTags(&tagCount);
    out = zuattach::detail::WriteNumberField(out, zuattach::detail::kFormatVersion);
    out = zuattach::detail::WriteNumberField(out, tagCount);
    record.ResetTagIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (record.GetNextTag(&name, &value) == S_OK) {
        out = zuattach::detail::WriteTagEntry(out, name, value);
    }
    *out = '\0';
}

// The list block up to and including its record count, which VisitListBlockLimits has found
// to fit.
void AppendListHeader(CZuAttachmentInfoList& list, std::string& text) {
    ZuULong tagCount = 0;
    list.GetNumTags(&tagCount);
    zuattach::detail::AppendNumberField(text, zuattach::detail::kFormatVersion);
    zuattach::detail::AppendNumberField(text, tagCount);
    list.ResetTagIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (list.GetNextTag(&name, &value) == S_OK) {
        zuattach::detail::AppendTagEntry(text, name, value);
    }
    ZuULong recordCount = 0;
    list.GetNumAttachmentItems(&recordCount);
    zuattach::detail::AppendNumberField(text, recordCount);
}

}  // namespace

CZuEncoderIA::CZuEncoderIA() = default;
CZuEncoderIA::CZuEncoderIA(const CZuEncoderIA&) = default;
CZuEncoderIA& CZuEncoderIA::operator=(const CZuEncoderIA&) = default;
CZuEncoderIA::~CZuEncoderIA() = default;

ZuLong CZuEncoderIA::Encode(CZuAttachmentInfoList* list, ZuULong* size, char* buffer) {
    if (list == nullptr || size == nullptr || buffer == nullptr) {
        return E_INVALIDARG;
    }
    ZuLong result = ValidateAttachmentList(list);
    if (ZU_FAILED(result)) {
        return result;
    }
    FirstFault first;
    zuattach::detail::VisitListBlockLimits(*list, first.Sink());
    if (first.Found()) {
        return first.Code();
    }
    std::string text;
    AppendListHeader(*list, text);

    // Each record adds the size its Encode reports, its block's length + 2. A sum that *size
    // cannot report fails as running out of memory does.
    std::size_t count = text.size();
    std::vector<char> working(kFirstWorkingBufferSize, '\0');
    list->ResetAttachmentIterator();
    CZuAttachmentInfo* record = nullptr;
    while (list->GetNextAttachment(&record) == S_OK) {
        ZuULong recordSize = ClampToULong(working.size());
        result = Encode(record, &recordSize, working.data());
        while (result == TYPE_E_BUFFERTOOSMALL) {
            // The reported size suffices; doubling keeps a derived Encode that reports too
            // little from asking again for the same capacity.
            const std::size_t next = recordSize > working.size() ? recordSize : 2 * working.size();
            working.assign(next, '\0');
            recordSize = ClampToULong(working.size());
            result = Encode(record, &recordSize, working.data());
        }
        if (ZU_FAILED(result)) {
            return result;
        }
        text.append(working.data(), strnlen(working.data(), working.size()));
        if (!AddToSize(count, recordSize)) {
            return E_OUTOFMEMORY;
        }
    }

    // A derived record Encode may report less than it wrote; the text is never counted shorter
    // than it is, so it is copied only where it fits.
    count = std::max(count, text.size());
    result = ReportLengthPlusTwo(count, size);
    if (result == S_OK) {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    }
    return result;
}

ZuLong CZuEncoderIA::Encode(CZuAttachmentInfo* record, ZuULong* size, char* buffer) {
    if (record == nullptr || size == nullptr || buffer == nullptr) {
        return E_INVALIDARG;
    }
    ZuLong result = ValidateAttachment(record);
    if (ZU_FAILED(result)) {
        return result;
    }
    FirstFault first;
    std::size_t count = 0;
    zuattach::detail::MeasureRecordBlock(*record, 0, first.Sink(), count);
    if (first.Found()) {
        return first.Code();
    }
    result = ReportLengthPlusTwo(count, size);
    if (result == S_OK) {
        WriteRecordBlock(*record, buffer);
    }
    return result;
}

ZuLong CZuEncoderIA::Decode(ZuULong* size, const char* text, CZuAttachmentInfo* record) {
    if (size == nullptr || text == nullptr || record == nullptr) {
        return E_INVALIDARG;
    }
    if (*size == 0) {
        return S_OK;
    }
    zuattach::detail::LengthPrefixedReader reader(text);
    ZuLong result = reader.ReadBlockStart(*record);
    if (ZU_FAILED(result)) {
        return result;
    }
    *size = ClampToULong(reader.Position());
    return S_OK;
}

ZuLong CZuEncoderIA::Decode(ZuULong* size, const char* text, CZuAttachmentInfoList* list) {
    if (size == nullptr || text == nullptr || list == nullptr) {
        return E_INVALIDARG;
    }
    if (*size == 0) {
        return S_OK;
    }
    // The text's length, taken once: each record Decode is told the length of the text that
    // remains, and a scan per record would make decoding quadratic.
    const std::size_t textLength = std::strlen(text);
    zuattach::detail::LengthPrefixedReader reader(text);
    const ZuLong result =
        reader.ReadListBlock(*list, [&](zuattach::detail::LengthPrefixedReader& at) -> ZuLong {
            const std::size_t remaining = textLength - at.Position();
            // Called with 0, the record Decode would read nothing and succeed: the count
            // promised more records than the text holds.
            if (remaining == 0) {
                return TYPE_E_UNSUPFORMAT;
            }
            ZuULong recordSize = ClampToULong(remaining);
            CZuAttachmentInfo record;
            const ZuLong decoded = Decode(&recordSize, text + at.Position(), &record);
            if (ZU_FAILED(decoded)) {
                return decoded;
            }
            // A derived record Decode may claim more than there is; never step past the NUL.
            if (recordSize > remaining) {
                return TYPE_E_UNSUPFORMAT;
            }
            list->AddAttachment(record, nullptr);
            at.Skip(recordSize);
            return S_OK;
        });
    if (ZU_FAILED(result)) {
        return result;
    }
    *size = ClampToULong(reader.Position());
    return S_OK;
}

ZuLong CZuEncoderIA::ValidateAttachment(CZuAttachmentInfo* record) {
    return zuattach::detail::ValidateRecordForEncoding(record);
}

ZuLong CZuEncoderIA::ValidateAttachmentList(CZuAttachmentInfoList*) {
    return S_OK;
}

ZuLong CZuEncoderIA::TruncateAttachmentListText(ZuULong, ZuULong* size, char* buffer) {
    if (size == nullptr || buffer == nullptr) {
        return E_INVALIDARG;
    }
    return S_OK;
}

ZuLong CZuEncoderIA::FormatForTIF(ZuULong length, const char* text, ZuULong* size, char* buffer) {
    return zuattach::detail::FormatForTIFFor(*this, length, text, size, buffer, nullptr);
}

ZuLong CZuEncoderIA::FormatFormattedText(ZuULong length, const char* text, ZuULong* size,
                                         char* buffer) {
    return zuattach::detail::FormatFormattedTextFor(*this, length, text, size, buffer);
}

ZuLong CZuEncoderIA::FormatForDisplay(ZuULong length, const char* text, ZuULong* size,
                                      char* buffer) {
    return zuattach::detail::FormatForDisplayFor(*this, length, text, size, buffer);
}
