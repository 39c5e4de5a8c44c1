// The settings-file reader answers as the Win32 profile reader does under Wine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "module/profile_reader.h"

namespace {

using zuattach_module::CopyProfileValue;
using zuattach_module::FindProfileValue;

// text is a std::string so that a case can hold NUL bytes, given by an explicit length.
struct LookupCase {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    std::string expected;
};

class ProfileLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ProfileLookup, AnswersAsTheWin32Reader) {
    const LookupCase& c = GetParam();
    // The full text is compared, so a missing key, a missing section and an empty value all look
    // alike: each answers "".
    EXPECT_EQ(std::string(FindProfileValue(c.text, c.section, c.key)), c.expected) << c.what;
}

// The search takes the first section of the asked name and the first matching key in it, then
// stops, even if that key has no '='. White space goes before the quotes do, so the spaces in " v
// " survive. The cut at a NUL also comes before the quotes: a closing quote behind it is lost, and
// the opening one stays as unmatched. A CR ends a line only where no LF follows later in the text;
// otherwise it is part of the value.
const LookupCase kLookupCases[] = {
    {"plain key", "[S]\nk=v\n", "S", "k", "v"},
    {"section name in any case", "[ExtensionToMIME]\npdf=a/b\n", "extensiontomime", "pdf", "a/b"},
    {"key name in any case", "[S]\nPdF=a/b\n", "S", "pDf", "a/b"},
    {"only ASCII letters fold", "[S]\n\xC9=x\n", "S", "\xE9", ""},
    {"white space around name and value", "[S]\n \t k \t=\t v w \t\n", "S", "k", "v w"},
    {"white space around the asked names", "[S]\nk=v\n", " S\t", " k ", "v"},
    {"white space inside brackets is kept", "[ S ]\nk=v\n", "S", "k", ""},
    {"header with text after the bracket", "[S] trailing\nk=v\n", "S", "k", "v"},
    {"the last bracket ends the name", "[a]b]\nk=v\n", "a]b", "k", "v"},
    {"bracket line without ']' is a key", "[S]\n[k=v\n", "S", "[k", "v"},
    {"double quotes dropped", "[S]\nk=\"v w\"\n", "S", "k", "v w"},
    {"single quotes dropped", "[S]\nk='v'\n", "S", "k", "v"},
    {"only one pair of quotes", "[S]\nk=\"\"v\"\"\n", "S", "k", "\"v\""},
    {"unmatched quotes kept", "[S]\nk=\"v'\n", "S", "k", "\"v'"},
    {"a lone quote kept", "[S]\nk=\"\n", "S", "k", "\""},
    {"quotes around nothing", "[S]\nk=\"\"\n", "S", "k", ""},
    {"spaces inside quotes kept", "[S]\nk= \" v \" \n", "S", "k", " v "},
    {"first of duplicate keys", "[S]\nk=1\nK=2\n", "S", "k", "1"},
    {"key without '=' answers empty and hides later ones", "[S]\nk\nk=2\n", "S", "k", ""},
    {"only the first section of a name", "[S]\na=1\n[T]\n[s]\nb=2\n", "S", "b", ""},
    {"later duplicate section not merged", "[S]\na=1\n[S]\na=2\n", "S", "a", "1"},
    {"';' line is a key", "[S]\n;k=v\n", "S", ";k", "v"},
    {"';' line does not hide the next", "[S]\n;k=1\nk=2\n", "S", "k", "2"},
    {"'#' line is a key", "[S]\n#k=v\n", "S", "#k", "v"},
    {"keys before any header", "k=v\n[S]\n", "", "k", "v"},
    {"empty section name", "[]\nk=v\n", "", "k", ""},
    {"CR LF line ends", "[S]\r\nk=v\r\nl=w\r\n", "S", "l", "w"},
    {"CR line ends", "[S]\rk=v\rl=w\r", "S", "l", "w"},
    {"CR inside an LF line", "[S]\nk=v\rl=w\n", "S", "k", "v\rl=w"},
    {"CR ends lines after the last LF", "[S]\nx=1\nk=v\rl=w", "S", "l", "w"},
    {"last line without line end", "[S]\nk=v", "S", "k", "v"},
    {"0x1A is white space", "[S]\nk=v\x1A\n", "S", "k", "v"},
    {"value with '=' in it", "[S]\nk=a=b\n", "S", "k", "a=b"},
    {"name before the first '='", "[S]\nk = a = b\n", "S", "k", "a = b"},
    {"empty key name", "[S]\n=v\n", "S", "", "v"},
    {"missing key", "[S]\nk=v\n", "S", "x", ""},
    {"missing section", "[S]\nk=v\n", "T", "k", ""},
    {"key of another section", "[S]\n[T]\nk=v\n", "S", "k", ""},
    {"UTF-8 byte-order mark", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
    {"value ends at NUL", std::string("[S]\nk=ab\0cd\n", 12), "S", "k", "ab"},
    {"name ends at NUL", std::string("[S]\nk\0x=v\n", 10), "S", "k", "v"},
    {"quotes after the NUL cut", std::string("[S]\nk=\"a\0\"\n", 12), "S", "k", "\"a"},
};

// Each row runs as a test of its own, and TEST_P alone would run none.
INSTANTIATE_TEST_SUITE_P(Rules, ProfileLookup, ::testing::ValuesIn(kLookupCases));

TEST(ProfileCopy, CutsToTheBufferLikeTheReader) {
    char buffer[8];
    // The filler makes it visible which bytes a copy has touched.
    std::memset(buffer, '#', sizeof buffer);
    // The size counts the terminating NUL: 5 leaves room for "abcd" plus NUL, and the return value
    // is the 4 characters copied, not the 10 of the whole value.
    EXPECT_EQ(CopyProfileValue("abcdefghij", buffer, 5), 4u);
    EXPECT_STREQ(buffer, "abcd");
    // Index 5 is the first byte beyond the given size and must keep its filler.
    EXPECT_EQ(buffer[5], '#');

    // An exact fit: three characters and the NUL fill all 4 bytes, so nothing is cut.
    EXPECT_EQ(CopyProfileValue("abc", buffer, 4), 3u);
    EXPECT_STREQ(buffer, "abc");

    // The buffer still starts with 'a' from the copy before, so the NUL checked next must have
    // been written by this call.
    EXPECT_EQ(CopyProfileValue("", buffer, 1), 0u);
    EXPECT_EQ(buffer[0], '\0');
    // With room for the NUL alone the value is cut to nothing and the result is 0, the same as for
    // an empty value.
    EXPECT_EQ(CopyProfileValue("abc", buffer, 1), 0u);
    EXPECT_EQ(buffer[0], '\0');
}

}  // namespace
