/*
 * Repeats a buffer-filling operation with larger buffers until it stops asking for more.
 */
#include "buffer_call.h"

#include <algorithm>
#include <vector>

namespace zuattach::cli {

ZuLong CallWithBuffer(ZuULong initialCapacity, ZuLong grow,
                      const std::function<ZuLong(ZuULong* size, char* buffer)>& op,
                      std::string& text) {
    constexpr ZuULong kLargest = 0xFFFFFFFFu;
    // Doubling 0 would never grow.
    ZuULong capacity = initialCapacity == 0 ? 1 : initialCapacity;
    for (;;) {
        std::vector<char> buffer(capacity, '\0');
        ZuULong size = capacity;
        const ZuLong result = op(&size, buffer.data());
        if (result != grow) {
            // Without a NUL, the whole buffer is the text.
            text.assign(buffer.begin(), std::find(buffer.begin(), buffer.end(), '\0'));
            return result;
        }
        if (size > capacity) {
            capacity = size;
        } else if (capacity <= kLargest / 2) {
            // From 0x80000000 on, doubling would overflow 32 bits.
            capacity *= 2;
        } else {
            return E_OUTOFMEMORY;
        }
    }
}

}  // namespace zuattach::cli
