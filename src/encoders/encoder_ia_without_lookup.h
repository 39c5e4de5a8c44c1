// A length-prefixed encoder that looks no MIME type up. CZuEncoderIA leaves QueryMIMEInfo
// pure, so whoever needs only its texts derives this one class: the tool, the tests, the
// benchmarks and the fuzzers. Header-only, since the tool includes it too.
#ifndef ZUATTACH_ENCODERS_ENCODER_IA_WITHOUT_LOOKUP_H
#define ZUATTACH_ENCODERS_ENCODER_IA_WITHOUT_LOOKUP_H

#include <zuattach/encoder_ia.h>

namespace zuattach::detail {

class EncoderIAWithoutLookup : public CZuEncoderIA {
  public:
    ZuLong QueryMIMEInfo(ZuULong, const unsigned char*, unsigned char*, ZuULong,
                         ZuULong*) override {
        return E_NOTIMPL;
    }
};

}  // namespace zuattach::detail

#endif  // ZUATTACH_ENCODERS_ENCODER_IA_WITHOUT_LOOKUP_H
