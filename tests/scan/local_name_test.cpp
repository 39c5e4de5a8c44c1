// Local names: hostile display names become names that are safe on Linux and Windows.
#include <gtest/gtest.h>

#include <string>

#include "scan/local_name.h"
#include "scan/scanned_value_rules.h"

namespace {

using zuattach::scan::CutName;
using zuattach::scan::LastExtension;
using zuattach::scan::MakeLocalName;
using zuattach::test::BrokenLocalNameRule;

// Zero times gives an empty string.
std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

const std::string kE = "\xC3\xA9";  // é

// Replacement goes by character, not by byte: the three bytes of a bidirectional control become
// one '_'. Leading dots and blanks are dropped, which is why "../../etc/passwd" begins with the
// '_' of its first slash. Some literals are split because a hex escape would swallow a following
// letter such as 'b' as another digit.
TEST(LocalName, HostileNames) {
    // Lengths are in bytes, at most 200. 'a' and 99 two-byte é make 199, and one more would make
    // 201. Cutting comes before trimming and the device name check: "CON", 300 blanks and "x" are
    // cut to "CON" and blanks, trimmed to "CON", then become "_CON". At the limit the '_' has to
    // be paid for: 3 + 97 + 1 + 99 is already 200, so one blank goes.
    const struct {
        const char* what;
        std::string display;
        std::string local;
    } cases[] = {
        {"plain", "report 2024.pdf", "report 2024.pdf"},
        {"UTF-8 kept",
         "Tafel \xC3\x9C"
         "bersicht.jpg",
         "Tafel \xC3\x9C"
         "bersicht.jpg"},
        {"path up the tree", "../../etc/passwd", "_.._etc_passwd"},
        {"drive and backslash", "C:\\x.exe", "C__x.exe"},
        {"every forbidden character", "a<b>c:d\"e|f?g*h/i\\j", "a_b_c_d_e_f_g_h_i_j"},
        {"NUL", std::string("a\0b", 3), "a_b"},
        {"controls and DEL",
         "a\tb\x01"
         "c\x7F",
         "a_b_c_"},
        {"C1 controls, the one-byte CSI among them",
         "a\xC2\x80"
         "b\xC2\x9B"
         "31mc\xC2\x9F"
         "d\xC2\xA0"
         "e",
         "a_b_31mc_d\xC2\xA0"
         "e"},
        {"right-to-left override", "photo\xE2\x80\xAEgpj.exe", "photo_gpj.exe"},
        {"other bidirectional controls",
         "a\xD8\x9C"
         "b\xE2\x80\x8E"
         "c\xE2\x80\x8F"
         "d\xE2\x81\xA6"
         "e\xE2\x81\xA9"
         "f",
         "a_b_c_d_e_f"},
        {"a character next to the bidi ones stays",
         "a\xE2\x81\xA5"
         "b",
         "a\xE2\x81\xA5"
         "b"},
        {"invalid UTF-8", "caf\xE9.txt", "caf\xEF\xBF\xBD.txt"},
        {"dots only", "...", "attachment"},
        {"dot", ".", "attachment"},
        {"dot dot", "..", "attachment"},
        {"blank", " ", "attachment"},
        {"empty", "", "attachment"},
        {"leading dots", ".profile", "profile"},
        {"a blank after a leading dot", ". notes.eml", "notes.eml"},
        {"dots and blanks at the start", ". .. x", "x"},
        {"trailing dot and blank", "report. ", "report"},
        {"trailing dots and blanks", "report . . ", "report"},
        {"device name", "CON.txt", "_CON.txt"},
        {"device name in lower case", "nul", "_nul"},
        {"device name with two extensions", "COM1.tar.gz", "_COM1.tar.gz"},
        {"device name with blanks before the dot", "con .txt", "_con .txt"},
        {"device name with a trailing dot", "AUX.", "_AUX"},
        {"device names with digits", "COM0 LPT9", "COM0 LPT9"},
        {"COM0", "COM0", "_COM0"},
        {"LPT9", "lpt9.log", "_lpt9.log"},
        {"superscript digit", "LPT\xC2\xB9.txt", "_LPT\xC2\xB9.txt"},
        {"superscript three", "com\xC2\xB3", "_com\xC2\xB3"},
        {"no device name: two digits", "COM10", "COM10"},
        {"no device name: longer word", "CONSOLE.txt", "CONSOLE.txt"},
        {"no device name: another prefix", "CONx.txt", "CONx.txt"},
        {"10,000 bytes", Repeat("a", 10000), Repeat("a", 200)},
        {"long name keeps its extension", Repeat("a", 10000) + ".pdf", Repeat("a", 196) + ".pdf"},
        {"cut at a character boundary", "a" + Repeat(kE, 150), "a" + Repeat(kE, 99)},
        {"cut before the extension at a boundary", "a" + Repeat(kE, 150) + ".txt",
         "a" + Repeat(kE, 97) + ".txt"},
        {"an extension over 100 bytes is cut too", Repeat("a", 150) + "." + Repeat("b", 150),
         Repeat("a", 150) + "." + Repeat("b", 49)},
        {"a cut that ends in a dot", Repeat("a", 199) + "." + Repeat("b", 200), Repeat("a", 199)},
        {"a cut that leaves a device name", "CON" + Repeat(" ", 300) + "x", "_CON"},
        {"a device name at the length limit", "CON" + Repeat(" ", 97) + "." + Repeat("x", 99),
         "_CON" + Repeat(" ", 96) + "." + Repeat("x", 99)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string local = MakeLocalName(c.display);
        EXPECT_EQ(local, c.local);
        // A second check that does not depend on the expected value: BrokenLocalNameRule gives an
        // empty string when no rule is broken, so a wrong row in the table shows as well.
        EXPECT_EQ(BrokenLocalNameRule(local), "");
    }
}

// A dot at the very start begins no extension, so ".profile" has none, while "..x" has ".x" from
// its second dot. A dot at the end counts as an extension of its own.
TEST(LocalName, Extensions) {
    const struct {
        const char* name;
        const char* extension;
    } cases[] = {{"image001.png", ".png"},
                 {"archive.tar.gz", ".gz"},
                 {"README", ""},
                 {".profile", ""},
                 {"a.", "."},
                 {"", ""},
                 {"..x", ".x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LastExtension(c.name), c.extension);
    }
}

TEST(LocalName, Cut) {
    EXPECT_EQ(CutName("abcdef.txt", 10), "abcdef.txt");
    // The extension is kept and the stem pays: 10 - 4 leaves room for six letters.
    EXPECT_EQ(CutName("abcdefg.txt", 10), "abcdef.txt");
    EXPECT_EQ(CutName("abcdefg.text", 10), "abcde.text");  // an extension of half the room
    // ".texts" takes 6 of the 10 bytes, more than half, so it is not kept whole and the name is
    // simply cut at its end. With 200 bytes the same rule sets in for extensions over 100.
    EXPECT_EQ(CutName("abcdefg.texts", 10), "abcdefg.te");
    // The fifth byte would be half of the third é, so the cut moves back to 4 bytes.
    EXPECT_EQ(CutName(kE + kE + kE, 5), kE + kE);
}

}  // namespace
