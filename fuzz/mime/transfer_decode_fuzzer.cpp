// The transfer decoders on any body: the first byte picks the encoding, the next two seed the
// places where the body is cut into pieces. The bytes that come out of the pieces must be
// those of the whole body, and their number what DecodedLength counts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mime/transfer_encoding.h"

namespace {

using zuattach::mime::ByteSink;
using zuattach::mime::TransferDecoder;
using zuattach::mime::TransferEncoding;

class StringSink : public ByteSink {
  public:
    bool Write(const char* data, std::size_t size) override {
        if (size == 0) {
            std::abort();
        }
        text.append(data, size);
        return true;
    }
    std::string text;
};

std::string DecodeWhole(TransferEncoding encoding, const char* body, std::size_t size) {
    StringSink sink;
    TransferDecoder decoder(encoding);
    if (!decoder.Feed(body, size, sink) || !decoder.Finish(sink)) {
        std::abort();
    }
    return sink.text;
}

std::string DecodeInPieces(TransferEncoding encoding, const char* body, std::size_t size,
                           std::uint32_t seed) {
    StringSink sink;
    TransferDecoder decoder(encoding);
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t done = 0; done < size;) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Mostly small pieces, now and then an empty or a long one.
        const std::size_t piece = state % 16 == 0 ? (state >> 4) % 4096 : (state >> 4) % 8;
        const std::size_t length = piece < size - done ? piece : size - done;
        if (!decoder.Feed(body + done, length, sink)) {
            std::abort();
        }
        done += length;
    }
    if (!decoder.Finish(sink)) {
        std::abort();
    }
    return sink.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    static const TransferEncoding kEncodings[] = {
        TransferEncoding::kBase64,   TransferEncoding::kQuotedPrintable,
        TransferEncoding::kUuencode, TransferEncoding::kSevenBit,
        TransferEncoding::kBinary,   TransferEncoding::kOther};
    const TransferEncoding encoding = kEncodings[data[0] % 6];
    const std::uint32_t seed = static_cast<std::uint32_t>(data[1]) << 8 | data[2];
    const char* body = reinterpret_cast<const char*>(data + 3);
    const std::size_t length = size - 3;

    const std::string whole = DecodeWhole(encoding, body, length);
    if (DecodeInPieces(encoding, body, length, seed) != whole ||
        zuattach::mime::DecodedLength(encoding, body, length) != whole.size()) {
        std::abort();
    }
    return 0;
}
