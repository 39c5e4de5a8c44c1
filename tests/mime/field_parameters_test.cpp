// Parameters of structured fields: lenient reading of real mail, strict reading that reports
// faults, RFC 2231 values and continuations, and the places of the parameters in the text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "mime/field_parameters.h"

namespace {

using zuattach::mime::FieldFault;
using zuattach::mime::FieldParameters;
using zuattach::mime::ParameterMode;
using zuattach::mime::ParameterSpan;
using zuattach::mime::ParameterValue;

// In the row with an unknown charset, %E9 followed by %C3%A9 gives one R and then é: a bad byte is
// replaced alone and does not swallow the good character behind it.
const std::string R = "\xEF\xBF\xBD";  // U+FFFD

// The plain form (name=) and the RFC 2231 form (name*=, name*0=) are expected apart, because Find
// reports both and leaves the choice between them to its caller.
struct LenientCase {
    const char* what;
    std::string body;
    const char* name;
    // No value here means that Find must report the form as absent, which differs from a present
    // but empty value such as "boundary=".
    std::optional<std::string> value;
    std::optional<std::string> extended;
};

// Lenient reading reports no fault for any of these bodies; what it cannot use it passes over up
// to the next ';' and goes on. A semicolon inside quotes does not count for that, as in the junk
// "q;r", after which y is still found.
TEST(FieldParameters, LenientValues) {
    // Continuations are ordered by section number, not by place, and their bytes are joined before
    // conversion: "a%C3" and "%9Cb.txt" give one Ü across the seam. Only sections whose name ends
    // in '*' are percent-decoded, so "c%41" in filename*2 keeps its percent sign. Some expected
    // literals are split after \x9C because a following 'b' would be read as a further hex digit.
    const LenientCase cases[] = {
        {"token", "text/plain; charset=utf-8", "charset", "utf-8", std::nullopt},
        {"names of any case", "Text/Plain; CharSet=UTF-8", "charset", "UTF-8", std::nullopt},
        {"quoted string", "multipart/mixed; boundary=\"abc def\"", "boundary", "abc def",
         std::nullopt},
        {"backslash escapes", "attachment; filename=\"a\\\"b\\\\.pdf\"", "filename", "a\"b\\.pdf",
         std::nullopt},
        {"folded", "multipart/mixed;\r\n boundary=\"x\"", "boundary", "x", std::nullopt},
        {"folded with LF inside a value", "attachment; filename=\"a\n b\"", "filename", "a b",
         std::nullopt},
        {"unquoted value with tspecials", "multipart/mixed; boundary=----=_Part_1/2:3@x?y",
         "boundary", "----=_Part_1/2:3@x?y", std::nullopt},
        {"comments around everything", "text/plain (c); (c) charset (x) = (y) \"utf-8\" (z); a=b",
         "charset", "utf-8", std::nullopt},
        {"nested comment", "text/plain; (a (b) c) charset=x", "charset", "x", std::nullopt},
        {"unclosed quote runs to the end", "attachment; filename=\"unclosed.pdf", "filename",
         "unclosed.pdf", std::nullopt},
        {"';' inside quotes", "attachment; filename=\"a;b.txt\"; size=3", "filename", "a;b.txt",
         std::nullopt},
        {"an unquoted value ends at white space", "attachment; filename=my file.pdf", "filename",
         "my", std::nullopt},
        {"a parameter without '=' is skipped", "attachment; foo; filename=x.txt", "filename",
         "x.txt", std::nullopt},
        {"the skipped one is not found", "attachment; foo; filename=x.txt", "foo", std::nullopt,
         std::nullopt},
        {"empty parameters", "attachment;; ;filename=x.txt;;", "filename", "x.txt", std::nullopt},
        {"a parameter without a name is skipped", "attachment; =x; filename=z", "filename", "z",
         std::nullopt},
        {"text after a value is skipped", "a/b; x=\"1\" junk \"q;r\"; y=2", "y", "2", std::nullopt},
        {"the value before the junk counts", "a/b; x=\"1\" junk; y=2", "x", "1", std::nullopt},
        {"empty value", "multipart/mixed; boundary=", "boundary", "", std::nullopt},
        {"empty quoted value", "multipart/mixed; boundary=\"\"", "boundary", "", std::nullopt},
        {"unclosed comment", "text/plain; a=b (no end; c=d", "a", "b", std::nullopt},
        {"encoded words are left to the caller", "attachment; filename=\"=?utf-8?q?h=C3=A9?=\"",
         "filename", "=?utf-8?q?h=C3=A9?=", std::nullopt},
        {"the first of repeated values counts",
         "attachment; filename=first.txt; filename=second.txt", "filename", "first.txt",
         std::nullopt},
        {"a longer name is another parameter", "attachment; filenames=x", "filename", std::nullopt,
         std::nullopt},
        {"RFC 2231 value", "attachment; filename*=utf-8''Tafel%20%C3%9Cbersicht.jpg", "filename",
         std::nullopt,
         "Tafel \xC3\x9C"
         "bersicht.jpg"},
        {"RFC 2231 name of any case", "attachment; FileName*=UTF-8''a%41", "filename", std::nullopt,
         "aA"},
        {"continuations joined as bytes",
         "attachment; filename*0*=utf-8''a%C3; filename*1*=%9Cb.txt", "filename", std::nullopt,
         "a\xC3\x9C"
         "b.txt"},
        {"continuations in any order", "attachment; filename*1=b.txt; filename*0=a", "filename",
         std::nullopt, "ab.txt"},
        {"only starred sections are percent-decoded",
         "attachment; filename*0*=iso-8859-1'fr'%E9; filename*2=c%41; filename*1=\"b\"", "filename",
         std::nullopt,
         "\xC3\xA9"
         "bc%41"},
        {"missing sections are passed over", "a/b; x*0=a; x*2=c", "x", std::nullopt, "ac"},
        {"a section number above 999 is not read", "a/b; x*1000=a; x*999=b", "x", std::nullopt,
         "b"},
        {"leading zeros are read leniently", "a/b; x*01=a", "x", std::nullopt, "a"},
        {"a section number that is no number is not read", "a/b; x*1a=a; x*=b", "x", std::nullopt,
         "b"},
        {"both forms", "attachment; filename=plain.txt; filename*=utf-8''ext.txt", "filename",
         "plain.txt", "ext.txt"},
        {"unknown charset read as UTF-8", "attachment; filename*=x-unknown''%E9%C3%A9", "filename",
         std::nullopt, R + "\xC3\xA9"},
        {"no charset read as UTF-8", "attachment; filename*=''%C3%A9", "filename", std::nullopt,
         "\xC3\xA9"},
        {"without quotes no charset", "attachment; filename*=abc%41", "filename", std::nullopt,
         "abcA"},
        {"broken percent stays", "attachment; filename*=utf-8''100%; x=1", "filename", std::nullopt,
         "100%"},
        {"broken percent digits stay", "attachment; filename*=utf-8''%zz%4", "filename",
         std::nullopt, "%zz%4"},
        {"quoted RFC 2231 value read leniently", "attachment; filename*=\"utf-8''a%41\"",
         "filename", std::nullopt, "aA"},
        {"Latin-1 converted", "attachment; filename*=iso-8859-1''caf%E9", "filename", std::nullopt,
         "caf\xC3\xA9"},
    };
    for (const LenientCase& c : cases) {
        SCOPED_TRACE(c.what);
        FieldParameters field;
        // The fault is compared in every row, so a body that lenient reading starts to refuse
        // shows up here even when the values still match.
        EXPECT_EQ(field.Read(c.body, ParameterMode::kLenient), FieldFault::kNone);
        const ParameterValue found = field.Find(c.name);
        EXPECT_EQ(found.hasValue, c.value.has_value());
        // A form that is absent must also leave its string empty, so a caller that reads the text
        // without looking at the flag gets nothing stale.
        EXPECT_EQ(found.value, c.value.value_or(""));
        EXPECT_EQ(found.hasExtended, c.extended.has_value());
        EXPECT_EQ(found.extended, c.extended.value_or(""));
    }
}

// The leading value comes back in lower case with white space and comments taken out, so "
// multipart / mixed (c) " compares equal to "multipart/mixed". Parameters after the first ';' have
// no part in it, and a field that starts with ';' gives an empty value.
TEST(FieldParameters, LeadingValue) {
    const struct {
        const char* what;
        std::string body;
        const char* value;
    } cases[] = {
        {"type", "text/plain", "text/plain"},
        {"lower case", "Multipart/Mixed; boundary=x", "multipart/mixed"},
        {"white space and comments go", " multipart / mixed (c) ; x=1", "multipart/mixed"},
        {"disposition", "ATTACHMENT; filename=a", "attachment"},
        {"folded", "inline\r\n ; filename=a", "inline"},
        {"empty", "", ""},
        {"no value", "; filename=a", ""},
        {"no subtype", "text; charset=x", "text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FieldParameters field;
        field.Read(c.body, ParameterMode::kLenient);
        EXPECT_EQ(field.Value(), c.value);
    }
}

// Repeats are no fault even in strict reading. They are counted instead, so each caller can decide
// whether an ambiguous field is acceptable.
TEST(FieldParameters, CountsRepeatsForTheCaller) {
    FieldParameters field;
    EXPECT_EQ(field.Read("multipart/mixed; boundary=a; BOUNDARY=b; x*0=1; x*0=2; x*1=3",
                         ParameterMode::kStrict),
              FieldFault::kNone);
    const ParameterValue boundary = field.Find("boundary");
    // The count takes in names of either case, boundary and BOUNDARY, while the value stays that
    // of the first.
    EXPECT_EQ(boundary.valueCount, 2u);
    EXPECT_EQ(boundary.value, "a");
    const ParameterValue x = field.Find("x");
    EXPECT_EQ(x.sectionRepeated, true);
    // Of the two sections numbered 0 the first wins, so "1" and then "3" from section 1 give "13";
    // the "2" is left out and only sectionRepeated tells of it.
    EXPECT_EQ(x.extended, "13");
    // Sections do not count as plain values: x occurs three times, yet never as "x=".
    EXPECT_EQ(field.Find("x").valueCount, 0u);
    // Find takes the bare name. A star belongs to the form of a parameter, not to its name, so
    // asking for "boundary*" finds nothing.
    const ParameterValue once = field.Find("boundary*");
    EXPECT_EQ(once.hasValue, false);
}

// A quoted string or comment left open runs to the end and takes in whatever would follow it.
TEST(FieldParameters, TellsOfAQuoteOrCommentLeftOpen) {
    struct Case {
        const char* body;
        ParameterMode mode;
        // Tells whether the reading ran into an open quote or comment, not whether the text holds
        // one somewhere; the strict row that stops before its quote expects false.
        bool unclosed;
    };
    // In the row with "esc", the backslash escapes the last quote, so that quote belongs to the
    // value and the string stays open. The nested comment needs as many closing brackets as
    // opening ones before x=1 is read again.
    const Case cases[] = {
        {"multipart/mixed; boundary=\"b\"", ParameterMode::kLenient, false},
        {"multipart/mixed; x=\"open", ParameterMode::kLenient, true},
        {"multipart/mixed; x=\"esc\\\"", ParameterMode::kLenient, true},
        {"multipart/mixed; (note", ParameterMode::kLenient, true},
        {"multipart/mixed (note", ParameterMode::kLenient, true},
        {"multipart/mixed; (a (b) c) x=1", ParameterMode::kLenient, false},
        // Behind junk that lenient reading passes over up to the next ';'.
        {"multipart/mixed; a b \"open", ParameterMode::kLenient, true},
        {"multipart/mixed; a=b (c", ParameterMode::kLenient, true},
        // A strict reading stops at its first fault, before the quote.
        {"multipart/mixed; a b; x=\"open", ParameterMode::kStrict, false},
        {"multipart/mixed; x=\"open", ParameterMode::kStrict, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        FieldParameters field;
        field.Read(c.body, c.mode);
        // Lenient reading returns no fault for an open quote, so in that mode this query is how
        // the caller learns of it.
        EXPECT_EQ(field.RunsUnclosed(), c.unclosed);
    }
}

TEST(FieldParameters, ValueOfASpan) {
    FieldParameters field;
    // Three shapes of value: a quoted one with an escape inside, a token, and an empty one at the
    // very end of the text.
    field.Read("a/b; x=\"q\\\"uote\"; y=plain; z=", ParameterMode::kLenient);
    std::vector<std::string> values;
    for (const ParameterSpan& span : field.Spans()) {
        // ValueOf removes the quotes and resolves the escapes, unlike cutting the span out of
        // Text(), which keeps both.
        values.push_back(field.ValueOf(span));
    }
    EXPECT_EQ(values, (std::vector<std::string>{"q\"uote", "plain", ""}));
}

TEST(FieldParameters, CharsetAndLanguage) {
    FieldParameters field;
    // Only section 0 carries the charset and language prefix, and it governs the later sections
    // too: %E4 and %FC are both read as ISO-8859-1 and give ä and ü.
    field.Read("attachment; filename*0*=ISO-8859-1'de-DE'%E4; filename*1*=%FC",
               ParameterMode::kLenient);
    const ParameterValue found = field.Find("filename");
    // The charset is handed back as written, not in lower case.
    EXPECT_EQ(found.charset, "ISO-8859-1");
    EXPECT_EQ(found.language, "de-DE");
    EXPECT_EQ(found.extended, "\xC3\xA4\xC3\xBC");
    EXPECT_EQ(found.sectionRepeated, false);
}

// Spans point into the unfolded text: a caller can cut a parameter out or put one in its place.
TEST(FieldParameters, SpansOfTheParameters) {
    FieldParameters field;
    // The body has one parameter with a comment behind it, one without a space before it, one
    // without '=' and one with an empty value, since each of these could shift the bounds of a
    // span.
    field.Read("multipart/mixed;\r\n boundary=\"a;b\" (c);charset=utf-8; bad; x=",
               ParameterMode::kLenient);
    // Offsets count in this unfolded text, not in the body given to Read. The CR LF is gone here,
    // so boundary begins at 17 and not at 19; using a span on the original body would cut at the
    // wrong place.
    EXPECT_EQ(field.Text(), "multipart/mixed; boundary=\"a;b\" (c);charset=utf-8; bad; x=");
    EXPECT_EQ(field.Text().substr(field.ValueBegin(), field.ValueEnd() - field.ValueBegin()),
              "multipart/mixed");
    std::vector<std::string> names;
    std::vector<std::string> whole;
    std::vector<std::string> values;
    for (const ParameterSpan& span : field.Spans()) {
        names.emplace_back(field.NameOf(span));
        // A span reaches from the first byte of the name to the end of the value. The ';' and any
        // comment around it stay outside, so a caller that cuts a parameter out has to deal with
        // them itself.
        whole.push_back(field.Text().substr(span.begin, span.end - span.begin));
        // The cut keeps the quotes. For boundary, valueBegin is 26 and end is 31, which is "a;b"
        // with both of its quotes.
        values.push_back(field.Text().substr(span.valueBegin, span.end - span.valueBegin));
    }
    // "bad" has no '=' and so gets no span; the list is not one entry for each ';' in the text.
    EXPECT_EQ(names, (std::vector<std::string>{"boundary", "charset", "x"}));
    // For "x=" the value begins where the span ends. An empty value still has a place, at which
    // new text can be inserted.
    EXPECT_EQ(whole, (std::vector<std::string>{"boundary=\"a;b\"", "charset=utf-8", "x="}));
    EXPECT_EQ(values, (std::vector<std::string>{"\"a;b\"", "utf-8", ""}));
}

// Strict reading stops at the first fault and gives the place where it was seen. Forms that are
// merely unusual, such as comments, a trailing ';' or RFC 2231 sections, are no faults.
TEST(FieldParameters, StrictFaults) {
    const struct {
        const char* what;
        std::string body;
        FieldFault fault;
        // The offset names the byte at fault: in "boundary=a:b" the colon is at 27. Where
        // something is missing it names the place where it was expected, so "text/plain; charset"
        // gives 19, the length of the text. An open quote or comment is named by its opening byte,
        // a bad section by its '*', and a bad type by the first byte after leading blanks.
        std::size_t offset;
    } cases[] = {
        {"good type", "text/plain; charset=utf-8", FieldFault::kNone, 0},
        {"good disposition", "attachment; filename=\"a b.pdf\"", FieldFault::kNone, 0},
        {"trailing ';'", "attachment;", FieldFault::kNone, 0},
        {"comments", "text/plain (c); charset (x) = utf-8 (y)", FieldFault::kNone, 0},
        {"RFC 2231 forms", "a/b; x*=utf-8''%41; y*0*=''b; y*1*=%41; y*2=c", FieldFault::kNone, 0},
        {"unclosed quote", "text/plain; charset=\"utf-8", FieldFault::kUnclosedQuote, 20},
        {"unclosed comment", "text/plain (x", FieldFault::kUnclosedComment, 11},
        {"unclosed comment after a value", "a/b; c=d (x", FieldFault::kUnclosedComment, 9},
        {"blank inside the type", "text plain", FieldFault::kBadValue, 0},
        {"no subtype", "text/", FieldFault::kBadValue, 0},
        {"no type", " /plain", FieldFault::kBadValue, 1},
        {"two slashes", "text/pl/ain", FieldFault::kBadValue, 0},
        {"quoted type", "\"text/plain\"", FieldFault::kBadValue, 0},
        {"empty", "", FieldFault::kBadValue, 0},
        {"no name", "text/plain; =x", FieldFault::kMissingName, 12},
        {"no '='", "text/plain; charset", FieldFault::kMissingEquals, 19},
        {"no value", "text/plain; charset=", FieldFault::kMissingValue, 20},
        {"tspecial in a value", "multipart/mixed; boundary=a:b", FieldFault::kBadValueByte, 27},
        {"text after a value", "text/plain; a=b c", FieldFault::kTextAfterValue, 16},
        {"section above 999", "text/plain; a*1000=b", FieldFault::kBadSection, 13},
        {"section with a leading zero", "text/plain; a*01=b", FieldFault::kBadSection, 13},
        {"section that is no number", "text/plain; a*x=b", FieldFault::kBadSection, 13},
        {"a name that is only '*'", "text/plain; *=b", FieldFault::kBadSection, 12},
        {"RFC 2231 value without charset quotes", "a/b; x*=utf-8%41", FieldFault::kBadExtendedValue,
         8},
        {"quoted RFC 2231 value", "a/b; x*=\"utf-8''a\"", FieldFault::kBadExtendedValue, 8},
        {"a tspecial in a token", "a/b; x=a@b", FieldFault::kBadValueByte, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FieldParameters field;
        EXPECT_EQ(field.Read(c.body, ParameterMode::kStrict), c.fault);
        // FaultOffset is asked only after a fault; the 0 in the rows without one is not compared.
        if (c.fault != FieldFault::kNone) {
            EXPECT_EQ(field.FaultOffset(), c.offset);
        }
        // The same body is read once more leniently, which shows that each fault here is a matter
        // of mode: none of these texts makes lenient reading fail.
        FieldParameters lenient;
        EXPECT_EQ(lenient.Read(c.body, ParameterMode::kLenient), FieldFault::kNone);
    }
}

// Hostile fields stay linear and keep nothing for what they cannot use.
TEST(FieldParameters, HostileFields) {
    FieldParameters field;
    // Ten million empty parameters must leave no spans behind, or the memory used would be many
    // times the size of the field.
    field.Read("a/b" + std::string(10000000, ';'), ParameterMode::kLenient);
    EXPECT_EQ(field.Spans().size(), 0u);
    std::string continuations = "a/b";
    for (int i = 0; i < 100000; ++i) {
        // Section 99999 is above the limit of 999, so these parameters are read and get spans, but
        // Find cannot use them for a value.
        continuations += "; x*99999=a";
    }
    field.Read(continuations, ParameterMode::kLenient);
    // Without a bound all 100,000 are kept. The later reads use the same object and find fewer
    // spans, so Read has to start afresh each time.
    EXPECT_EQ(field.Spans().size(), 100000u);
    EXPECT_EQ(field.Find("x").hasExtended, false);
    // With a bound on the parameters, the reading ends there and keeps what it read.
    std::string many = "a/b; first=1";
    // The loop adds 999 parameters to "first", so "last" is number 1001, just beyond the first
    // bound and just inside the second.
    for (int i = 1; i < 1000; ++i) {
        many += ";a=b";
    }
    many += "; last=2";
    for (ParameterMode mode : {ParameterMode::kLenient, ParameterMode::kStrict}) {
        SCOPED_TRACE(mode == ParameterMode::kLenient ? "lenient" : "strict");
        // Reaching the bound is no fault even in strict mode. A caller that needs to know whether
        // the field was cut short cannot learn it from this result.
        EXPECT_EQ(field.Read(many, mode, 1000), FieldFault::kNone);
        EXPECT_EQ(field.Spans().size(), 1000u);
        EXPECT_EQ(field.Find("first").value, "1");
        EXPECT_EQ(field.Find("last").hasValue, false);
        EXPECT_EQ(field.Read(many, mode, 1001), FieldFault::kNone);
        // One more parameter allowed is enough to bring in "last", which pins the bound as the
        // number of parameters kept and not one less.
        EXPECT_EQ(field.Find("last").value, "2");
    }
    EXPECT_EQ(field.Read(continuations, ParameterMode::kStrict), FieldFault::kBadSection);
    std::string quotes = "a/b; x=" + std::string(1000000, '"');
    // Strings that open and close a million times test the search for the end of a quote; looking
    // through the whole rest from each one would take quadratic time.
    EXPECT_EQ(field.Read(quotes, ParameterMode::kLenient), FieldFault::kNone);
    std::string comments = "a/b" + std::string(1000000, '(');
    // A million open comments nest a million deep and none closes. A reader that called itself for
    // each level could run out of stack here.
    EXPECT_EQ(field.Read(comments, ParameterMode::kLenient), FieldFault::kNone);
    // What stood before the open comment is still the leading value.
    EXPECT_EQ(field.Value(), "a/b");
}

}  // namespace
