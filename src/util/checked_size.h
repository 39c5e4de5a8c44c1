// Lengths added up into the sizes the interface reports, which are 32 bits wide on every
// platform: a sum past them would wrap, so it fails instead, as running out of memory does.
#ifndef ZUATTACH_UTIL_CHECKED_SIZE_H
#define ZUATTACH_UTIL_CHECKED_SIZE_H

#include <cstddef>

#include <zuattach/zu_result.h>
#include <zuattach/zu_types.h>

namespace zuattach::util {

// The largest size a ZuULong reports.
constexpr std::size_t kLargestSize = 0xFFFFFFFFu;

// Adds `length` to `total` (at most kLargestSize) unless the sum would pass kLargestSize;
// then returns false and leaves `total` as it was.
constexpr bool AddToSize(std::size_t& total, std::size_t length) {
    if (length > kLargestSize - total) {
        return false;
    }
    total += length;
    return true;
}

// The size rule of the operations that report a text's length + 2 and write it when the
// capacity, `*size` on entry, exceeds its length: sets `*size` and returns S_OK when the text
// fits, TYPE_E_BUFFERTOOSMALL when it does not, and E_OUTOFMEMORY, `*size` as it was, when
// the size would pass a ZuULong.
inline ZuLong ReportLengthPlusTwo(std::size_t length, ZuULong* size) {
    std::size_t reported = 0;
    if (!AddToSize(reported, length) || !AddToSize(reported, 2)) {
        return E_OUTOFMEMORY;
    }
    const ZuULong capacity = *size;
    *size = static_cast<ZuULong>(reported);
    return length < capacity ? S_OK : TYPE_E_BUFFERTOOSMALL;
}

}  // namespace zuattach::util

#endif  // ZUATTACH_UTIL_CHECKED_SIZE_H
