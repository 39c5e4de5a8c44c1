// MIME TruncateAttachmentListText over arbitrary text. The first two bytes give the limit, the
// third, from 128 up, how much more than the text's real length the caller claims as its size
// (below 128 the size is true); the rest, up
// to a NUL, is the text, in a buffer of exactly its size, so that any write past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <zuattach/encoder_mime.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const ZuULong limit = static_cast<ZuULong>(data[0] | (data[1] << 8));
    const ZuULong claimedExtra = data[2] < 128 ? 0 : data[2] - 127u;
    const std::string text(reinterpret_cast<const char*>(data + 3),
                           strnlen(reinterpret_cast<const char*>(data + 3), size - 3));

    std::unique_ptr<char[]> buffer(new char[text.size() + 1]);
    std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
    const ZuULong claimed = static_cast<ZuULong>(text.size()) + claimedExtra;
    ZuULong length = claimed;

    CZuEncoderMIME encoder;
    const ZuLong result = encoder.TruncateAttachmentListText(limit, &length, buffer.get());
    if (result == E_FAIL) {
        // Only a size that claims more than the text can make the result too long to store;
        // the failure leaves the old text.
        if (claimedExtra == 0 || length != claimed || text != buffer.get()) {
            std::abort();
        }
        return 0;
    }
    if (result != S_OK) {
        std::abort();
    }
    if (claimed <= limit) {
        if (length != claimed || text != buffer.get()) {
            std::abort();  // a text that fits stays as it is
        }
    } else if (length != std::strlen(buffer.get()) || length > limit) {
        std::abort();
    }
    return 0;
}
