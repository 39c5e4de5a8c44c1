#include <zuattach/attachment_encoder.h>

// An encoder carries nothing but its class: construction and copying make the object one of
// its class and nothing more.
CZuAttachmentEncoder::CZuAttachmentEncoder() = default;
CZuAttachmentEncoder::CZuAttachmentEncoder(const CZuAttachmentEncoder&) = default;
CZuAttachmentEncoder& CZuAttachmentEncoder::operator=(const CZuAttachmentEncoder&) = default;
