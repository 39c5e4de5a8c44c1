/*
 * Turns text in a named charset into UTF-8. The name is reduced to a key and looked up in a
 * constant table; the code page of the entry found then picks the converter: the UTF-8 reader, the
 * ASCII loop here, or AppendPlatformUtf8 for the rest. AppendConvertedOrUtf8 sits on top and reads
 * the bytes as UTF-8 when the lookup fails. Output is appended, so what the string already held
 * stays.
 */
#include "platform/charset.h"

#include "util/ascii_case.h"
#include "util/utf8_text.h"

namespace zuattach::platform {
namespace {

// AppendAsUtf8 tells the two charsets it reads itself by these numbers, not by name, so a table
// row given either number never reaches the platform.
constexpr unsigned kUtf8CodePage = 65001;
constexpr unsigned kAsciiCodePage = 20127;

struct Charset {
    KnownCharset charset;
    // Its names without '-', '_', ':', '.' and blanks, in lower case, each followed by a space:
    // "iso-8859-1", "ISO_8859-1" and "iso8859-1" all read "iso88591".
    const char* keys;
};

// The charsets mail is written in, by their IANA names and the aliases that real mail uses.
// Where a name stands for a subset of a Windows code page (gb2312, euc-kr, shift_jis), the
// superset is read on both platforms, since mailers label the larger charset with the smaller
// name. Windows has no conversion for ISO-8859-10, -14 and -16 (28600, 28604, 28606).
constexpr Charset kCharsets[] = {
    {{"UTF-8", kUtf8CodePage}, "utf8 "},
    {{"ANSI_X3.4-1968", kAsciiCodePage}, "usascii ascii ansix341968 iso646us "},
    {{"ISO-8859-1", 28591}, "iso88591 latin1 l1 cp819 "},
    {{"ISO-8859-2", 28592}, "iso88592 latin2 l2 "},
    {{"ISO-8859-3", 28593}, "iso88593 latin3 "},
    {{"ISO-8859-4", 28594}, "iso88594 latin4 "},
    {{"ISO-8859-5", 28595}, "iso88595 cyrillic "},
    {{"ISO-8859-6", 28596}, "iso88596 iso88596i arabic "},
    {{"ISO-8859-7", 28597}, "iso88597 greek "},
    {{"ISO-8859-8", 28598}, "iso88598 iso88598i hebrew "},
    {{"ISO-8859-9", 28599}, "iso88599 latin5 "},
    {{"ISO-8859-10", 28600}, "iso885910 latin6 "},
    {{"ISO-8859-11", 874}, "iso885911 "},
    {{"ISO-8859-13", 28603}, "iso885913 latin7 "},
    {{"ISO-8859-14", 28604}, "iso885914 latin8 "},
    {{"ISO-8859-15", 28605}, "iso885915 latin9 "},
    {{"ISO-8859-16", 28606}, "iso885916 latin10 "},
    {{"CP1250", 1250}, "windows1250 cp1250 "},
    {{"CP1251", 1251}, "windows1251 cp1251 "},
    {{"CP1252", 1252}, "windows1252 cp1252 "},
    {{"CP1253", 1253}, "windows1253 cp1253 "},
    {{"CP1254", 1254}, "windows1254 cp1254 "},
    {{"CP1255", 1255}, "windows1255 cp1255 "},
    {{"CP1256", 1256}, "windows1256 cp1256 "},
    {{"CP1257", 1257}, "windows1257 cp1257 "},
    {{"CP1258", 1258}, "windows1258 cp1258 "},
    {{"CP874", 874}, "windows874 cp874 tis620 "},
    {{"CP437", 437}, "ibm437 cp437 "},
    {{"CP850", 850}, "ibm850 cp850 "},
    {{"CP866", 866}, "ibm866 cp866 "},
    {{"KOI8-R", 20866}, "koi8r "},
    {{"KOI8-U", 21866}, "koi8u "},
    {{"MACINTOSH", 10000}, "macintosh xmacroman "},
    {{"GBK", 936}, "gb2312 csgb2312 gb231280 euccn gbk xgbk cp936 windows936 "},
    {{"GB18030", 54936}, "gb18030 "},
    {{"CP950", 950}, "big5 csbig5 cnbig5 xxbig5 cp950 "},
    {{"BIG5-HKSCS", 950}, "big5hkscs "},
    {{"CP932", 932}, "shiftjis sjis xsjis csshiftjis mskanji windows31j cp932 "},
    {{"EUC-JP", 20932}, "eucjp xeucjp "},
    {{"ISO-2022-JP", 50220}, "iso2022jp csiso2022jp "},
    {{"CP949", 949}, "euckr cseuckr ksc56011987 ksc5601 cp949 windows949 uhc "},
    {{"ISO-2022-KR", 50225}, "iso2022kr "},
    {{"UTF-7", 65000}, "utf7 "},
};

// Longer than every key; a longer name is no alias.
constexpr std::size_t kKeyCapacity = 24;

// Dropped anywhere in a name, not only at its ends. A table key that contained one of these, or an
// upper-case letter, could never match.
bool IsIgnoredInName(char c) {
    return c == '-' || c == '_' || c == ':' || c == '.' || c == ' ' || c == '\t';
}

void AppendAscii(std::string_view bytes, std::string& utf8) {
    for (char c : bytes) {
        // Where char is signed, a byte such as 0xE9 is negative and would pass for ASCII without
        // the cast.
        if (static_cast<unsigned char>(c) < 0x80) {
            utf8 += c;
        } else {
            utf8 += util::kReplacementUtf8;
        }
    }
}

}  // namespace

// Builds the key in a fixed buffer and compares it with the keys of each row in turn. "ISO_8859-1"
// becomes "iso88591" and matches the third row, code page 28591. An empty name, or one made of
// ignored characters only, gives an empty key, which equals no table key, so the answer is null.
const KnownCharset* FindCharset(std::string_view name) {
    char key[kKeyCapacity];
    std::size_t length = 0;
    for (char c : name) {
        if (IsIgnoredInName(c)) {
            continue;
        }
        // Only kept characters count: 24 fill the buffer, and a 25th ends the search before it
        // could be written past the end.
        if (length == kKeyCapacity) {
            return nullptr;
        }
        key[length++] = util::LowerAscii(c);
    }
    const std::string_view wanted(key, length);
    // The first match wins, so a key repeated in a lower row would have no effect there.
    for (const Charset& charset : kCharsets) {
        for (std::string_view keys = charset.keys; !keys.empty();) {
            const std::size_t space = keys.find(' ');
            if (keys.substr(0, space) == wanted) {
                return &charset.charset;
            }
            // Steps over the key and its space. The last key needs its space as well: without it
            // `space` is npos, npos + 1 wraps to 0, nothing is removed and the loop never ends.
            keys.remove_prefix(space + 1);
        }
    }
    return nullptr;
}

CharsetConversion AppendAsUtf8(std::string_view charset, std::string_view bytes,
                               std::string& utf8) {
    const KnownCharset* known = FindCharset(charset);
    if (known == nullptr) {
        return CharsetConversion::kUnknownCharset;
    }
    // Tested after the name, so an unknown charset is reported even for empty text, and before the
    // platform call, whose failure would add a U+FFFD to text that has no bytes.
    if (bytes.empty()) {
        return CharsetConversion::kConverted;
    }
    if (known->codePage == kUtf8CodePage) {
        util::AppendValidUtf8(bytes, utf8);
    } else if (known->codePage == kAsciiCodePage) {
        AppendAscii(bytes, utf8);
    } else if (!AppendPlatformUtf8(*known, bytes, utf8)) {
        // The answer is still kConverted, which keeps AppendConvertedOrUtf8 from adding the same
        // bytes again as UTF-8.
        utf8 += util::kReplacementUtf8;
    }
    return CharsetConversion::kConverted;
}

void AppendConvertedOrUtf8(std::string_view charset, std::string_view bytes, std::string& utf8) {
    // The fallback can append to the same string because an unknown name has left it unchanged.
    if (AppendAsUtf8(charset, bytes, utf8) == CharsetConversion::kUnknownCharset) {
        util::AppendValidUtf8(bytes, utf8);
    }
}

}  // namespace zuattach::platform
