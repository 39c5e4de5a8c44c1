/*
 * Hands each formatting call to a shared helper, passing this encoder first and the caller's
 * arguments unchanged, and returns the helper's result as is; FormatForTIF alone adds a trailing
 * null argument.
 */
#include <zuattach/encoder_ia.h>

#include "encoders/format_text.h"

ZuLong CZuEncoderIA::FormatForTIF(ZuULong length, const char* text, ZuULong* size, char* buffer) {
    return zuattach::detail::FormatForTIFFor(*this, length, text, size, buffer, nullptr);
}

ZuLong CZuEncoderIA::FormatFormattedText(ZuULong length, const char* text, ZuULong* size,
                                         char* buffer) {
    return zuattach::detail::FormatFormattedTextFor(*this, length, text, size, buffer);
}

ZuLong CZuEncoderIA::FormatForDisplay(ZuULong length, const char* text, ZuULong* size,
                                      char* buffer) {
    return zuattach::detail::FormatForDisplayFor(*this, length, text, size, buffer);
}
