// Unique names within a list: the first free number, before the last extension, by bytes for
// display names and without regard to case for local names, within 200 bytes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scan/scanned_value_rules.h"
#include "scan/unique_names.h"

namespace {

using zuattach::scan::MakeNamesUnique;
using zuattach::scan::NameComparison;
using zuattach::scan::NumberedName;
using zuattach::test::BrokenLocalNameRule;
using Names = std::vector<std::string>;

// `times` counts copies of `piece`, not bytes: the two-byte "\xC3\xA9" repeated 97 times fills 194
// bytes. The length cases below depend on that difference. A count of zero or less gives an empty
// string.
std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// These cases pass no byte limit, so only the choice of number and its place are tested. Numbers
// start at 2 because the first holder of a name keeps it. Names given anywhere in the list count
// as taken: with "a", "a", "a (2)" the second "a" becomes "a (3)", since the third entry already
// holds 2.
TEST(UniqueNames, Table) {
    const struct {
        const char* what;
        Names names;
        NameComparison comparison;
        Names unique;
    } cases[] = {
        {"unique names stay", {"a.png", "b.png"}, NameComparison::kBytes, {"a.png", "b.png"}},
        {"numbers before the extension",
         {"image001.png", "image001.png", "image001.png"},
         NameComparison::kBytes,
         {"image001.png", "image001 (2).png", "image001 (3).png"}},
        {"before the last extension",
         {"archive.tar.gz", "archive.tar.gz"},
         NameComparison::kBytes,
         {"archive.tar.gz", "archive.tar (2).gz"}},
        {"no extension", {"README", "README"}, NameComparison::kBytes, {"README", "README (2)"}},
        {"a leading dot is no extension",
         {".profile", ".profile"},
         NameComparison::kBytes,
         {".profile", ".profile (2)"}},
        {"a name given later is not taken",
         {"a", "a", "a (2)"},
         NameComparison::kBytes,
         {"a", "a (3)", "a (2)"}},
        {"a name given earlier is not taken",
         {"x (2)", "x", "x"},
         NameComparison::kBytes,
         {"x (2)", "x", "x (3)"}},
        {"display names compare as bytes",
         {"A.txt", "a.txt"},
         NameComparison::kBytes,
         {"A.txt", "a.txt"}},
        {"local names compare without regard to case",
         {"A.txt", "a.txt", "a.TXT"},
         NameComparison::kIgnoreAsciiCase,
         {"A.txt", "a (2).txt", "a (3).TXT"}},
        {"a number taken in another case",
         {"R.txt", "r (2).TXT", "r.txt"},
         NameComparison::kIgnoreAsciiCase,
         {"R.txt", "r (2).TXT", "r (3).txt"}},
        {"letters beyond ASCII compare as bytes",
         {"\xC3\x89.txt", "\xC3\xA9.txt"},
         NameComparison::kIgnoreAsciiCase,
         {"\xC3\x89.txt", "\xC3\xA9.txt"}},
        {"an empty name", {"", ""}, NameComparison::kBytes, {"", " (2)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // MakeNamesUnique changes the vector in place, so each case works on a copy of its
        // constant input.
        Names names = c.names;
        MakeNamesUnique(names, c.comparison);
        EXPECT_EQ(names, c.unique);
    }
}

// The suffix " (2)" takes 4 bytes out of the 200. With ".pdf" another 4 go, leaving 192 for the
// stem: 192 letters fit exactly, but "a" with two-byte characters stops at 1 + 95 * 2 = 191, as a
// 96th would need 193. Where the extension alone is 199 bytes, the whole name is cut to 196 and
// the suffix ends it.
TEST(UniqueNames, LocalNamesKeepTo200Bytes) {
    // One character in two bytes of UTF-8, so a cut at an odd place would split it.
    const std::string e = "\xC3\xA9";
    const struct {
        const char* what;
        std::string name;
        std::string second;
    } cases[] = {
        {"the stem is cut", Repeat("a", 196) + ".pdf", Repeat("a", 192) + " (2).pdf"},
        {"at a character boundary", "a" + Repeat(e, 97) + ".pdf", "a" + Repeat(e, 95) + " (2).pdf"},
        {"no room before the extension", "a." + Repeat("b", 198), "a." + Repeat("b", 194) + " (2)"},
        // Two bytes of room before the extension: too few for the stem's first character, so
        // the suffix ends the name rather than leaving ". (2).bbb..." or " (2).bbb...".
        {"room for less than a character", "\xE2\x82\xAC_.." + Repeat("b", 193),
         "\xE2\x82\xAC_.." + Repeat("b", 190) + " (2)"},
        {"short names are not cut", "a.pdf", "a (2).pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first copy keeps its name, so only the second shows the cut.
        Names names = {c.name, c.name};
        MakeNamesUnique(names, NameComparison::kIgnoreAsciiCase, 200);
        EXPECT_EQ(names[1], c.second);
        // A cut through a character or a badly placed suffix could still have the right length, so
        // the result is also held against the rules for local names.
        EXPECT_EQ(BrokenLocalNameRule(names[1]), "");
    }
}

// Stems that differ only where the cut falls share their numbers.
TEST(UniqueNames, CutStemsThatMeet) {
    // Each name has 197 bytes and fits as given, but not with a 4-byte suffix. Both are then cut
    // to the same 196 letters, where the last digit that told them apart is lost.
    const std::string one = Repeat("a", 196) + "1";
    const std::string two = Repeat("a", 196) + "2";
    Names names = {one, one, two, two};
    MakeNamesUnique(names, NameComparison::kIgnoreAsciiCase, 200);
    // The copy of `two` cannot take 2, because the copy of `one` already made that very name, so
    // it takes 3.
    EXPECT_EQ(names, (Names{one, Repeat("a", 196) + " (2)", two, Repeat("a", 196) + " (3)"}));
}

// Trying every number from 2 again for each copy would take about 5 billion attempts here, so this
// list also shows whether the search stays fast enough.
TEST(UniqueNames, ManyEqualNames) {
    Names names(100000, "scan.pdf");
    MakeNamesUnique(names, NameComparison::kIgnoreAsciiCase, 200);
    EXPECT_EQ(names.front(), "scan.pdf");
    EXPECT_EQ(names[1], "scan (2).pdf");
    EXPECT_EQ(names.back(), "scan (100000).pdf");
    // A set drops equal strings, so equal sizes prove that no name occurs twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST(UniqueNames, ManyEqualNamesBesideTakenNumbers) {
    // Every other number is taken as given, so the numbers handed out skip them.
    Names names;
    for (int i = 2; i <= 20000; i += 2) {
        names.push_back("x (" + std::to_string(i) + ")");
    }
    // The 10000 even-numbered names come first, so this is also the index of the first plain "x".
    const std::size_t given = names.size();
    // The first "x" stays. The next 9999 fill the odd numbers 3 to 19999, and the rest go on from
    // 20001, past the last taken number.
    names.insert(names.end(), 20000, "x");
    MakeNamesUnique(names, NameComparison::kBytes);
    EXPECT_EQ(names[given], "x");
    EXPECT_EQ(names[given + 1], "x (3)");
    EXPECT_EQ(names[given + 2], "x (5)");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

// A numbered name on its own is the name MakeNamesUnique gives the same name under that
// number, so that a caller numbering names that are taken on a disk keeps the list's rule.
TEST(UniqueNames, NumberedNameAsTheListNumbersIt) {
    const std::string e = "\xC3\xA9";
    const struct {
        const char* what;
        std::string name;
        std::size_t maxBytes;
    } cases[] = {
        {"an extension", "image001.png", std::string::npos},
        {"the last extension", "archive.tar.gz", std::string::npos},
        {"no extension", "README", std::string::npos},
        {"a leading dot is no extension", ".profile", std::string::npos},
        {"the stem cut", Repeat("a", 196) + ".pdf", 200},
        {"at a character boundary", "a" + Repeat(e, 97) + ".pdf", 200},
        {"no room before the extension", "a." + Repeat("b", 198), 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Four copies give one unnumbered name and the numbers 2, 3 and 4.
        Names names(4, c.name);
        MakeNamesUnique(names, NameComparison::kBytes, c.maxBytes);
        for (std::uint64_t number = 2; number <= 4; ++number) {
            // The name with number n stands at index n - 1, as index 0 holds the name without a
            // number.
            EXPECT_EQ(NumberedName(c.name, number, c.maxBytes), names[number - 1]);
        }
    }
    // A six-digit number, longer than those the loop reaches, without building a list of that
    // size.
    EXPECT_EQ(NumberedName("scan.pdf", 100000), "scan (100000).pdf");
}

}  // namespace
