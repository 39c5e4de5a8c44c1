// A length-prefixed encoder that looks no MIME type up. CZuEncoderIA leaves QueryMIMEInfo
// pure, so whoever needs only its texts takes this one: the tool, the tests, the benchmarks and
// the fuzzers. Header-only, since the tool includes it too.
#ifndef ZUATTACH_ENCODERS_ENCODER_IA_WITHOUT_LOOKUP_H
#define ZUATTACH_ENCODERS_ENCODER_IA_WITHOUT_LOOKUP_H

#include <zuattach/encoder_ia.h>

namespace zuattach::detail {

// The base of the tests' encoders that replace more operations besides. Not an encoder of its
// own: its destructor is protected, as CZuEncoderIA's is.
class EncoderIAWithoutLookupBase : public CZuEncoderIA {
  public:
    ZuLong QueryMIMEInfo(ZuULong, const unsigned char*, unsigned char*, ZuULong,
                         ZuULong*) override {
        return E_NOTIMPL;
    }

  protected:
    ~EncoderIAWithoutLookupBase() = default;
};

// Final, as the encoders have no virtual destructor: nothing is derived from it that could be
// deleted as this class.
class EncoderIAWithoutLookup final : public EncoderIAWithoutLookupBase {};

}  // namespace zuattach::detail

#endif  // ZUATTACH_ENCODERS_ENCODER_IA_WITHOUT_LOOKUP_H
