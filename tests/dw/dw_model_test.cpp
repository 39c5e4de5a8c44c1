// The Dw* composer and parser model on its own: fields, media types, multipart bodies, assembly.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dw/dw_entity.h"
#include "dw/dw_part_reader.h"

namespace zuattach::dw {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

Fields FieldsOf(const DwHeaders& headers) {
    Fields fields;
    for (size_t i = 0; i < headers.NumFields(); ++i) {
        fields.emplace_back(headers.FieldAt(i).FieldNameStr(), headers.FieldAt(i).FieldBodyStr());
    }
    return fields;
}

Fields FieldsOf(DwEntity& entity) {
    return FieldsOf(entity.Headers());
}

Fields ParsePartFields(const std::string& text) {
    DwBodyPart part(text);
    part.Parse();
    return FieldsOf(part);
}

void AddField(DwHeaders& headers, const std::string& name, const std::string& body) {
    DwField field;
    field.SetFieldNameStr(name);
    field.SetFieldBodyStr(body);
    headers.AddField(std::move(field));
}

DwBodyPart NewPart(const Fields& fields) {
    DwBodyPart part;
    for (const auto& field : fields) {
        AddField(part.Headers(), field.first, field.second);
    }
    return part;
}

std::vector<Fields> PartFields(DwMessage& message) {
    std::vector<Fields> parts;
    for (size_t i = 0; i < message.Body().NumBodyParts(); ++i) {
        parts.push_back(FieldsOf(message.Body().BodyPartAt(i)));
    }
    return parts;
}

struct HeaderCase {
    const char* what;
    const char* text;
    Fields fields;
};

TEST(MimeHeaders, ParseTable) {
    const HeaderCase cases[] = {
        {"CRLF", "A: 1\r\nB: 2\r\n\r\nbody", {{"A", "1"}, {"B", "2"}}},
        {"bare LF", "A: 1\nB: 2\n\nbody", {{"A", "1"}, {"B", "2"}}},
        {"no white space after colon", "A:1\r\n", {{"A", "1"}}},
        {"tabs and spaces after colon go", "A: \t 1\r\n", {{"A", "1"}}},
        {"white space at the end stays", "A: 1 \t\r\n", {{"A", "1 \t"}}},
        {"empty body", "A:\r\nB: \r\n", {{"A", ""}, {"B", ""}}},
        {"fold keeps the white space",
         "A: one\r\n two\r\n\tthree\r\nB: 2\r\n",
         {{"A", "one two\tthree"}, {"B", "2"}}},
        {"fold after an empty first line", "A:\r\n  x\r\n", {{"A", "  x"}}},
        {"name up to the first colon", "A: b: c\r\n", {{"A", "b: c"}}},
        {"names keep their case", "content-ID: x\r\n", {{"content-ID", "x"}}},
        {"repeated names stay apart", "A: 1\r\nA: 2\r\n", {{"A", "1"}, {"A", "2"}}},
        {"mbox separator skipped",
         "From someone Mon Jan  1 00:00:00 2001\r\nA: 1\r\n",
         {{"A", "1"}}},
        {"a line that is no field ends the header",
         "A: 1\r\nnot a field\r\nB: 2\r\n",
         {{"A", "1"}}},
        {"a name with a space is no name", "A B: 1\r\n", {}},
        {"a field without a name is dropped", ":x\r\n y\r\nA: 1\r\n", {{"A", "1"}}},
        {"a leading continuation belongs to nothing", " x\r\nA: 1\r\n", {{"A", "1"}}},
        {"the header may end with the text", "A: 1", {{"A", "1"}}},
        {"CR at the very end is a line end", "A: 1\r", {{"A", "1"}}},
        {"8-bit bytes in a body", "A: \xc3\xa9t\xe9\r\n", {{"A", "\xc3\xa9t\xe9"}}},
        {"empty text", "", {}},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.fields, ParsePartFields(c.text));
    }
}

// Fields added by name and body keep their texts however many follow, short or long, and
// after the headers move.
TEST(MimeHeaders, AddedFieldsKeepTheirText) {
    DwHeaders headers;
    Fields expected;
    for (size_t i = 0; i < 300; ++i) {
        const std::string name = "X-" + std::to_string(i);
        const std::string body(i % 50 == 49 ? 5000 + i : i % 7, static_cast<char>('a' + i % 26));
        headers.AddField(name, body);
        expected.emplace_back(name, body);
    }
    EXPECT_EQ(FieldsOf(headers), expected);
    DwHeaders moved(std::move(headers));
    EXPECT_EQ(FieldsOf(moved), expected);
    DwHeaders assigned;
    assigned.AddField("A", "1");
    assigned = std::move(moved);
    EXPECT_EQ(FieldsOf(assigned), expected);
}

// A copy of a parsed field holds its own text, so headers given copies outlive the entity.
TEST(MimeHeaders, AddedCopiesOutliveTheParsedText) {
    DwHeaders headers;
    {
        DwMessage message(std::string("A: 1\r\nB: two\r\n folded\r\n\r\nbody"));
        message.Parse();
        for (size_t i = 0; i < message.Headers().NumFields(); ++i) {
            headers.AddField(message.Headers().FieldAt(i));
        }
    }
    EXPECT_EQ((Fields{{"A", "1"}, {"B", "two folded"}}), FieldsOf(headers));
}

TEST(MimeHeaders, BodyPartKeepsItsBodyAsText) {
    DwBodyPart part(
        std::string("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nX: 1\r\n--b--\r\n"));
    part.Parse();
    EXPECT_EQ(0u, part.Body().NumBodyParts());
    part.Assemble();
    EXPECT_EQ("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nX: 1\r\n--b--\r\n",
              part.AsString());
}

TEST(MimeHeaders, MimeVersionAndContentTypeAreFoundWithoutRegardToCase) {
    DwMessage message(std::string("mime-version: 1.0\r\ncontent-type: TEXT/plain\r\n\r\n"));
    message.Parse();
    EXPECT_TRUE(message.Headers().HasMimeVersion());
    EXPECT_EQ("1.0", message.Headers().MimeVersion().AsString());
    EXPECT_FALSE(message.Headers().ContentType().IsMultipart());
    EXPECT_EQ(2u, message.Headers().NumFields());

    DwMessage fresh;
    EXPECT_FALSE(fresh.Headers().HasMimeVersion());
    fresh.Headers().MimeVersion().FromString("1.0");
    EXPECT_TRUE(fresh.Headers().HasMimeVersion());
    EXPECT_EQ((Fields{{"MIME-Version", "1.0"}}), FieldsOf(fresh));
}

TEST(MimeMediaType, ParseTable) {
    struct Case {
        const char* text;
        bool multipart;
        const char* boundary;
    };
    const Case cases[] = {
        {"multipart/mixed; boundary=abc", true, "abc"},
        {"Multipart/Mixed; BOUNDARY=\"a b;c\"", true, "a b;c"},
        {"multipart/mixed;boundary=\"q\\\"x\"", true, "q\"x"},
        {" multipart / mixed ; boundary = abc ", true, "abc"},
        {"multipart/mixed; charset=x; boundary=second; boundary=third", true, "second"},
        {"multipart/mixed; boundary=\"ends in space \"", true, "ends in space"},
        {"multipart/mixed", true, ""},
        {"multipart/signed; boundary*=\"us-ascii'en'Ee%41%3b\"", true, "EeA;"},
        {"multipart/mixed; boundary*1=\"cd\"; boundary*0*=''ab%20", true, "ab cd"},
        {"multipart/mixed; boundary*=x''y; boundary=plain", true, "plain"},
        {"multipart", false, ""},
        {"multipart/mixed/x; boundary=a", false, "a"},
        {"text/plain; boundary=a", false, "a"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DwMediaType type(c.text);
        type.Parse();
        EXPECT_EQ(c.multipart, type.IsMultipart());
        EXPECT_EQ(c.boundary, type.Boundary());
        EXPECT_EQ(c.text, type.AsString()) << "a parsed type is written as it came";
    }
}

TEST(MimeMediaType, SettingWritesTheTypeAnew) {
    DwMediaType type;
    type.SetType(kTypeMultipart);
    type.SetSubtype(kSubtypeMixed);
    EXPECT_EQ("multipart/mixed", type.AsString());
    type.SetBoundary("b=1");
    EXPECT_EQ("multipart/mixed; boundary=\"b=1\"", type.AsString());

    DwMediaType parsed("multipart/related; type=x; boundary=old");
    parsed.Parse();
    parsed.SetBoundary("new");
    EXPECT_EQ("multipart/related; type=x; boundary=new", parsed.AsString());

    // A boundary added to a type that had none leaves the text before it alone.
    DwMediaType odd("Multipart/Signed; protocol ; ");
    odd.Parse();
    odd.SetBoundary("b");
    EXPECT_EQ("Multipart/Signed; protocol; boundary=b", odd.AsString());

    // A fold at the end goes with the white space after it: its line break would end the field.
    DwMediaType folded("multipart/related;\r\n\t;;");
    folded.Parse();
    folded.SetBoundary("b");
    EXPECT_EQ("multipart/related; boundary=b", folded.AsString());
}

struct MultipartCase {
    const char* what;
    const char* text;
    std::vector<Fields> parts;
};

TEST(MimeMultipart, SplitTable) {
    const MultipartCase cases[] = {
        {"plain",
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nA: 1\r\n\r\n--b\r\nB: "
         "2\r\n--b--\r\n",
         {{{"A", "1"}}, {{"B", "2"}}}},
        {"quoted boundary, bare LF",
         "Content-Type: multipart/mixed; boundary=\"x y\"\n\n--x y\nA: 1\n--x y--\n",
         {{{"A", "1"}}}},
        {"preamble and epilogue ignored",
         "Content-Type: multipart/mixed; boundary=b\r\n\r\npreamble\r\n--b\r\nA: "
         "1\r\n--b--\r\nepilogue\r\n--b\r\nC: 3\r\n",
         {{{"A", "1"}}}},
        {"transport padding",
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b \t\r\nA: 1\r\n--b-- \r\n",
         {{{"A", "1"}}}},
        {"missing close delimiter",
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nA: 1\r\n--b\r\nB: 2\r\n\r\nbody",
         {{{"A", "1"}}, {{"B", "2"}}}},
        {"lines that only begin with the delimiter are text",
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nA: 1\r\n\r\n--bc\r\n--b "
         "x\r\n--b--\r\n",
         {{{"A", "1"}}}},
        {"a longer part after a short one, a field without a line end last",
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nA: 1\r\n--b\r\nLong: "
         "0123456789012345678901234567890123456789\r\n folded\r\n--b\r\nC: 3",
         {{{"A", "1"}},
          {{"Long", "0123456789012345678901234567890123456789 folded"}},
          {{"C", "3"}}}},
        {"empty part",
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\n--b--\r\n",
         {{}}},
        {"repeated delimiters add no part",
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n--b\r\nA: 1\r\n--b\r\n--b--\r\n",
         {{{"A", "1"}}}},
        {"field name and type match without regard to case",
         "content-type: MULTIPART/x; Boundary=b\r\n\r\n--b\r\nA: 1\r\n--b--\r\n",
         {{{"A", "1"}}}},
        {"the first Content-Type counts",
         "Content-Type: text/plain\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nA: "
         "1\r\n--b--\r\n",
         {}},
        {"no boundary, no parts", "Content-Type: multipart/mixed\r\n\r\n--\r\nA: 1\r\n", {}},
        {"no delimiter, no parts", "Content-Type: multipart/mixed; boundary=b\r\n\r\nA: 1\r\n", {}},
        {"nested parts stay inside their part",
         "Content-Type: multipart/mixed; boundary=out\r\n\r\n--out\r\nContent-Type: "
         "multipart/mixed; boundary=in\r\n\r\n--in\r\nI: 1\r\n--in--\r\n--out\r\nB: "
         "2\r\n--out--\r\n",
         {{{"Content-Type", "multipart/mixed; boundary=in"}}, {{"B", "2"}}}},
    };
    for (const MultipartCase& c : cases) {
        SCOPED_TRACE(c.what);
        DwMessage message{std::string(c.text)};
        message.Parse();
        EXPECT_EQ(c.parts, PartFields(message));

        // The reader gives the same fields, one part at a time.
        DwPartReader reader(c.text);
        EXPECT_EQ(FieldsOf(reader.Headers()), FieldsOf(message.Headers()));
        std::vector<Fields> parts;
        while (reader.NextPart()) {
            parts.push_back(FieldsOf(reader.PartHeaders()));
        }
        EXPECT_EQ(c.parts, parts);
        EXPECT_FALSE(reader.NextPart());
    }
}

TEST(MimeAssemble, RecordEntityAndMessageBytes) {
    DwBodyPart part;
    AddField(part.Headers(), "Content-Description", "x.doc");
    AddField(part.Headers(), "Content-ID", "a1");
    part.Assemble();
    EXPECT_EQ("Content-Description: x.doc\r\nContent-ID: a1\r\n\r\n", part.AsString());

    DwMessage message;
    message.Headers().MimeVersion().FromString("1.0");
    DwMediaType& type = message.Headers().ContentType();
    type.SetType(kTypeMultipart);
    type.SetSubtype(kSubtypeMixed);
    type.SetBoundary("b");
    message.Body().AddBodyPart(NewPart({{"A", "1"}}));
    message.Body().AddBodyPart(NewPart({}));
    message.Assemble();
    EXPECT_EQ(
        "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
        "--b\r\nA: 1\r\n\r\n\r\n--b\r\n\r\n\r\n--b--\r\n",
        message.AsString());
}

TEST(MimeAssemble, RoundTripKeepsFieldsAndPartsExactly) {
    DwMessage message;
    message.Headers().MimeVersion().FromString("1.0");
    message.Headers().ContentType().SetType(kTypeMultipart);
    message.Headers().ContentType().SetSubtype(kSubtypeMixed);
    AddField(message.Headers(), "Message-ID", "<m1@example>");
    AddField(message.Headers(), "X-Empty", "");
    AddField(message.Headers(), "X-Inner-Space", "a  b\tc: d");
    const std::vector<Fields> parts = {
        {{"Content-Description", "r\xe9sum\xe9.doc"}, {"Content-ID", "c1"}},
        {{"--not-a-delimiter", "x"}, {"Content-ID", "c2"}},
        {},
    };
    for (const Fields& fields : parts) {
        message.Body().AddBodyPart(NewPart(fields));
    }
    message.Assemble();

    DwMessage parsed(message.AsString());
    parsed.Parse();
    EXPECT_EQ(FieldsOf(message), FieldsOf(parsed));
    EXPECT_EQ(parts, PartFields(parsed));
    EXPECT_NE(message.Headers().ContentType().Boundary(), "");
}

TEST(MimeAssemble, GeneratedBoundaryIsDerivedFromTheContent) {
    auto assemble = [](const std::string& value) {
        DwMessage message;
        message.Headers().ContentType().SetType(kTypeMultipart);
        message.Headers().ContentType().SetSubtype(kSubtypeMixed);
        message.Body().AddBodyPart(NewPart({{"A", value}}));
        message.Assemble();
        return message.Headers().ContentType().Boundary();
    };
    EXPECT_EQ(assemble("one"), assemble("one"));
    EXPECT_NE(assemble("one"), assemble("two"));
}

// A part whose body holds lines that begin with the first boundary choices makes the
// boundary longer until no line begins with the delimiter.
TEST(MimeAssemble, GeneratedBoundaryAvoidsEveryLineOfTheParts) {
    auto boundaryFor = [](const std::string& body) {
        DwMessage message;
        message.Headers().ContentType().SetType(kTypeMultipart);
        message.Headers().ContentType().SetSubtype(kSubtypeMixed);
        message.Body().AddBodyPart(NewPart({{"A", "1"}}));
        // The part's body comes from parsing, the only way a part gets one.
        DwMessage source("Content-Type: multipart/mixed; boundary=s\r\n\r\n--s\r\nA: 1\r\n\r\n" +
                         body + "\r\n--s--\r\n");
        source.Parse();
        message.Body().AddBodyPart(source.Body().RemoveBodyPartAt(0));
        message.Assemble();
        return std::make_pair(message.Headers().ContentType().Boundary(), message.AsString());
    };

    // Feed back the boundary chosen each time, so every earlier choice is a line of the part.
    std::string body;
    std::string boundary;
    for (int round = 0; round < 3; ++round) {
        auto result = boundaryFor(body);
        EXPECT_GT(result.first.size(), boundary.size()) << round;
        boundary = result.first;
        DwMessage parsed(result.second);
        parsed.Parse();
        ASSERT_EQ(2u, parsed.Body().NumBodyParts()) << round;
        body += "--" + boundary + "\r\n";
    }
    auto last = boundaryFor(body);
    EXPECT_EQ(std::string::npos, ("\n" + body).find("\n--" + last.first));
}

TEST(MimeAssemble, MultipartWithoutPartsKeepsItsBodyText) {
    DwMessage message(
        std::string("Content-Type: multipart/mixed; boundary=b\r\n\r\nno parts here\r\n"));
    message.Parse();
    EXPECT_EQ(0u, message.Body().NumBodyParts());
    message.Assemble();
    EXPECT_EQ("Content-Type: multipart/mixed; boundary=b\r\n\r\nno parts here\r\n",
              message.AsString());
}

// Each length is that of the text assembled with only so many of the first parts.
TEST(MimeAssemble, AssembledLengthsOfEveryNumberOfParts) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"parts with bodies, bare LF",
         "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"b b\"\n\n--b b\nA: "
         "1\n\nbody\n--b b\nB: 2\n folded\n\n--b b \nC: 3\n\ntwo\nlines\n--b b--\n"},
        {"no parts", "Content-Type: multipart/mixed; boundary=b\r\n\r\nno parts here\r\n"},
        {"not multipart", "Content-Type: text/plain\r\n\r\n--b\r\nA: 1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DwMessage message(c.text);
        message.Parse();
        const std::vector<size_t> lengths = message.AssembledLengths();
        ASSERT_EQ(lengths.size(), message.Body().NumBodyParts() + 1);
        for (size_t kept = lengths.size(); kept-- > 0;) {
            message.Body().KeepBodyParts(kept);
            message.Assemble();
            EXPECT_EQ(lengths[kept], message.AsString().size()) << kept << " parts";
        }
    }

    // Parts made without a boundary count with the one Assemble makes for them.
    DwMessage made;
    made.Headers().ContentType().SetType(kTypeMultipart);
    made.Headers().ContentType().SetSubtype(kSubtypeMixed);
    made.Body().AddBodyPart(NewPart({{"A", "1"}}));
    made.Body().AddBodyPart(NewPart({{"B", "2"}}));
    const std::vector<size_t> lengths = made.AssembledLengths();
    made.Assemble();
    EXPECT_EQ(lengths.back(), made.AsString().size());
}

TEST(MimeBody, RemoveCopyAndAssign) {
    DwMessage message(
        std::string("Content-Type: multipart/mixed; boundary=b\r\nX: 1\r\n\r\n--b\r\nA: "
                    "1\r\n--b\r\nB: 2\r\n--b--\r\n"));
    message.Parse();
    DwMessage copy;
    copy = message;

    DwBodyPart removed = message.Body().RemoveBodyPartAt(0);
    EXPECT_EQ((Fields{{"A", "1"}}), FieldsOf(removed));
    EXPECT_EQ((std::vector<Fields>{{{"B", "2"}}}), PartFields(message));
    EXPECT_EQ((std::vector<Fields>{{{"A", "1"}}, {{"B", "2"}}}), PartFields(copy));

    DwField fieldCopy(copy.Headers().FieldAt(0));
    copy.Headers().ContentType().SetBoundary("changed");
    EXPECT_EQ("multipart/mixed; boundary=b", fieldCopy.FieldBodyStr());

    message.Assemble();
    EXPECT_EQ(
        "Content-Type: multipart/mixed; boundary=b\r\nX: 1\r\n\r\n--b\r\nB: 2\r\n\r\n\r\n--b--\r\n",
        message.AsString());

    // The removed part holds its own text: the message it came from is gone.
    message = DwMessage();
    EXPECT_EQ((Fields{{"A", "1"}}), FieldsOf(removed));
}

}  // namespace

}  // namespace zuattach::dw
