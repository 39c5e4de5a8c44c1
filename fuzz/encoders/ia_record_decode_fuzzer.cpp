// The record Decode of the length-prefixed encoder on arbitrary text: it never reads past the
// NUL, reports no more than the text holds, and what it read encodes and decodes back alike.
#include "fuzz_encoder_ia.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zuattach::test::ExactText text(data, size);
    zuattach::test::EncoderIAWithoutLookup encoder;
    CZuAttachmentInfo record;
    ZuULong read = 1;
    if (encoder.Decode(&read, text.get(), &record) != S_OK) {
        return 0;
    }
    if (read > text.length()) {
        __builtin_trap();
    }

    std::string encoded;
    if (!zuattach::test::Encode(encoder, record, encoded)) {
        return 0;
    }
    CZuAttachmentInfo again;
    ZuULong readAgain = 1;
    if (encoder.Decode(&readAgain, encoded.c_str(), &again) != S_OK ||
        readAgain != encoded.size() ||
        zuattach::test::TagsOf(again) != zuattach::test::TagsOf(record)) {
        __builtin_trap();
    }
    return 0;
}
