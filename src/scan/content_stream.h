// The decoded content of a part, in one pass: counted, hashed when asked, and handed to a
// caller's sink when one is given, in pieces of kContentPieceBytes (the last shorter).
#ifndef ZUATTACH_SCAN_CONTENT_STREAM_H
#define ZUATTACH_SCAN_CONTENT_STREAM_H

#include <zuattach/message_scanner.h>

#include <cstdint>
#include <memory>
#include <string>

#include "mime/transfer_encoding.h"
#include "platform/sha256.h"
#include "scan/message_walk.h"

namespace zuattach::scan {

// The pieces a sink is handed: whole buffers of this many bytes, but the last of each part.
inline constexpr std::size_t kContentPieceBytes = std::size_t{64} << 10;

// The buffer the content is gathered in, kept from one part to the next of a scan.
class ContentBuffer {
  public:
    char* Bytes() {
        if (!m_bytes) {
            m_bytes.reset(new char[kContentPieceBytes]);
        }
        return m_bytes.get();
    }

  private:
    std::unique_ptr<char[]> m_bytes;
};

class ContentStream : public mime::ByteSink {
  public:
    // `hash`: compute the SHA-256; `sink` may be null. `buffer` gathers the pieces and must
    // outlive the stream.
    ContentStream(bool hash, ZuContentSink sink, void* context, ContentBuffer& buffer);

    bool Write(const char* data, std::size_t size) override;

    // Decodes the body of `part` into this stream and hands over the last piece. False when
    // the sink or the hash failed; Result() then says how.
    bool Decode(const WalkPart& part);

    // S_OK, the sink's failure, or E_FAIL when the platform's SHA-256 failed.
    ZuLong Result() const { return m_result; }
    std::uint64_t Count() const { return m_count; }
    // What the decoded body held that its encoding does not allow.
    const mime::DecodingFlaws& Flaws() const { return m_flaws; }
    // The hash in hex; once, after the content.
    bool FinishHash(std::string& hex);

  private:
    // Hashes the piece and hands it to the sink.
    bool Hand(const char* data, std::size_t size);

    std::unique_ptr<platform::Sha256> m_hash;
    ZuContentSink m_sink;
    void* m_context;
    char* m_buffer;
    std::size_t m_used = 0;
    std::uint64_t m_count = 0;
    mime::DecodingFlaws m_flaws;
    ZuLong m_result = S_OK;
};

}  // namespace zuattach::scan

#endif  // ZUATTACH_SCAN_CONTENT_STREAM_H
