// Charset conversion into UTF-8 through the platform: real texts of several charsets, aliases,
// bytes that do not convert, and names the table does not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/charset.h"
#include "util/utf8_text.h"

namespace {

using zuattach::platform::AppendAsUtf8;
using zuattach::platform::AppendConvertedOrUtf8;
using zuattach::platform::CharsetConversion;
using zuattach::platform::FindCharset;
using zuattach::util::IsValidUtf8;

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

struct ConversionCase {
    const char* charset;
    std::string bytes;
    std::string utf8;
};

// Runs the cases through AppendAsUtf8. The charset's name is the trace, so a failure tells which
// row it belongs to.
void ExpectConverted(const std::vector<ConversionCase>& cases) {
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.charset);
        // The text already in the output must survive, as the function appends; a conversion that
        // assigned instead would lose the "<".
        std::string out = "<";
        EXPECT_EQ(AppendAsUtf8(c.charset, c.bytes, out), CharsetConversion::kConverted);
        EXPECT_EQ(out, "<" + c.utf8);
        EXPECT_EQ(IsValidUtf8(out), true);
    }
}

const std::string kPrivet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // Привет
const std::string kNihon = "\xE6\x97\xA5\xE6\x9C\xAC";                           // 日本
const std::string kZhongwen = "\xE4\xB8\xAD\xE6\x96\x87";                        // 中文

// The same byte means different things by charset: 0xA4 is the euro sign in iso-8859-15, a
// Cyrillic letter in koi8-u, and half of a Chinese character in big5. In the UTF-7 row "AOk" is
// base64 for the 16 bits 0x00E9, which is é.
TEST(Charset, ConvertsRealTexts) {
    ExpectConverted({
        {"utf-8", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"us-ascii", "plain", "plain"},
        {"iso-8859-1", "caf\xE9", "caf\xC3\xA9"},
        {"iso-8859-2", "\xB1\xE6", "\xC4\x85\xC4\x87"},
        {"iso-8859-5", "\xBF\xE0\xD8\xD2\xD5\xE2", kPrivet},
        {"iso-8859-7", "\xE1\xE2\xE3", "\xCE\xB1\xCE\xB2\xCE\xB3"},
        {"iso-8859-8", "\xF9", "\xD7\xA9"},
        {"iso-8859-9", "\xFE", "\xC5\x9F"},
        {"iso-8859-15", "\xA4", "\xE2\x82\xAC"},
        {"windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", kPrivet},
        {"windows-1252", "\x80 \x93q\x94", "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},
        {"windows-1256", "\xC7", "\xD8\xA7"},
        {"windows-874", "\xA1", "\xE0\xB8\x81"},
        {"koi8-r", "\xF0\xD2\xC9\xD7\xC5\xD4", kPrivet},
        {"koi8-u", "\xA4", "\xD1\x94"},
        {"ibm866", "\x8F", "\xD0\x9F"},
        {"macintosh", "\x8E", "\xC3\xA9"},
        {"shift_jis", "\x93\xFA\x96\x7B", kNihon},
        {"euc-jp", "\xC6\xFC\xCB\xDC", kNihon},
        {"gb2312", "\xD6\xD0\xCE\xC4", kZhongwen},
        {"gbk", "\xD6\xD0\xCE\xC4", kZhongwen},
        {"big5", "\xA4\xA4\xA4\xE5", kZhongwen},
        {"euc-kr", "\xC7\xD1\xB1\xDB", "\xED\x95\x9C\xEA\xB8\x80"},
        {"utf-7", "+AOk-", "\xC3\xA9"},
    });
}

// What Wine 8 cannot convert, although Windows can.
#ifndef _WIN32
TEST(Charset, ConvertsWhatWineLacks) {
    // ESC $ B switches to two-byte characters and ESC ( B back to ASCII. The four bytes between
    // are those of the euc-jp row above without their high bits: 0x46 for 0xC6, 0x7C for 0xFC. The
    // gb18030 row mixes a four-byte character, U+0080, with a two-byte one.
    ExpectConverted({
        {"iso-2022-jp", "\x1B$BF|K\\\x1B(B", kNihon},
        {"gb18030", "\x81\x30\x81\x30\xD6\xD0", "\xC2\x80\xE4\xB8\xAD"},
    });
}
#endif

// An alias must lead to the very same table entry as the name, so pointers are compared. Letter
// case and blanks at the ends do not count.
TEST(Charset, KnowsAliases) {
    const struct {
        const char* alias;
        const char* name;
    } cases[] = {
        {"UTF8", "utf-8"},
        {" Utf-8 ", "utf-8"},
        {"latin1", "iso-8859-1"},
        {"ISO_8859-1", "iso-8859-1"},
        {"iso8859-15", "iso-8859-15"},
        {"latin9", "iso-8859-15"},
        {"cp1252", "windows-1252"},
        {"x-sjis", "shift_jis"},
        {"windows-31j", "shift_jis"},
        {"ks_c_5601-1987", "euc-kr"},
        {"cp936", "gbk"},
        {"ascii", "us-ascii"},
        {"ANSI_X3.4-1968", "us-ascii"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        // Without this, two names that are both unknown would give two null pointers and pass as
        // equal.
        ASSERT_NE(FindCharset(c.name), nullptr);
        EXPECT_EQ(FindCharset(c.alias), FindCharset(c.name));
    }
}

// Only the bytes that fail are replaced, and what follows them is kept: after 0xC3 the "(" stays,
// and after the lone 0x81 the blank stays. A sequence cut short is one U+FFFD, not one for each
// byte, as with the three bytes F0 9F 98 at the end.
TEST(Charset, ReplacesWhatDoesNotConvert) {
    ExpectConverted({
        {"utf-8", "a\xC3(b\xF0\x9F\x98", "a" + R + "(b" + R},
        {"us-ascii", "caf\xE9!", "caf" + R + "!"},
        // A lead byte with no trail byte after it, and one cut short by the end.
        {"shift_jis", "\x81 x\x93", R + " x" + R},
        {"euc-kr", "\xC7\xD1\xFF", "\xED\x95\x9C" + R},
    });
}

#ifdef _WIN32
// Windows has no code page for these; the text becomes one U+FFFD.
TEST(Charset, KnownWithoutCodePageGivesOneReplacement) {
    // The result still counts as converted, so a caller does not take the name for unknown. Even
    // the ASCII letters "abc" are lost to the one U+FFFD.
    ExpectConverted({
        {"iso-8859-16", "\xAA\xAA", R},
        {"iso-8859-10", "abc", R},
    });
}
#else
// Where the charset is supported byte by byte, 0xAA in iso-8859-16 is U+0218, in UTF-8 C8 98.
// Windows-1252 has no character at 0x81, so that byte is replaced.
TEST(Charset, ConvertsLatinCharsetsWithoutCodePage) {
    ExpectConverted({
        {"iso-8859-16", "\xAA", "\xC8\x98"},
        {"cp1252", "\x81", R},
    });
}
#endif

// A name has to match as a whole. "utf-88" and the long name only begin like known ones, and
// "//TRANSLIT" is a suffix that iconv would accept. The output stays as it was, so the caller can
// read the bytes another way.
TEST(Charset, LeavesUnknownNamesToTheCaller) {
    for (const char* name : {"x-unknown", "", "utf-8//TRANSLIT", "utf-88", "klingon",
                             "iso-8859-1-and-some-more-to-be-long"}) {
        SCOPED_TRACE(name);
        std::string out = "kept";
        EXPECT_EQ(AppendAsUtf8(name, "caf\xE9", out), CharsetConversion::kUnknownCharset);
        EXPECT_EQ(out, "kept");
    }
}

// Mail text in a charset: converted where the table knows the name, else read as UTF-8 with
// each bad sequence one U+FFFD.
TEST(Charset, ReadsTextOfAnUnknownCharsetAsUtf8) {
    struct Case {
        const char* charset;
        std::string bytes;
        std::string utf8;
    };
    // The second and third rows hold the same bytes. us-ascii is known, so both high bytes are
    // replaced; x-unknown is not, so they are read as UTF-8 and give é.
    const Case cases[] = {
        {"iso-8859-1", "caf\xE9", "caf\xC3\xA9"},
        {"us-ascii", "caf\xC3\xA9", "caf" + R + R},
        {"x-unknown", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"x-unknown", "caf\xE9!", "caf" + R + "!"},
        {"", "\xE2\x82\xAC \xE2\x82", "\xE2\x82\xAC " + R},
    };
    for (const Case& c : cases) {
        // The bytes belong in the trace because two rows share the name x-unknown.
        SCOPED_TRACE(std::string(c.charset) + " " + c.bytes);
        std::string out = "<";
        AppendConvertedOrUtf8(c.charset, c.bytes, out);
        EXPECT_EQ(out, "<" + c.utf8);
    }
}

// No bytes is a success like any other: the charset is still recognised, and no U+FFFD is added
// for the missing text.
TEST(Charset, EmptyTextGivesNothing) {
    std::string out;
    EXPECT_EQ(AppendAsUtf8("iso-2022-jp", "", out), CharsetConversion::kConverted);
    EXPECT_EQ(out, "");
}

}  // namespace
