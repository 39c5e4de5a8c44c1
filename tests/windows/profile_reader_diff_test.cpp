// Our portable settings-file reader against the Win32 profile reader (GetPrivateProfileStringA,
// which the Windows library uses): each file of the table is written to disk, and every question
// is put to both readers, which must answer alike. The expected answers keep the comparison from
// passing when both readers fail in the same way (say, the file was not written).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/profile_reader.h"

namespace {

using namespace std::string_literals;

// QueryMIMEInfo reads into a buffer of this size.
constexpr std::size_t kValueBufferSize = 260;

// One lookup, put to both readers in turn.
struct Question {
    const char* section;
    const char* key;
    // A std::string, so the comparison covers the length as well as the bytes.
    std::string expected;
};

// One settings file and the questions asked of it. The fixture writes the text to disk for the
// Win32 reader, and the test hands the same text to ours from memory.
struct ProfileCase {
    // Becomes part of the file name and of the gtest name, so it must be unique and hold letters,
    // digits or underscores only.
    const char* name;
    // May hold NUL bytes. Literals that do need the s suffix, since conversion from a plain
    // literal would stop at the first NUL.
    std::string text;
    std::vector<Question> questions;
};

// gtest prints the case by its name instead of its bytes.
void PrintTo(const ProfileCase& c, std::ostream* os) {
    *os << c.name;
}

// The halves differ so that a cut shows its place: the first 259 bytes are 150 a's and 109 b's.
const std::string k300 = std::string(150, 'a') + std::string(150, 'b');
// The longest value that fits kValueBufferSize, as the terminating NUL takes the last of the 260
// bytes.
const std::string k259 = std::string(259, 'q');

// Replaces each \n with lineEnd and copies the other bytes, so "a\nb" with "\r\n" becomes
// "a\r\nb". The three LineEnds cases come from one text this way and can share their questions.
std::string WithLineEnds(const std::string& lf, const std::string& lineEnd) {
    std::string out;
    for (char c : lf) {
        if (c == '\n') {
            out += lineEnd;
        } else {
            out += c;
        }
    }
    return out;
}

const std::string kLineEndsLf =
    "[ExtensionToMIME]\n.txt=text/plain\n.pdf=application/pdf\n"
    "[MIMEToExtension]\ntext/plain=.txt\n";

// The last question looks in the wrong section: in MIMEToExtension, .txt is a value and not a key,
// so the answer is empty.
const std::vector<Question> kLineEndsQuestions = {
    {"ExtensionToMIME", ".txt", "text/plain"},
    {"ExtensionToMIME", ".pdf", "application/pdf"},
    {"MIMEToExtension", "text/plain", ".txt"},
    {"MIMEToExtension", ".txt", ""},
};

// The table is built once, on the first call, and copies the strings above, so it must not be
// called from an initialiser that runs before theirs.
const std::vector<ProfileCase>& Cases() {
    // Some rules the answers pin down: the first matching section and the first matching key win,
    // so b in DuplicateSections is not found although a later [s] has it. A bare line counts as a
    // key, so z hides z=later. Outer white space goes before one pair of matching quotes does, so
    // `  "spaced"  ` gives spaced while `"mixed'` stays whole. Letter case is ignored for ASCII
    // letters, but \xC9 and \xE9 are different names.
    static const std::vector<ProfileCase> cases = {
        {"LetterCaseOfNames",
         "[ExtensionToMIME]\r\n.PDF=application/pdf\r\n.txt=Text/Plain\r\n",
         {
             {"ExtensionToMIME", ".pdf", "application/pdf"},
             {"extensiontomime", ".PDF", "application/pdf"},
             {"EXTENSIONTOMIME", ".Txt", "Text/Plain"},
             {"ExtensionToMIM", ".txt", ""},
         }},
        {"NonAsciiLetterCase",
         "[ExtensionToMIME]\n.\xC9t\xE9=text/x-ete\n",
         {
             {"ExtensionToMIME", ".\xC9t\xE9", "text/x-ete"},
             {"ExtensionToMIME", ".\xE9t\xE9", ""},
         }},
        {"WhiteSpace",
         "  [ExtensionToMIME]  \n  .txt  =  text/plain  \n\t.csv\t=\ttext/csv\t\n"
         ".two words = a  b \n[ Spaced ]\nk=v\n",
         {
             {"ExtensionToMIME", ".txt", "text/plain"},
             {"ExtensionToMIME", " .txt ", "text/plain"},
             {" ExtensionToMIME ", ".txt", "text/plain"},
             {"ExtensionToMIME", ".csv", "text/csv"},
             {"ExtensionToMIME", ".two words", "a  b"},
             {"ExtensionToMIME", ".twowords", ""},
             {"Spaced", "k", "v"},
             {" Spaced ", "k", "v"},
         }},
        {"Quotes",
         "[S]\na=\"quoted\"\nb='single'\nc=\"unbalanced\nd=\"\"\ne=\"\nf=\"mixed'\n"
         "g=  \"spaced\"  \nh=\"in\"side\"\ni=x\"y\"\nj=''\n",
         {
             {"S", "a", "quoted"},
             {"S", "b", "single"},
             {"S", "c", "\"unbalanced"},
             {"S", "d", ""},
             {"S", "e", "\""},
             {"S", "f", "\"mixed'"},
             {"S", "g", "spaced"},
             {"S", "h", "in\"side"},
             {"S", "i", "x\"y\""},
             {"S", "j", ""},
         }},
        {"CommentLikeLines",
         "; a comment line\n[S]\n;k=commented\n#h=hashed\nv=a ; not a comment\n;[T]\nw=1\n",
         {
             {"S", ";k", "commented"},
             {"S", "k", ""},
             {"S", "#h", "hashed"},
             {"S", "v", "a ; not a comment"},
             {"S", "w", "1"},
             {";[T]", "w", ""},
             {"T", "w", ""},
         }},
        {"DuplicateKeys",
         "[S]\nx=first\nx=second\nY=upper\ny=lower\nz\nz=later\n",
         {
             {"S", "x", "first"},
             {"S", "y", "upper"},
             {"S", "z", ""},
         }},
        {"DuplicateSections",
         "[S]\na=1\n[T]\nt=2\n[s]\na=3\nb=4\n[S]\nc=5\n",
         {
             {"S", "a", "1"},
             {"S", "b", ""},
             {"S", "c", ""},
             {"T", "t", "2"},
         }},
        {"MissingSectionsAndKeys",
         "[ExtensionToMIME]\n.txt=text/plain\n",
         {
             {"MIMEToExtension", "text/plain", ""},
             {"ExtensionToMIME", ".doc", ""},
             {"ExtensionToMIME", ".tx", ""},
             {"ExtensionToMIME", ".txtx", ""},
         }},
        {"EmptyValues",
         "[S]\nempty=\nblank=   \nbare\n=nameless\n",
         {
             {"S", "empty", ""},
             {"S", "blank", ""},
             {"S", "bare", ""},
         }},
        {"ValueSyntax",
         "[S]\neq=a=b\nsp ace=1\nbr=[x]\nnul=ab\0cd\nbin=\xE9\xFF\x80\ntab=a\tb\n"s,
         {
             {"S", "eq", "a=b"},
             {"S", "sp ace", "1"},
             {"S", "br", "[x]"},
             {"S", "nul", "ab"},
             {"S", "bin", "\xE9\xFF\x80"},
             {"S", "tab", "a\tb"},
         }},
        {"LongValues",
         "[S]\nlong=" + k300 + "\nquoted=\"" + k300 + "\"\nedge=" + k259 + "\nedgeq=\"" +
             k259.substr(0, 258) + "\"\nfullq=\"" + k259 + "\"\n",
         {
             {"S", "long", k300.substr(0, 259)},
             {"S", "quoted", k300.substr(0, 259)},
             {"S", "edge", k259},
             {"S", "edgeq", k259.substr(0, 258)},
             // The Win32 reader drops the closing quote from what fits, then the last byte.
             {"S", "fullq", k259.substr(0, 258)},
         }},
        {"BrokenHeaders",
         "[S\nk=v\n[T]x\nk=w\n[U]]\nk=u\n[]\nk=e\n",
         {
             {"S", "k", ""},
             {"T", "k", "w"},
             {"U]", "k", "u"},
             {"U", "k", ""},
         }},
        {"NamelessSection",
         "top=1\n[]\nk=e\n[S]\nk=s\n",
         {
             {"", "top", "1"},
             {"", "k", ""},
             {"S", "k", "s"},
         }},
        {"InsideBrackets",
         "[Extension To MIME]\na=1\n[\tTabbed\t]\nb=2\n[a=b]\nc=3\n",
         {
             {"Extension To MIME", "a", "1"},
             {"ExtensionToMIME", "a", ""},
             {"Tabbed", "b", "2"},
             {"a=b", "c", "3"},
             {"a", "c", ""},
         }},
        {"QuotesAndWhiteSpace",
         "[S]\na=\" x \"\nb = \"x\" ; c\nc=\"x\"  \t\n",
         {
             {"S", "a", " x "},
             {"S", "b", "\"x\" ; c"},
             {"S", "c", "x"},
         }},
        {"NoBreakSpace",
         "[S]\nk=\xA0v\xA0\n\xA0m=1\n",
         {
             {"S", "k", "\xA0v\xA0"},
             {"S", "m", ""},
             {"S", "\xA0m", "1"},
         }},
        // Files with a byte-order mark are read as Unicode and answered in the ANSI code page,
        // 1252 in the test command's locale.
        {"Utf16ByteOrderMark",
         "\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0v\0\r\0\n\0"s,
         {
             {"S", "k", "v"},
         }},
        {"Utf8ByteOrderMarkNonAscii",
         "\xEF\xBB\xBF[S]\nk=\xC3\xA9t\xC3\xA9\n",
         {
             {"S", "k", "\xE9t\xE9"},
         }},
        {"Utf8ByteOrderMark",
         "\xEF\xBB\xBF[S]\nk=v\n",
         {
             {"S", "k", "v"},
         }},
        {"NoFinalLineEnd",
         "[S]\nk=last",
         {
             {"S", "k", "last"},
         }},
        {"MixedLineEnds",
         "[S]\r\na=1\nb=2\r\n\r\n[T]\nc=3\r\n",
         {
             {"S", "a", "1"},
             {"S", "b", "2"},
             {"T", "c", "3"},
         }},
        {"LineEndsLf", kLineEndsLf, kLineEndsQuestions},
        {"LineEndsCrLf", WithLineEnds(kLineEndsLf, "\r\n"), kLineEndsQuestions},
        {"LineEndsCr", WithLineEnds(kLineEndsLf, "\r"), kLineEndsQuestions},
    };
    return cases;
}

// The result ends in a backslash, so callers append a file name directly. The fallback also keeps
// a directory part, because the Win32 reader looks for a bare file name in the Windows directory.
std::string TempDirectory() {
    char buffer[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, buffer);
    // GetTempPathA returns 0 on failure and the size it needs when the buffer is too small. In
    // both cases the buffer holds no usable path.
    return (length == 0 || length >= MAX_PATH) ? std::string(".\\") : std::string(buffer, length);
}

// Makes the file of one case before the test body and removes it afterwards. A fatal failure in
// SetUp skips the body, so the readers are not compared on a file that was not fully written.
class ProfileReaderAgainstWin32 : public ::testing::TestWithParam<ProfileCase> {
  protected:
    void SetUp() override {
        // One file per case: the Win32 reader caches files by name.
        m_path = TempDirectory() + "zuattach_profile_" + GetParam().name + ".ini";
        // Binary mode keeps the C runtime from turning \n into \r\n. Otherwise the LF and UTF-16
        // files would differ from the text our reader gets.
        std::FILE* file = std::fopen(m_path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << m_path;
        const std::string& text = GetParam().text;
        // Written by size and not as a C string, so the bytes after a NUL reach the file.
        ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
        // Closing flushes the buffered bytes, so it must succeed before the Win32 reader opens the
        // file by its path.
        ASSERT_EQ(std::fclose(file), 0);
    }
    // gtest calls this even after a failed SetUp, when there may be no file; the result of the
    // removal is therefore not checked.
    void TearDown() override { std::remove(m_path.c_str()); }

    std::string m_path;
};

// The checks are EXPECTs, so one wrong answer does not hide the remaining questions of the case.
TEST_P(ProfileReaderAgainstWin32, BothReadersGiveTheSameAnswer) {
    for (const Question& q : GetParam().questions) {
        // Names the question in a failure message, as the checks below show only the answers.
        SCOPED_TRACE("section \"" + std::string(q.section) + "\", key \"" + q.key + "\"");

        char win32[kValueBufferSize];
        std::size_t win32Length =
            zuattach::platform::ReadProfileString(m_path, q.section, q.key, win32, sizeof win32);

        char ours[kValueBufferSize];
        // Our side works in two steps: the lookup finds the value in the text, and the copy cuts
        // it to the buffer, as the Win32 call does in one.
        std::size_t oursLength = zuattach::platform::CopyProfileValue(
            zuattach::platform::FindProfileValue(GetParam().text, q.section, q.key), ours,
            sizeof ours);

        // Both strings are built from the returned lengths, so a wrong length fails even where the
        // bytes agree.
        EXPECT_EQ(std::string(ours, oursLength), std::string(win32, win32Length));
        EXPECT_EQ(std::string(win32, win32Length), q.expected);
        // The returned length leaves out the terminator, so the NUL must stand exactly there.
        EXPECT_EQ(win32[win32Length], '\0');
    }
}

// Makes one test of each entry in the table, so a new case needs only a new entry.
INSTANTIATE_TEST_SUITE_P(MimesIniFiles, ProfileReaderAgainstWin32, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ProfileCase>& info) {
                             // gtest refuses duplicate names and characters other than letters,
                             // digits and underscores.
                             return std::string(info.param.name);
                         });

// The answer is cut to the caller's capacity the same way by both readers; a quoted value that
// only just fits loses its last byte in the Win32 reader.
TEST(ProfileReaderAgainstWin32Capacity, SmallBuffersCutAlike) {
    // Both values hold the same six bytes, so a difference between k and q comes from the quotes
    // alone.
    const std::string text = "[S]\nk=abcdef\nq=\"abcdef\"\n";
    std::string path = TempDirectory() + "zuattach_profile_capacity.ini";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    ASSERT_EQ(std::fclose(file), 0);

    // The capacity counts the terminating NUL, so a capacity of 1 leaves room for no text at all.
    struct Cut {
        const char* key;
        std::size_t capacity;
        const char* expected;
    };
    // The plain value needs 6 + 1 = 7 bytes, and 6 bytes leave room for abcde. The quoted one
    // needs 8: at 7 its six bytes and the NUL would just fit, yet the answer is abcde, the same as
    // at 6. The capacities on both sides of these limits show where the behaviour changes.
    const Cut cuts[] = {
        {"k", 1, ""},       {"k", 2, "a"},      {"k", 6, "abcde"},  {"k", 7, "abcdef"},
        {"k", 8, "abcdef"}, {"q", 1, ""},       {"q", 2, "a"},      {"q", 6, "abcde"},
        {"q", 7, "abcde"},  {"q", 8, "abcdef"}, {"q", 9, "abcdef"},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(std::string("key ") + cut.key + ", capacity " + std::to_string(cut.capacity));
        // Larger than the largest capacity in the table, 9. The readers are given the capacity of
        // the cut and not the size of the array.
        char win32[16];
        std::size_t win32Length =
            zuattach::platform::ReadProfileString(path, "S", cut.key, win32, cut.capacity);
        char ours[16];
        std::size_t oursLength = zuattach::platform::CopyProfileValue(
            zuattach::platform::FindProfileValue(text, "S", cut.key), ours, cut.capacity);
        EXPECT_EQ(std::string(ours, oursLength), std::string(win32, win32Length));
        EXPECT_EQ(std::string(win32, win32Length), cut.expected);
    }
    // Failed EXPECTs in the loop do not end the test, so the file is removed after them too.
    std::remove(path.c_str());
}

}  // namespace
