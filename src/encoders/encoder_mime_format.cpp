#include <zuattach/encoder_mime.h>

// Interim bodies until the MIME text formatting lands.
ZuLong CZuEncoderMIME::FormatForTIF(ZuULong, const char*, ZuULong*, char*) { return E_NOTIMPL; }
ZuLong CZuEncoderMIME::TruncateAttachmentListText(ZuULong, ZuULong*, char*) { return E_NOTIMPL; }
void CZuEncoderMIME::GetChangeIndicatorString(std::string&) {}
