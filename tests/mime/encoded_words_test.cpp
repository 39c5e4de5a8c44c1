// Encoded words in header text: B and Q, charsets, joining of adjacent words, broken syntax.
#include <gtest/gtest.h>

#include <string>

#include "mime/encoded_words.h"

namespace {

using zuattach::mime::DecodeEncodedWords;

// Stands in the expected texts once for each byte that cannot be converted: "caf\xE9" read as
// UTF-8 must give "caf" and one R.
const std::string R = "\xEF\xBF\xBD";     // U+FFFD
const std::string kCafe = "caf\xC3\xA9";  // café
const std::string kEAcute = "\xC3\xA9";   // é

struct WordCase {
    const char* what;
    std::string text;
    std::string decoded;
};

TEST(EncodedWords, Decode) {
    const WordCase cases[] = {
        {"plain text", "Quarterly report", "Quarterly report"},
        {"empty", "", ""},
        {"Q", "=?utf-8?q?caf=C3=A9?=", kCafe},
        {"B", "=?UTF-8?B?Y2Fmw6k=?=", kCafe},
        {"B without padding", "=?utf-8?b?Y2Fmw6k?=", kCafe},
        {"encoding letter of either case", "=?utf-8?Q?caf=c3=a9?=", kCafe},
        {"Latin-1", "=?iso-8859-1?q?caf=E9?=", kCafe},
        {"Windows-1252 in B", "=?windows-1252?b?gA==?=", "\xE2\x82\xAC"},
        {"Q underscore is a space", "=?utf-8?q?a_b?=", "a b"},
        {"Q keeps a broken '='", "=?utf-8?q?100=?=", "100="},
        {"Q '=3F'", "=?utf-8?q?why=3F?=", "why?"},
        {"blanks inside Q text", "=?utf-8?q?a b?= c", "a b c"},
        {"word inside text", "Re: =?utf-8?q?caf=C3=A9?= now", "Re: " + kCafe + " now"},
        {"word within a word", "foo=?utf-8?q?bar?=baz", "foobarbaz"},
        {"space between words dropped", "=?utf-8?q?a?= =?utf-8?q?b?=", "ab"},
        {"folding white space between words dropped", "=?utf-8?q?a?=\r\n\t =?utf-8?q?b?=", "ab"},
        {"text between words stays", "=?utf-8?q?a?= - =?utf-8?q?b?=", "a - b"},
        {"words directly adjacent", "=?utf-8?q?a?==?utf-8?q?b?=", "ab"},
        {"a character split across two words", "=?utf-8?q?=C3?= =?utf-8?q?=A9?=", kEAcute},
        {"split across B words", "=?utf-8?b?w6nD?= =?utf-8?b?qQ==?=", kEAcute + kEAcute},
        {"charset names that mean the same join", "=?UTF-8?q?=C3?= =?utf8?q?=A9?=", kEAcute},
        {"different charsets convert apart",
         "=?iso-8859-1?q?=E9?= =?utf-8?q?=C3=A9?=", kEAcute + kEAcute},
        {"split character with text between", "=?utf-8?q?=C3?= x =?utf-8?q?=A9?=", R + " x " + R},
        {"RFC 2231 language", "=?utf-8*en?q?hi?=", "hi"},
        {"unknown charset read as UTF-8", "=?x-unknown?q?caf=C3=A9?=", kCafe},
        {"unknown charset, invalid UTF-8", "=?x-unknown?q?caf=E9?=", "caf" + R},
        {"raw eight-bit text read as UTF-8",
         "caf\xC3\xA9 and Gr\xC3\xBC\xC3\x9F"
         "e",
         kCafe + " and Gr\xC3\xBC\xC3\x9F" + "e"},
        // Bytes that are not UTF-8 are Windows-1252, as mailers that name no charset write.
        {"... and bytes that are not UTF-8 as Windows-1252", "caf\xC3\xA9 and caf\xE9",
         kCafe + " and " + kCafe},
        {"... the euro sign and the quotes of its C1 range",
         "\x80 \x93x\x94 =?utf-8?q?a?= \xE9\x80",
         "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D a \xC3\xA9\xE2\x82\xAC"},
        {"empty word", "a=?utf-8?q?\?=b", "ab"},
        {"unknown encoding stays", "=?utf-8?x?abc?=", "=?utf-8?x?abc?="},
        {"no charset stays", "=?\?q?abc?=", "=?\?q?abc?="},
        {"unclosed word stays", "=?utf-8?q?abc", "=?utf-8?q?abc"},
        {"'?' in the text stays", "=?utf-8?q?a?b?=", "=?utf-8?q?a?b?="},
        {"line break in the text stays", "=?utf-8?q?a\r\nb?=", "=?utf-8?q?a\r\nb?="},
        {"charset with a blank stays", "=?utf 8?q?a?=", "=?utf 8?q?a?="},
        {"empty language stays", "=?utf-8*?q?a?=", "=?utf-8*?q?a?="},
        {"a broken word before a good one", "=?=?utf-8?q?a?=", "=?a"},
        {"a broken word inside text",
         "x =?utf-8?q?broken and =?utf-8?q?ok?=", "x =?utf-8?q?broken and ok"},
        {"broken word between good ones keeps its spaces",
         "=?utf-8?q?a?= =?bad?= =?utf-8?q?b?=", "a =?bad?= b"},
        {"truncated before the encoding", "=?utf-8?", "=?utf-8?"},
        {"truncated after the encoding", "=?utf-8?q", "=?utf-8?q"},
        {"question marks only", "=?=?=?", "=?=?=?"},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeEncodedWords(c.text), c.decoded);
    }
}

// Hostile texts stay linear: each would take quadratic time if every "=?" searched far ahead.
TEST(EncodedWords, LongBrokenTexts) {
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        // No copy holds a closing "?=", since the "=" that starts the next copy follows an "x".
        // The decoder therefore meets 100,000 openings and must give each of them up.
        text += "=?a?q?x";
    }
    EXPECT_EQ(DecodeEncodedWords(text), text);
    // 100,000 adjacent words join into one run of lone lead bytes.
    std::string words;
    std::string replaced;
    for (int i = 0; i < 100000; ++i) {
        // The space after each word is dropped while another word follows. After the last one
        // nothing follows, so that one space must survive.
        words += "=?utf-8?q?=C3?= ";
        replaced += R;
    }
    // A lead byte followed by another lead byte completes no character, so each C3 becomes its own
    // R, 100,000 in all.
    EXPECT_EQ(DecodeEncodedWords(words), replaced + " ");
}

}  // namespace
