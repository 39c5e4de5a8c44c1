#include "encoders/format_text.h"

#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include <zuattach/zu_result.h>

#include "encoders/exchange_order.h"
#include "util/checked_size.h"

namespace zuattach::detail {
namespace {

// What ",hash=" adds to the text besides the hash.
constexpr std::size_t kHashEntryOverhead = 6;

char* Append(char* out, std::string_view text) {
    if (!text.empty()) {
        std::memcpy(out, text.data(), text.size());
    }
    return out + text.size();
}

// The common start of every Format operation: E_INVALIDARG if `size` or `buffer` is null or
// the capacity `*size` is 0; otherwise decodes `text` into `list` (a fresh list of the
// caller's) with `encoder`'s list Decode, handing it `length` as the input size, and returns
// its result. A `length` of 0 leaves the list empty.
ZuLong DecodeListForFormat(CZuAttachmentEncoder& encoder, ZuULong length, const char* text,
                           const ZuULong* size, const char* buffer, CZuAttachmentInfoList& list) {
    if (size == nullptr || buffer == nullptr || *size == 0) {
        return E_INVALIDARG;
    }
    ZuULong inputSize = length;
    return encoder.Decode(&inputSize, text, &list);
}

// The start of the operations that join the records' descriptions: the list decoded, and for a
// list without records the empty text written (`*size` 1). Returns the operation's answer when
// that is all it has to do, nothing when `recordCount` records are to be formatted.
std::optional<ZuLong> DecodeRecordsForFormat(CZuAttachmentEncoder& encoder, ZuULong length,
                                             const char* text, ZuULong* size, char* buffer,
                                             CZuAttachmentInfoList& list, ZuULong& recordCount) {
    const ZuLong decoded = DecodeListForFormat(encoder, length, text, size, buffer, list);
    if (ZU_FAILED(decoded)) {
        return decoded;
    }
    recordCount = 0;
    list.GetNumAttachmentItems(&recordCount);
    if (recordCount == 0) {
        buffer[0] = '\0';
        *size = 1;
        return S_OK;
    }
    return std::nullopt;
}

}  // namespace

ZuLong FormatForTIFFor(CZuAttachmentEncoder& encoder, ZuULong length, const char* text,
                       ZuULong* size, char* buffer, const TifAdditions* additions) {
    CZuAttachmentInfoList list;
    ZuULong recordCount = 0;
    if (const std::optional<ZuLong> answer =
            DecodeRecordsForFormat(encoder, length, text, size, buffer, list, recordCount)) {
        return *answer;
    }

    // The arrays point into the decoded list, which outlives them. A hash stays at the index of
    // its description; null there means the description has none. The sort's storage is taken
    // here too, so that running short of memory is known before anything is written.
    std::unique_ptr<std::string_view[]> descriptions(new (std::nothrow)
                                                         std::string_view[recordCount]);
    std::unique_ptr<const char*[]> hashes;
    if (additions != nullptr) {
        hashes.reset(new (std::nothrow) const char*[recordCount]());
    }
    ExchangeOrder order;
    if (!descriptions || (additions != nullptr && !hashes) || !order.Reserve(recordCount)) {
        return E_OUTOFMEMORY;
    }

    // The text's length + 1: a comma or the final NUL after each description, ",hash=" and the
    // hash, and the change indicator. A length that *size cannot report fails as a working
    // array that cannot be had does.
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
            return found;  // no entry without its description, in either encoder
        }
        descriptions[stored] = description;
        if (!util::AddToSize(count, descriptions[stored].size()) || !util::AddToSize(count, 1)) {
            return E_OUTOFMEMORY;
        }
        if (additions != nullptr) {
            const char* hash = nullptr;
            if (record->GetTag(additions->hashTag, &hash) == S_OK) {
                hashes[stored] = hash;
                if (!util::AddToSize(count, std::strlen(hash)) ||
                    !util::AddToSize(count, kHashEntryOverhead)) {
                    return E_OUTOFMEMORY;
                }
            }
            const char* mark = nullptr;
            if (!changed && record->GetTag(additions->changedTag, &mark) == S_OK) {
                additions->changeIndicator(indicator);
                changed = true;
                if (!util::AddToSize(count, indicator.size())) {
                    return E_OUTOFMEMORY;
                }
            }
        }
        ++stored;
    }
    const ZuLong reported = util::ReportLengthPlusTwo(count, size);
    if (reported != S_OK) {
        return reported;
    }

    const std::size_t* sorted = order.Sort(descriptions.get(), stored);
    char* out = buffer;
    for (std::size_t k = 0; k < stored; ++k) {
        const std::size_t i = sorted[k];
        if (k > 0) {
            *out++ = ',';
        }
        out = Append(out, descriptions[i]);
        if (hashes && hashes[i] != nullptr) {
            out = Append(out, ",hash=");
            out = Append(out, hashes[i]);
        }
    }
    out = Append(out, indicator);
    *out = '\0';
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
    ZuULong recordCount = 0;
    if (const std::optional<ZuLong> answer =
            DecodeRecordsForFormat(encoder, length, text, size, buffer, list, recordCount)) {
        return *answer;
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
