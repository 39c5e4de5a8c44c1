// The Format operations of the length-prefixed encoder on arbitrary encoded lists and
// capacities: the first byte chooses the capacity, the rest is the encoded list. Whatever they
// write stays within the capacity and is NUL-terminated.
#include "fuzz_encoder_ia.h"

namespace {

using Operation = ZuLong (CZuEncoderIA::*)(ZuULong, const char*, ZuULong*, char*);

void Check(Operation operation, const zuattach::test::ExactText& text, ZuULong capacity) {
    zuattach::test::EncoderIAWithoutLookup encoder;
    // Exactly the capacity, so that AddressSanitizer sees a write beyond it.
    std::vector<char> buffer(capacity, 'x');
    ZuULong size = capacity;
    const ZuLong result =
        (encoder.*operation)(static_cast<ZuULong>(text.length()), text.get(), &size, buffer.data());
    if (result >= 0 && capacity > 0 && std::memchr(buffer.data(), '\0', buffer.size()) == nullptr) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const ZuULong capacity = data[0];
    const zuattach::test::ExactText text(data + 1, size - 1);
    for (const Operation operation : {&CZuEncoderIA::FormatForTIF, &CZuEncoderIA::FormatForDisplay,
                                      &CZuEncoderIA::FormatFormattedText}) {
        Check(operation, text, capacity);
    }
    return 0;
}
