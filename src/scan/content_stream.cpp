#include "scan/content_stream.h"

namespace zuattach::scan {

ContentStream::ContentStream(bool hash, ZuContentSink sink, void* context)
    : m_hash(hash ? new platform::Sha256 : nullptr), m_sink(sink), m_context(context) {
    if (m_hash && !m_hash->Ready()) {
        m_result = E_FAIL;
    }
}

bool ContentStream::Write(const char* data, std::size_t size) {
    if (ZU_FAILED(m_result)) {
        return false;
    }
    m_count += size;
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
    return done;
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
