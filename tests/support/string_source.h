// A ByteSource of the tool over a string, handing out at most a given number of bytes a read,
// and optionally failing after some bytes, for tests and fuzzers of the readers built on it.
#ifndef ZU_TESTS_SUPPORT_STRING_SOURCE_H
#define ZU_TESTS_SUPPORT_STRING_SOURCE_H

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "mailbox/byte_source.h"

namespace zuattach::test {

class StringSource : public cli::ByteSource {
  public:
    // Reads fail once `failAfter` bytes have been handed out.
    StringSource(std::string_view text, std::size_t piece,
                 std::size_t failAfter = std::string_view::npos)
        : m_text(text), m_piece(piece), m_failAfter(failAfter) {}

    bool Read(char* buffer, std::size_t capacity, std::size_t& got, std::string& reason) override {
        if (m_at >= m_failAfter) {
            reason = "Input/output error";
            return false;
        }
        got = std::min({capacity, m_piece, m_text.size() - m_at, m_failAfter - m_at});
        std::memcpy(buffer, m_text.data() + m_at, got);
        m_at += got;
        return true;
    }

  private:
    std::string_view m_text;
    std::size_t m_piece;
    std::size_t m_failAfter;
    std::size_t m_at = 0;
};

}  // namespace zuattach::test

#endif  // ZU_TESTS_SUPPORT_STRING_SOURCE_H
