#include <zuattach/encoder_ia.h>

#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "encoders/exchange_sort.h"
#include "encoders/format_text.h"

ZuLong CZuEncoderIA::FormatForTIF(ZuULong length, const char* text, ZuULong* size, char* buffer) {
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

    // The descriptions point into the decoded list, which outlives the array.
    std::unique_ptr<std::string_view[]> descriptions(new (std::nothrow)
                                                         std::string_view[recordCount]);
    if (!descriptions) {
        return E_OUTOFMEMORY;
    }
    // The text's length + 1: a comma or the final NUL after each description.
    std::size_t count = 0;
    std::size_t stored = 0;
    list.ResetAttachmentIterator();
    CZuAttachmentInfo* record = nullptr;
    while (stored < recordCount && list.GetNextAttachment(&record) == S_OK) {
        const char* description = nullptr;
        const ZuLong found = record->GetTag(CZuAttachmentInfo::ZUAI_DISPLAY_NAME, &description);
        if (ZU_FAILED(found)) {
            return found;
        }
        descriptions[stored] = description;
        count += descriptions[stored].size() + 1;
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
        [&](std::size_t i, std::size_t j) { std::swap(descriptions[i], descriptions[j]); });

    char* out = buffer;
    for (std::size_t i = 0; i < stored; ++i) {
        if (i > 0) {
            *out++ = ',';
        }
        std::memcpy(out, descriptions[i].data(), descriptions[i].size());
        out += descriptions[i].size();
    }
    *out = '\0';
    return S_OK;
}

ZuLong CZuEncoderIA::FormatFormattedText(ZuULong length, const char* text, ZuULong* size,
                                         char* buffer) {
    return zuattach::detail::FormatFormattedTextFor(*this, length, text, size, buffer);
}

ZuLong CZuEncoderIA::FormatForDisplay(ZuULong length, const char* text, ZuULong* size,
                                      char* buffer) {
    return zuattach::detail::FormatForDisplayFor(*this, length, text, size, buffer);
}
