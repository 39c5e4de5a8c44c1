// CreateListFromTagString on arbitrary text: it never reads past the NUL, leaves the text alone
// when it fails, and otherwise cuts out exactly one stretch of it.
#include <zuattach/tag_string.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// True if `after` is `before` with one contiguous stretch removed.
bool IsOneStretchRemoved(const std::string& before, const std::string& after) {
    if (after.size() > before.size()) {
        return false;
    }
    std::size_t prefix = 0;
    while (prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    const std::size_t suffix = after.size() - prefix;
    return before.compare(before.size() - suffix, suffix, after, prefix, suffix) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string original(reinterpret_cast<const char*>(data),
                               strnlen(reinterpret_cast<const char*>(data), size));
    // An exact heap copy, so that AddressSanitizer sees a read past the NUL.
    char* text = new char[original.size() + 1];
    std::memcpy(text, original.c_str(), original.size() + 1);

    CZuAttachmentInfoList list;
    const ZuLong result = CreateListFromTagString(text, &list);
    const std::string after(text);
    delete[] text;
    if (ZU_FAILED(result)
            ? after != original
            : after.size() >= original.size() || !IsOneStretchRemoved(original, after)) {
        __builtin_trap();
    }

    // What was read writes out again.
    char buffer[64] = "";
    ZuULong capacity = sizeof buffer;
    CreateTagStringFromList(&list, &capacity, buffer);
    return 0;
}
