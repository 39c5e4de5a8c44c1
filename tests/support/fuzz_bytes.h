// The input of a fuzz target, read byte by byte; past its end every byte reads as 0.
#ifndef ZUATTACH_TESTS_SUPPORT_FUZZ_BYTES_H
#define ZUATTACH_TESTS_SUPPORT_FUZZ_BYTES_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace zuattach::test {

class FuzzBytes {
  public:
    FuzzBytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool Done() const { return m_at >= m_size; }
    std::uint8_t Byte() { return Done() ? 0 : m_data[m_at++]; }
    // The next `length` bytes as a text, fewer where the input ends.
    std::string Raw(std::size_t length) {
        std::string text;
        for (; length > 0 && !Done(); --length) {
            text += static_cast<char>(Byte());
        }
        return text;
    }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

}  // namespace zuattach::test

#endif  // ZUATTACH_TESTS_SUPPORT_FUZZ_BYTES_H
