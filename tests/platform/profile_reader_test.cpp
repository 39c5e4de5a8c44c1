// The settings-file reader answers as the Win32 profile reader does under Wine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/profile_reader.h"

namespace {

using zuattach::platform::CopyProfileValue;
using zuattach::platform::FindProfileValue;
using zuattach::platform::ProfileIndex;

// One row of the lookup table. `text` is a std::string, not a C string, because some rows hold NUL
// bytes: the UTF-16 files and the rows about a cut at NUL. Those rows must give the length
// themselves, or the text would end at its first NUL.
struct LookupCase {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    std::string expected;
};

// The fixture is empty, as the row comes in through GetParam(). Both TEST_P bodies below run once
// for each row of kLookupCases, so a new row tests the plain reader and the index together.
class ProfileLookup : public ::testing::TestWithParam<LookupCase> {};

// What the reader hands back into a buffer of `capacity` bytes.
std::string Read(const std::string& text, const char* section, const char* key,
                 std::size_t capacity = 260) {
    // The filler makes a missing terminator visible: a '#' at `length` fails the check below.
    std::string buffer(capacity, '#');
    // Finding and copying are separate steps. FindProfileValue leaves quotes in place and
    // CopyProfileValue takes one pair off while it copies, which is why `""v""` comes back as
    // `"v"` and not as `v`.
    const std::size_t length =
        CopyProfileValue(FindProfileValue(text, section, key), &buffer[0], capacity);
    // The returned length does not count the terminating NUL.
    EXPECT_EQ(buffer[length], '\0');
    return buffer.substr(0, length);
}

TEST_P(ProfileLookup, AnswersAsTheWin32Reader) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(Read(c.text, c.section, c.key), c.expected) << c.what;
}

// The index that QueryMIMEInfo keeps between calls gives what the reader finds in the text.
TEST_P(ProfileLookup, TheIndexOfTheFileAnswersAlike) {
    // The index is held against FindProfileValue, not against `expected`: both give the value
    // before the copy step, so the rows with quotes would differ from `expected` here.
    const LookupCase& c = GetParam();
    ProfileIndex index;
    index.Read(c.text);
    EXPECT_EQ(index.Find(c.section, c.key), FindProfileValue(c.text, c.section, c.key)) << c.what;
}

// One index object reads two texts in turn. Key `b` and section `S` exist in the first text alone,
// so finding them after the second Read would mean that old entries had survived.
TEST(ProfileIndexRead, ReadingAnotherFileReplacesWhatItHeld) {
    ProfileIndex index;
    index.Read("[S]\na=1\nb=2\n");
    ASSERT_EQ(index.Find("s", "B"), "2");
    index.Read("[T]\na=3\n");
    // A name that is gone answers with an empty value, the same answer as for a name that was
    // never there.
    EXPECT_EQ(index.Find("S", "b"), "");
    EXPECT_EQ(index.Find("T", "a"), "3");
}

const LookupCase kLookupCases[] = {
    {"plain key", "[S]\nk=v\n", "S", "k", "v"},
    {"section name in any case", "[ExtensionToMIME]\npdf=a/b\n", "extensiontomime", "pdf", "a/b"},
    {"key name in any case", "[S]\nPdF=a/b\n", "S", "pDf", "a/b"},
    {"only ASCII letters fold", "[S]\n\xC9=x\n", "S", "\xE9", ""},
    {"white space around name and value", "[S]\n \t k \t=\t v w \t\n", "S", "k", "v w"},
    {"white space around the asked names", "[S]\nk=v\n", " S\t", " k ", "v"},
    {"white space inside brackets dropped", "[ \tS\t ]\nk=v\n", "S", "k", "v"},
    {"white space between words of a section kept", "[A B]\nk=v\n", "AB", "k", ""},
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
    {"CR inside an LF line ends it", "[S]\nk=v\rl=w\n", "S", "k", "v"},
    {"line after a CR inside an LF line", "[S]\nk=v\rl=w\n", "S", "l", "w"},
    {"mixed line ends", "[S]\rx=1\n\ry=2\r\n[T]\n", "S", "y", "2"},
    {"last line without line end", "[S]\nk=v", "S", "k", "v"},
    {"0x1A is white space", "[S]\nk=v\x1A\n", "S", "k", "v"},
    {"value with '=' in it", "[S]\nk=a=b\n", "S", "k", "a=b"},
    {"name before the first '='", "[S]\nk = a = b\n", "S", "k", "a = b"},
    {"empty key name", "[S]\n=v\n", "S", "", "v"},
    {"missing key", "[S]\nk=v\n", "S", "x", ""},
    {"missing section", "[S]\nk=v\n", "T", "k", ""},
    {"key of another section", "[S]\n[T]\nk=v\n", "S", "k", ""},
    {"UTF-8 byte-order mark", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
    {"UTF-8 file answers in Windows-1252", "\xEF\xBB\xBF[S]\nk=\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\n",
     "S", "k", "\xE9t\xE9 \x80"},
    {"UTF-8 file: characters beyond Windows-1252",
     "\xEF\xBB\xBF[S]\nk=\xE4\xB8\x80\xF0\x9F\x98\x80\n", "S", "k", "???"},
    {"UTF-8 file: malformed bytes",
     "\xEF\xBB\xBF[S]\nk=a\xFF"
     "b\xC3\n",
     "S", "k", "a?b?"},
    {"UTF-8 file: a name in Windows-1252", "\xEF\xBB\xBF[S]\n\xC3\xA9=v\n", "S", "\xE9", "v"},
    {"UTF-16LE file", std::string("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0\xE9\0\xAC\x20\r\0\n\0", 24), "S",
     "k", "\xE9\x80"},
    {"UTF-16BE file", std::string("\xFE\xFF\0[\0S\0]\0\n\0k\0=\0v\xD8\x3D\xDE\x00", 20), "S", "k",
     "v??"},
    {"a file without a mark is not decoded", "[S]\nk=\xC3\xA9\n", "S", "k", "\xC3\xA9"},
    {"value ends at NUL", std::string("[S]\nk=ab\0cd\n", 12), "S", "k", "ab"},
    {"name ends at NUL", std::string("[S]\nk\0x=v\n", 10), "S", "k", "v"},
    {"quotes after the NUL cut", std::string("[S]\nk=\"a\0\"\n", 12), "S", "k", "\"a"},
};

// Without this line the two TEST_P bodies would have no rows to run on. The generated test names
// hold just the row's index, so the `what` text printed on failure tells which rule broke.
INSTANTIATE_TEST_SUITE_P(Rules, ProfileLookup, ::testing::ValuesIn(kLookupCases));

// The capacity counts the terminating NUL, so a plain value of six bytes needs 7 and a capacity of
// 6 leaves "abcde". The same value in quotes needs 8 to come back whole.
TEST(ProfileCopy, CutsToTheBufferLikeTheReader) {
    struct Cut {
        const char* value;
        std::size_t capacity;
        const char* expected;
    };
    // A quoted value loses the last byte it copied once the buffer reaches the closing
    // quote's place: with capacity 7, "abcdef" in quotes comes back as "abcde".
    const Cut cuts[] = {
        {"abcdef", 1, ""},
        {"abcdef", 2, "a"},
        {"abcdef", 6, "abcde"},
        {"abcdef", 7, "abcdef"},
        {"abcdef", 8, "abcdef"},
        {"\"abcdef\"", 1, ""},
        {"\"abcdef\"", 2, "a"},
        {"\"abcdef\"", 6, "abcde"},
        {"\"abcdef\"", 7, "abcde"},
        {"\"abcdef\"", 8, "abcdef"},
        {"'abcdef'", 9, "abcdef"},
        {"\"\"", 1, ""},
        {"\"\"", 2, ""},
        {"\"\"", 3, ""},
        {"", 1, ""},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.value + std::string(" into ") + std::to_string(cut.capacity));
        // Four bytes more than the capacity passed on: they belong to the test, so a write past
        // the stated end lands in them and can be seen instead of damaging memory.
        std::string buffer(cut.capacity + 4, '#');
        const std::size_t length = CopyProfileValue(cut.value, &buffer[0], cut.capacity);
        EXPECT_EQ(buffer.substr(0, length), cut.expected);
        EXPECT_EQ(buffer[length], '\0');
        // The search starts at the first byte past the capacity. If nothing but '#' follows, it
        // finds no position and gives npos.
        EXPECT_EQ(buffer.find_first_not_of('#', cut.capacity), std::string::npos)
            << "written past the buffer";
    }
}

}  // namespace
