// Encoded words (RFC 2047) in unstructured header text, such as a Subject or a file name that a
// mailer wrote with them, decoded to UTF-8.
#ifndef ZUATTACH_MIME_ENCODED_WORDS_H
#define ZUATTACH_MIME_ENCODED_WORDS_H

#include <string>
#include <string_view>

namespace zuattach::mime {

// The text with its encoded words decoded, as valid UTF-8.
//
// An encoded word is "=?" charset ["*" language] "?" B|Q "?" text "?=": the charset and the
// language are RFC 2047 tokens, and the text holds no '?' and no line break. Blanks in the text
// are read as they stand (mailers write them, and Python's email reads them so). A word may
// stand anywhere, also inside other text (real mail does not always set it apart with white
// space). B text is read by the base64 rule of mime/transfer_encoding.h; in Q text
// "_" is a space, "=" and two hex digits a byte, and any other "=" stays as it stands.
// Anything that is not a word of this form is text and stays as it is.
//
// White space between two adjacent encoded words goes. The bytes of adjacent words in one
// charset (names that FindCharset takes as the same, or equal without regard to case) are
// joined before they are converted, so that a character split across two words comes out
// whole. Text outside words is read as UTF-8 (RFC 6532), each maximal subpart that is not
// valid UTF-8 as Windows-1252, the 8-bit text of mailers that name no charset; the bytes of
// words in a charset the platform does not know are read as UTF-8 with one U+FFFD per maximal
// invalid subpart.
std::string DecodeEncodedWords(std::string_view text);

}  // namespace zuattach::mime

#endif  // ZUATTACH_MIME_ENCODED_WORDS_H
