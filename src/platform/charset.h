// Text in a named charset (MIME charset names, RFC 2045 and 2047) converted into UTF-8. UTF-8
// and US-ASCII are read here; the other charsets of the table (charset.cpp) go through the
// platform: iconv on POSIX (charset_posix.cpp), MultiByteToWideChar on Windows
// (charset_win32.cpp). Every function may be called from any number of threads at once.
#ifndef ZUATTACH_PLATFORM_CHARSET_H
#define ZUATTACH_PLATFORM_CHARSET_H

#include <string>
#include <string_view>

namespace zuattach::platform {

// A charset the table knows: its name for iconv and its Windows code page.
struct KnownCharset {
    const char* iconvName;
    unsigned codePage;
};

// The charset that `name` means, aliases included (utf8, latin1, cp1252, sjis, ks_c_5601-1987,
// ...), compared without regard to ASCII case and white space at the ends; null when the table
// does not know it.
const KnownCharset* FindCharset(std::string_view name);

enum class CharsetConversion { kConverted, kUnknownCharset };

// Appends `bytes`, text in the charset named `charset`, to `utf8` as valid UTF-8 and answers
// kConverted. Bytes that do not convert become U+FFFD: for UTF-8 one per maximal invalid
// subpart (util/utf8_text.h); for US-ASCII one per byte above 0x7F; for the others one per
// byte where no character starts, and one for a character cut short by the end of the text. A
// charset that the table knows but the platform cannot convert gives one U+FFFD in place of the
// whole text. A name the table does not know appends nothing and answers kUnknownCharset, so
// that the caller reads the bytes as it sees fit.
CharsetConversion AppendAsUtf8(std::string_view charset, std::string_view bytes, std::string& utf8);

// How mail text in a named charset is read: as AppendAsUtf8 converts it, and as UTF-8
// (util::AppendValidUtf8) when the table does not know the name or none is given.
void AppendConvertedOrUtf8(std::string_view charset, std::string_view bytes, std::string& utf8);

// The platform's half of AppendAsUtf8, for a known charset other than UTF-8 and US-ASCII: false,
// with nothing appended, when the platform cannot convert from it.
bool AppendPlatformUtf8(const KnownCharset& charset, std::string_view bytes, std::string& utf8);

}  // namespace zuattach::platform

#endif  // ZUATTACH_PLATFORM_CHARSET_H
