// Lengths added up into the sizes the interface reports, which are 32 bits wide on every
// platform: a sum past them would wrap, so it fails instead, as running out of memory does.
#ifndef ZUATTACH_ATTACH_CHECKED_SIZE_H
#define ZUATTACH_ATTACH_CHECKED_SIZE_H

#include <cstddef>

namespace zuattach::detail {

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

}  // namespace zuattach::detail

#endif  // ZUATTACH_ATTACH_CHECKED_SIZE_H
