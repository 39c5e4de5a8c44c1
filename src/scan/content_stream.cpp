/*
 * Decode() drives a transfer decoder that calls back into Write(), which regroups the decoded runs
 * into pieces of fixed size; Hand() passes each piece to the hash, then to the sink. A failure
 * stays in m_result and makes later Write() and Decode() calls return false at once. FinishHash()
 * must follow Decode(), which hands over the last, shorter piece.
 */
#include "scan/content_stream.h"

#include <algorithm>
#include <cstring>

namespace zuattach::scan {

ContentStream::ContentStream(bool hash, ZuContentSink sink, void* context, ContentBuffer& buffer)
    : m_hash(hash ? new platform::Sha256 : nullptr),
      m_sink(sink),
      m_context(context),
      m_buffer(buffer.Bytes()) {
    // A constructor returns no status, so the failure is kept for the first Write() or Decode() to
    // meet.
    if (m_hash && !m_hash->Ready()) {
        m_result = E_FAIL;
    }
}

bool ContentStream::Hand(const char* data, std::size_t size) {
    if (m_hash && !m_hash->Update(data, size)) {
        m_result = E_FAIL;
        return false;
    }
    if (m_sink != nullptr) {
        const ZuLong result = m_sink(m_context, data, size);
        if (ZU_FAILED(result)) {
            m_result = result;
            return false;
        }
    }
    return true;
}

bool ContentStream::Write(const char* data, std::size_t size) {
    if (ZU_FAILED(m_result)) {
        return false;
    }
    m_count += size;
    // With 10 bytes gathered, a run of 140000 gives 65526 to fill the buffer, 65536 straight from
    // the run, and leaves 8938 gathered.
    while (size > 0) {
        // Whole pieces of a long run go straight from where they stand.
        if (m_used == 0 && size >= kContentPieceBytes) {
            if (!Hand(data, kContentPieceBytes)) {
                return false;
            }
            data += kContentPieceBytes;
            size -= kContentPieceBytes;
            continue;
        }
        const std::size_t take = std::min(size, kContentPieceBytes - m_used);
        std::memcpy(m_buffer + m_used, data, take);
        m_used += take;
        data += take;
        size -= take;
        if (m_used == kContentPieceBytes) {
            m_used = 0;
            if (!Hand(m_buffer, kContentPieceBytes)) {
                return false;
            }
        }
    }
    return true;
}

bool ContentStream::Decode(const WalkPart& part) {
    if (ZU_FAILED(m_result)) {
        return false;
    }
    mime::TransferDecoder decoder(part.encoding);
    const bool done =
        decoder.Feed(part.bodyBegin, static_cast<std::size_t>(part.bodyEnd - part.bodyBegin),
                     *this) &&
        decoder.Finish(*this);
    m_flaws = decoder.Flaws();
    if (!done) {
        return false;
    }
    const std::size_t last = m_used;
    m_used = 0;
    // Nothing is left after an empty body or one ending on a piece boundary, so the sink gets no
    // empty piece.
    return last == 0 || Hand(m_buffer, last);
}

bool ContentStream::FinishHash(std::string& hex) {
    platform::Sha256::Digest digest;
    if (!m_hash || !m_hash->Finish(digest)) {
        m_result = E_FAIL;
        return false;
    }
    hex = platform::Sha256Hex(digest);
    return true;
}

}  // namespace zuattach::scan
