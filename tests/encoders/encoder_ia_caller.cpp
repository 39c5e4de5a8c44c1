// A caller's class derived from CZuEncoderIA, declared final as the README shows it. Built with
// -Wnon-virtual-dtor -Werror and the public headers as plain -I (not as system headers, whose
// warnings the compiler keeps quiet): it builds only while every header and the class stay free
// of that warning, and it runs the class through the base it is handed out as.
#include <zuattach/zuattach.h>

#include <cstdio>
#include <cstring>

class LengthPrefixed final : public CZuEncoderIA {
  public:
    ZuLong QueryMIMEInfo(ZuULong, const unsigned char*, unsigned char*, ZuULong,
                         ZuULong*) override {
        return E_NOTIMPL;
    }
};

int main() {
    CZuAttachmentInfo record;
    record.SetAttachmentID("c1");
    record.SetDisplayName("a.txt");
    LengthPrefixed ia;
    CZuAttachmentEncoder& encoder = ia;
    char buffer[100];
    ZuULong size = sizeof buffer;
    const char* expected = "001002019Content-Description005a.txt010Content-ID002c1";
    const ZuLong result = encoder.Encode(&record, &size, buffer);
    if (result != S_OK || std::strcmp(buffer, expected) != 0) {
        std::fprintf(stderr, "Encode: 0x%08X '%s', expected '%s'\n", static_cast<unsigned>(result),
                     result == S_OK ? buffer : "", expected);
        return 1;
    }
    unsigned char value[10];
    ZuULong needed = 0;
    if (encoder.QueryMIMEInfo(1, reinterpret_cast<const unsigned char*>("text/plain"), value,
                              sizeof value, &needed) != E_NOTIMPL) {
        std::fprintf(stderr, "QueryMIMEInfo did not reach the class's own\n");
        return 1;
    }
    return 0;
}
