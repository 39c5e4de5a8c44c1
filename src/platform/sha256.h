// SHA-256 (FIPS 180-4) through the platform's own cryptography: OpenSSL's libcrypto (EVP) on
// POSIX (sha256_posix.cpp), BCrypt on Windows (sha256_win32.cpp).
#ifndef ZUATTACH_PLATFORM_SHA256_H
#define ZUATTACH_PLATFORM_SHA256_H

#include <cstddef>
#include <string>

namespace zuattach::platform {

// An incremental hasher: Update with the content in pieces of any size, then Finish once.
// Each hasher is used by one thread; any number may exist at the same time.
class Sha256 {
  public:
    static constexpr std::size_t kDigestSize = 32;
    using Digest = unsigned char[kDigestSize];

    // Running out of memory for the hasher's own state throws std::bad_alloc.
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    // False when the platform could not start a hash (no provider, or its own memory ran out);
    // Update and Finish then fail too.
    bool Ready() const { return m_state != nullptr; }
    // Adds `size` bytes at `data` (null only when `size` is 0). False when the platform failed.
    bool Update(const void* data, std::size_t size);
    // Writes the digest of everything added. False when the platform failed or Finish was
    // already called; the hasher takes no more bytes after it.
    bool Finish(Digest& digest);

  private:
    struct State;  // the platform's hash object
    State* m_state;
    bool m_finished = false;
};

// The digest as 64 lower-case hex digits.
inline std::string Sha256Hex(const Sha256::Digest& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * Sha256::kDigestSize);
    for (unsigned char byte : digest) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

}  // namespace zuattach::platform

#endif  // ZUATTACH_PLATFORM_SHA256_H
