// What the length-prefixed fuzz targets share.
#ifndef ZUATTACH_FUZZ_ENCODERS_FUZZ_ENCODER_IA_H
#define ZUATTACH_FUZZ_ENCODERS_FUZZ_ENCODER_IA_H

#include <zuattach/encoder_ia.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/list_support.h"

namespace zuattach::test {

// The input up to its first NUL, as an exact heap copy, so that AddressSanitizer sees a read
// past the NUL.
class ExactText {
  public:
    ExactText(const std::uint8_t* data, std::size_t size)
        : m_length(strnlen(reinterpret_cast<const char*>(data), size)),
          m_text(new char[m_length + 1]) {
        std::memcpy(m_text, data, m_length);
        m_text[m_length] = '\0';
    }
    ~ExactText() { delete[] m_text; }
    ExactText(const ExactText&) = delete;
    ExactText& operator=(const ExactText&) = delete;

    const char* get() const { return m_text; }
    std::size_t length() const { return m_length; }

  private:
    std::size_t m_length;
    char* m_text;
};

// Encodes `object`; false when the encoder refuses it.
template <typename Object>
bool Encode(EncoderIAWithoutLookup& encoder, Object& object, std::string& text) {
    ZuULong size = 0;
    char probe[1];
    if (encoder.Encode(&object, &size, probe) != TYPE_E_BUFFERTOOSMALL) {
        return false;
    }
    std::vector<char> buffer(size);
    if (encoder.Encode(&object, &size, buffer.data()) != S_OK) {
        __builtin_trap();
    }
    text = buffer.data();
    return true;
}

}  // namespace zuattach::test

#endif  // ZUATTACH_FUZZ_ENCODERS_FUZZ_ENCODER_IA_H
