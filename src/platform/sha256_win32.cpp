// Windows side of SHA-256: the CNG primitives of bcrypt.dll.
#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <memory>

#include "platform/sha256.h"

namespace zuattach::platform {

struct Sha256::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    // The hash object's memory, which CNG leaves to the caller.
    unsigned char* object = nullptr;

    // The order matters: the hash lives in the memory at object, so it is destroyed before that
    // memory is freed, and the provider is closed last. The null tests let a State that was only
    // partly set up be deleted.
    ~State() {
        if (hash != nullptr) {
            BCryptDestroyHash(hash);
        }
        delete[] object;
        if (algorithm != nullptr) {
            BCryptCloseAlgorithmProvider(algorithm, 0);
        }
    }
};

Sha256::Sha256() : m_state(nullptr) {
    // The local pointer owns the state until every step has succeeded. An early failure, or
    // std::bad_alloc from the buffer below, runs ~State, and after a plain failure m_state stays
    // null, so Ready is false.
    std::unique_ptr<State> state(new State);
    DWORD objectLength = 0;
    ULONG written = 0;
    bool ok = BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&state->algorithm, BCRYPT_SHA256_ALGORITHM,
                                                         nullptr, 0)) &&
              BCRYPT_SUCCESS(BCryptGetProperty(state->algorithm, BCRYPT_OBJECT_LENGTH,
                                               reinterpret_cast<PUCHAR>(&objectLength),
                                               sizeof objectLength, &written, 0));
    if (ok) {
        // The provider says how much memory its hash object needs; the buffer has to outlive the
        // hash, so the state keeps it.
        state->object = new unsigned char[objectLength == 0 ? 1 : objectLength];
        ok = BCRYPT_SUCCESS(BCryptCreateHash(state->algorithm, &state->hash, state->object,
                                             objectLength, nullptr, 0, 0));
    }
    if (ok) {
        m_state = state.release();
    }
}

Sha256::~Sha256() {
    delete m_state;
}

bool Sha256::Update(const void* data, std::size_t size) {
    if (m_state == nullptr || m_finished) {
        return false;
    }
    // BCryptHashData counts in ULONG; larger pieces go in several calls.
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // For example, 0x90000000 bytes go as two pieces of 0x40000000 and one of 0x10000000. A size
    // of 0 makes no call, so null data is fine then.
    while (size > 0) {
        const ULONG piece = static_cast<ULONG>(std::min<std::size_t>(size, 0x40000000));
        if (!BCRYPT_SUCCESS(BCryptHashData(m_state->hash, const_cast<PUCHAR>(bytes), piece, 0))) {
            return false;
        }
        bytes += piece;
        size -= piece;
    }
    return true;
}

bool Sha256::Finish(Digest& digest) {
    if (m_state == nullptr || m_finished) {
        return false;
    }
    // Marked before the call, so a second Finish or a later Update is refused even if this one
    // fails.
    m_finished = true;
    return BCRYPT_SUCCESS(BCryptFinishHash(m_state->hash, digest, kDigestSize, 0));
}

}  // namespace zuattach::platform
