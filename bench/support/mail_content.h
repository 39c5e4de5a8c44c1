// Content for the benchmarks of transfer decoding and of the message scanner: random bytes
// (the same every run) and their base64 text as mailers write it.
#ifndef ZU_BENCH_SUPPORT_MAIL_CONTENT_H
#define ZU_BENCH_SUPPORT_MAIL_CONTENT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace zuattach::test {

// `size` bytes from a xorshift generator with a fixed seed.
inline std::string RandomBytes(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (char& c : bytes) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        c = static_cast<char>(state >> 56);
    }
    return bytes;
}

// `bytes` in base64, in lines of 76 characters ended by CR LF, the last one too.
inline std::string Base64Lines(const std::string& bytes) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve(bytes.size() / 57 * 78 + 80);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned a = static_cast<unsigned char>(bytes[i]);
        const unsigned b = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const unsigned c = i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0;
        text += kAlphabet[a >> 2];
        text += kAlphabet[((a & 3) << 4) | (b >> 4)];
        text += i + 1 < bytes.size() ? kAlphabet[((b & 15) << 2) | (c >> 6)] : '=';
        text += i + 2 < bytes.size() ? kAlphabet[c & 63] : '=';
        if (i % 57 == 54) {
            text += "\r\n";
        }
    }
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) {
        text += "\r\n";
    }
    return text;
}

}  // namespace zuattach::test

#endif  // ZU_BENCH_SUPPORT_MAIL_CONTENT_H
