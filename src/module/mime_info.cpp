#include <zuattach/encoder_mime.h>

// Interim body until the MIME type lookup lands.
ZuLong CZuEncoderMIME::QueryMIMEInfo(ZuULong, const unsigned char*, unsigned char*, ZuULong,
                                     ZuULong*) {
    return E_NOTIMPL;
}
