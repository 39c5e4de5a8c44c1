#include <zuattach/attachment_encoder.h>

// The abstract encoder keeps no state, so its constructors and assignment have nothing to do.
// They are defined here, not in the header, so that the library exports them with the class.
CZuAttachmentEncoder::CZuAttachmentEncoder() = default;
CZuAttachmentEncoder::CZuAttachmentEncoder(const CZuAttachmentEncoder&) = default;
CZuAttachmentEncoder& CZuAttachmentEncoder::operator=(const CZuAttachmentEncoder&) = default;
