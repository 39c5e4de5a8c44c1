// POSIX side of SHA-256: OpenSSL's EVP interface.
#include <openssl/evp.h>

#include "platform/sha256.h"

namespace zuattach::platform {

struct Sha256::State {
    EVP_MD_CTX* context;
};

Sha256::Sha256() : m_state(new State{nullptr}) {
    m_state->context = EVP_MD_CTX_new();
    // Every failure ends with m_state null, which is what Ready reports and what Update and Finish
    // test first. EVP_MD_CTX_free accepts null, so one branch serves a failed allocation and a
    // failed start.
    if (m_state->context == nullptr ||
        EVP_DigestInit_ex(m_state->context, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(m_state->context);
        delete m_state;
        m_state = nullptr;
    }
}

Sha256::~Sha256() {
    if (m_state != nullptr) {
        EVP_MD_CTX_free(m_state->context);
        delete m_state;
    }
}

bool Sha256::Update(const void* data, std::size_t size) {
    if (m_state == nullptr || m_finished) {
        return false;
    }
    // An empty piece succeeds without reaching OpenSSL, so null data is not passed on.
    return size == 0 || EVP_DigestUpdate(m_state->context, data, size) == 1;
}

bool Sha256::Finish(Digest& digest) {
    if (m_state == nullptr || m_finished) {
        return false;
    }
    // Set before the call, so a failed final step closes the hasher too.
    m_finished = true;
    unsigned int length = 0;
    return EVP_DigestFinal_ex(m_state->context, digest, &length) == 1 && length == kDigestSize;
}

}  // namespace zuattach::platform
