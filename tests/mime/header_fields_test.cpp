// The header reader that the parser and the message scanner share: fields as the text has
// them, where the body starts, and unfolding.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "mime/header_fields.h"

namespace zuattach::mime {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct ReadCase {
    const char* what;
    std::string text;
    // Names and bodies as the text has them, folds included.
    Fields fields;
    // Where the body starts, from the start of the text.
    std::size_t bodyStart;
    HeaderEnd ending = HeaderEnd::kEmptyLine;
};

TEST(HeaderReader, FieldsAndWhereTheBodyStarts) {
    const ReadCase cases[] = {
        {"LF", "A: 1\nB: 2\n\nbody", {{"A", "1"}, {"B", "2"}}, 11},
        {"CR LF", "A: 1\r\nB: 2\r\n\r\nbody", {{"A", "1"}, {"B", "2"}}, 14},
        {"folds stay in the body", "A: x\r\n y\r\n\tz\r\n\r\n", {{"A", "x\r\n y\r\n\tz"}}, 16},
        {"an empty first line keeps its folds", "A:\n  x\n\n", {{"A", "\n  x"}}, 8},
        {"a line that is no field ends the header",
         "A: 1\nno field\nB: 2\n",
         {{"A", "1"}},
         5,
         HeaderEnd::kOtherLine},
        {"the mbox separator", "From a@b Mon Jan  1 00:00:00 2001\nA: 1\n\n", {{"A", "1"}}, 40},
        {"a field with no name is passed over", ": x\n y\nA: 1\n\n", {{"A", "1"}}, 13},
        {"a continuation before any field", " x\n y\nA: 1\n\n", {{"A", "1"}}, 12},
        {"white space before the colon", "A : 1\nB\t \t: 2\n\n", {{"A", "1"}, {"B", "2"}}, 15},
        {"a first line that begins with white space",
         " A: 1\n\tx\nB: 2\n\n",
         {{"A", "1\n\tx"}, {"B", "2"}},
         15},
        {"... after the mbox separator", "From a@b\n\t A : 1\n\n", {{"A", "1"}}, 18},
        {"only the first line may", "A: 1\n\nB: 2\n", {{"A", "1"}}, 6},
        {"a first line that is no field", "body\n", {}, 0, HeaderEnd::kOtherLine},
        {"a last line cut short in a name",
         "A: 1\nContent-Ty",
         {{"A", "1"}},
         5,
         HeaderEnd::kEndOfText},
        {"a name with white space in it is no field",
         "A: 1\nB C: 2\n",
         {{"A", "1"}},
         5,
         HeaderEnd::kOtherLine},
        {"cut short at the end of the text",
         "A: 1\r\nB: 2",
         {{"A", "1"}, {"B", "2"}},
         10,
         HeaderEnd::kEndOfText},
        {"a CR at the end of the text", "A: 1\r", {{"A", "1"}}, 5, HeaderEnd::kEndOfText},
        {"a lone CR ending the text is the empty line", "A: 1\n\r", {{"A", "1"}}, 6},
        {"a CR inside a line stays", "A: 1\r2\n\n", {{"A", "1\r2"}}, 8},
        {"no header at all", "\nbody", {}, 1},
        {"an empty text", "", {}, 0, HeaderEnd::kEndOfText},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const char* const begin = c.text.data();
        HeaderReader reader(begin, begin + c.text.size());
        Fields fields;
        RawField field;
        while (reader.Next(field)) {
            fields.emplace_back(field.name, field.body);
        }
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(static_cast<std::size_t>(reader.BodyStart() - begin), c.bodyStart);
        EXPECT_EQ(reader.Ending(), c.ending);
        EXPECT_EQ(reader.Next(field), false);
    }
}

TEST(HeaderReader, TellsAFirstLineThatBeginsWithWhiteSpace) {
    const struct {
        const char* text;
        bool indented;
    } cases[] = {
        {" A: 1\n\n", true},     {"\tno field\nA: 1\n\n", true},
        {"A: 1\n B\n\n", false}, {"From a@b\n A: 1\n\n", true},
        {"A: 1\n\n", false},     {"\n ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        HeaderReader reader(text.data(), text.data() + text.size());
        RawField field;
        while (reader.Next(field)) {
        }
        EXPECT_EQ(reader.FirstLineIndented(), c.indented);
    }
}

TEST(HeaderReader, TheCallerEndsTheHeaderAtAFieldLine) {
    const std::string text = "A: 1\n--b:c\nB: 2\n\n";
    HeaderReader reader(text.data(), text.data() + text.size());
    RawField field;
    ASSERT_EQ(reader.Next(field), true);
    ASSERT_EQ(reader.Next(field), true);
    ASSERT_EQ(field.name, "--b");
    EXPECT_EQ(field.lineBegin, text.data() + 5);
    reader.EndBefore(field.lineBegin);
    EXPECT_EQ(reader.Next(field), false);
    EXPECT_EQ(reader.Ending(), HeaderEnd::kOtherLine);
    EXPECT_EQ(reader.BodyStart(), text.data() + 5);
}

TEST(Unfolding, LineBreaksGoAndTheWhiteSpaceStays) {
    struct Case {
        const char* what;
        std::string folded;
        std::string unfolded;
    };
    // Only the line break goes, CR LF or LF alone, and the white space after it stays. With two
    // CRs only the one next to the LF belongs to the break, so the other remains.
    const Case cases[] = {
        {"LF folds", "a\n b\n\tc", "a b\tc"},
        {"CR LF folds", "a\r\n b", "a b"},
        {"a CR that no LF follows stays", "a\r b", "a\r b"},
        {"two CRs before the LF", "a\r\r\n b", "a\r b"},
        {"nothing to unfold", "plain", "plain"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Unfold(c.folded), c.unfolded);
        // The length has to agree with the text itself, since a caller may use it to reserve room
        // before copying.
        EXPECT_EQ(UnfoldedLength(c.folded), c.unfolded.size());
        // Unfolding only removes bytes, so room for the folded text is enough.
        std::string copied(c.folded.size() + 1, '#');
        char* const end = CopyUnfolded(c.folded, &copied[0]);
        // Only the part up to the returned end is compared; the filling behind it is not the
        // function's doing, and no terminating null is expected.
        EXPECT_EQ(copied.substr(0, static_cast<std::size_t>(end - copied.data())), c.unfolded);
    }
    // Line breaks that no white space follows are no folds.
    EXPECT_EQ(Unfold("a\nb\r\nc"), "a\nb\r\nc");
}

}  // namespace
}  // namespace zuattach::mime
