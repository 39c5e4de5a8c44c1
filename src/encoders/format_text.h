// The parts of the Format operations that both encoders share. Each decodes the encoded input
// through the encoder's own list Decode (slot 3, a virtual call), so each encoder formats texts
// of its own format and a class derived from it changes what its Format operations read.
#ifndef ZUATTACH_ENCODERS_FORMAT_TEXT_H
#define ZUATTACH_ENCODERS_FORMAT_TEXT_H

#include <functional>
#include <string>

#include <zuattach/attachment_encoder.h>
#include <zuattach/attachment_info_list.h>
#include <zuattach/zu_types.h>

namespace zuattach::detail {

// What the MIME encoder's FormatForTIF adds to the descriptions; the length-prefixed encoder's
// adds nothing.
struct TifAdditions {
    // A description whose record has this tag is followed by ",hash=" and the tag's value.
    const char* hashTag;
    // The first record with this tag has `changeIndicator` make the text appended after the
    // last entry.
    const char* changedTag;
    std::function<void(std::string&)> changeIndicator;
};

// FormatForTIF (slot 6) of both encoders: the descriptions in the order of the exchange steps,
// joined by commas, with the additions when `additions` is not null.
ZuLong FormatForTIFFor(CZuAttachmentEncoder& encoder, ZuULong length, const char* text,
                       ZuULong* size, char* buffer, const TifAdditions* additions);

// FormatFormattedText (slot 7) of both encoders: the list-level "X-ZU-Content-Hash" value.
ZuLong FormatFormattedTextFor(CZuAttachmentEncoder& encoder, ZuULong length, const char* text,
                              ZuULong* size, char* buffer);

// FormatForDisplay (slot 8) of both encoders: the descriptions in list order, joined by
// commas, cut to the caller's buffer.
ZuLong FormatForDisplayFor(CZuAttachmentEncoder& encoder, ZuULong length, const char* text,
                           ZuULong* size, char* buffer);

}  // namespace zuattach::detail

#endif  // ZUATTACH_ENCODERS_FORMAT_TEXT_H
