// MimeToTags and TagsToMime on any text, into heap buffers of exactly the capacity they are
// given, so that AddressSanitizer reports any byte written beyond it. The first input byte
// picks the capacity.
#include <zuattach/conversion.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const ZuULong capacity = static_cast<ZuULong>(data[0]) * 4;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::unique_ptr<char[]> tags(new char[capacity]);
    ZuULong tagsSize = capacity;
    ZuLong result = MimeToTags(&text[0], &tagsSize, tags.get());
    if (result == S_OK) {
        Check(std::strlen(tags.get()) + 2 == tagsSize && tagsSize <= capacity + 1);
    } else if (result == TYPE_E_BUFFERTOOSMALL) {
        Check(tagsSize > capacity);
    } else {
        Check(tagsSize == capacity);
    }

    std::unique_ptr<char[]> mime(new char[capacity]);
    TagsToMime(mime.get(), capacity, &text[0]);
    return 0;
}
