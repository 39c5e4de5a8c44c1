#include <zuattach/encoder_ia.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "encoders/length_prefixed.h"
#include "encoders/record_validation.h"
#include "util/checked_size.h"

using zuattach::detail::FitsNumberField;
using zuattach::detail::kNumberFieldWidth;
using zuattach::detail::kTagEntryOverhead;
using zuattach::util::AddToSize;
using zuattach::util::ReportLengthPlusTwo;

namespace {

// The first working buffer of the list Encode; it grows when a record needs more.
constexpr std::size_t kFirstWorkingBufferSize = 2050;

// The blocks' starting version and count fields.
constexpr std::size_t kBlockHeaderLength = 2 * kNumberFieldWidth;

ZuULong ClampToULong(std::size_t value) {
    const std::size_t limit = static_cast<ZuULong>(-1);
    return static_cast<ZuULong>(std::min(value, limit));
}

// The record block's length, or TYPE_E_UNSUPFORMAT when a count or length would not fit its
// three-digit field. Walks the record's tags from the first.
ZuLong MeasureRecordBlock(CZuAttachmentInfo& record, std::size_t& length) {
    ZuULong tagCount = 0;
    record.GetNumTags(&tagCount);
    if (!FitsNumberField(tagCount)) {
        return TYPE_E_UNSUPFORMAT;
    }
    length = kBlockHeaderLength;
    record.ResetTagIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (record.GetNextTag(&name, &value) == S_OK) {
        const std::size_t nameLength = std::strlen(name);
        const std::size_t valueLength = std::strlen(value);
        if (!FitsNumberField(nameLength) || !FitsNumberField(valueLength)) {
            return TYPE_E_UNSUPFORMAT;
        }
        length += kTagEntryOverhead + nameLength + valueLength;
    }
    return S_OK;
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

// The list block up to and including its record count, or TYPE_E_UNSUPFORMAT when a count or
// length would not fit its field.
ZuLong AppendListHeader(CZuAttachmentInfoList& list, std::string& text) {
    ZuULong tagCount = 0;
    list.GetNumTags(&tagCount);
    if (!FitsNumberField(tagCount)) {
        return TYPE_E_UNSUPFORMAT;
    }
    zuattach::detail::AppendNumberField(text, zuattach::detail::kFormatVersion);
    zuattach::detail::AppendNumberField(text, tagCount);
    list.ResetTagIterator();
    const char* name = nullptr;
    const char* value = nullptr;
    while (list.GetNextTag(&name, &value) == S_OK) {
        const std::string_view nameView(name);
        const std::string_view valueView(value);
        if (!FitsNumberField(nameView.size()) || !FitsNumberField(valueView.size())) {
            return TYPE_E_UNSUPFORMAT;
        }
        zuattach::detail::AppendTagEntry(text, nameView, valueView);
    }

    ZuULong recordCount = 0;
    list.GetNumAttachmentItems(&recordCount);
    if (!FitsNumberField(recordCount)) {
        return TYPE_E_UNSUPFORMAT;
    }
    zuattach::detail::AppendNumberField(text, recordCount);
    return S_OK;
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
    std::string text;
    result = AppendListHeader(*list, text);
    if (ZU_FAILED(result)) {
        return result;
    }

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
    std::size_t count = 0;
    result = MeasureRecordBlock(*record, count);
    if (ZU_FAILED(result)) {
        return result;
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
