// The tool's readers of outside text that work without the library: byte escapes, the JSON
// form and the detection of the input form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "byte_escape.h"
#include "input_form.h"
#include "json_form.h"

namespace zuattach::cli {
namespace {

// A percent sign has to be escaped itself, or the bytes "%25" would read back as "%". Each row is
// checked in both directions.
TEST(ByteEscape, EscapesPercentAndBytesThatAreNotUtf8) {
    struct Case {
        std::string bytes;
        std::string escaped;
    };
    // Bytes of a broken sequence are escaped one by one, and valid text around them stays:
    // "\xE2\x82x" becomes "%E2%82x".
    const Case cases[] = {
        {"", ""},
        {"report.pdf", "report.pdf"},
        {"100%.txt", "100%25.txt"},
        {"%25", "%2525"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},              // U+00E9
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},            // U+20AC
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},    // U+1F600
        {"\xFF", "%FF"},                             // never UTF-8
        {"a\x80z", "a%80z"},                         // lone continuation byte
        {"\xC0\xAF", "%C0%AF"},                      // overlong "/"
        {"\xE0\x80\xAF", "%E0%80%AF"},               // overlong, three bytes
        {"\xED\xA0\x80", "%ED%A0%80"},               // surrogate U+D800
        {"\xF4\x90\x80\x80", "%F4%90%80%80"},        // above U+10FFFF
        {"\xE2\x82", "%E2%82"},                      // cut short at the end
        {"\xE2\x82x", "%E2%82x"},                    // cut short before ASCII
        {"\xC3\xA9\xC3", "\xC3\xA9%C3"},             // valid, then a cut lead byte
        {"tab\there\r\n\x1F", "tab\there\r\n\x1F"},  // JSON escapes these itself
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeBytes(c.bytes), c.escaped) << c.escaped;
        std::string back;
        ASSERT_TRUE(UnescapeBytes(c.escaped, back)) << c.escaped;
        EXPECT_EQ(back, c.bytes) << c.escaped;
    }
}

TEST(ByteEscape, EveryByteAndPairOfBytesComesBack) {
    for (int first = 1; first < 256; ++first) {
        // The step of 3 samples the second byte and meets both 0 and 255, giving 255 * 86 = 21930
        // pairs.
        for (int second = 0; second < 256; second += 3) {
            // The braces make a string of exactly two characters, so a second byte of 0 is kept
            // and not taken for an end.
            const std::string bytes = {static_cast<char>(first), static_cast<char>(second)};
            const std::string escaped = EscapeBytes(bytes);
            ASSERT_NE(Utf8SequenceLength(escaped), 0u);
            std::string back;
            ASSERT_TRUE(UnescapeBytes(escaped, back));
            // ASSERT ends the test at the first bad pair instead of printing thousands of
            // failures, and the message gives the two bytes as numbers.
            ASSERT_EQ(back, bytes) << first << " " << second;
        }
    }
}

TEST(ByteEscape, UnescapeRefusesAPercentWithoutTwoHexDigits) {
    // In "%%41" the first percent sign is followed by another one, which is no hex digit, so the
    // text is refused although "%41" alone would be read.
    for (const char* text : {"%", "%4", "a%", "%G1", "%1G", "%%41", "50% off"}) {
        std::string bytes;
        EXPECT_FALSE(UnescapeBytes(text, bytes)) << text;
    }
    std::string bytes;
    // Hex digits are read in either case, while EscapeBytes writes them in upper case.
    ASSERT_TRUE(UnescapeBytes("%c3%A9%2a", bytes));
    EXPECT_EQ(bytes, "\xC3\xA9*");
}

TEST(ByteEscape, PrintableShowsControlAndBrokenBytesAsHex) {
    EXPECT_EQ(Printable("a.txt"), "a.txt");
    EXPECT_EQ(Printable("a\r\nb"), "a\\x0D\\x0Ab");
    // DEL and the lone 0xFF are shown as hex, but the valid two-byte sequence after them stays as
    // it is.
    EXPECT_EQ(Printable("\x7F\xFF\xC3\xA9"), "\\x7F\\xFF\xC3\xA9");
}

// Holds what is hard to carry through JSON: a percent sign, bytes that are not UTF-8, a control
// character, line breaks, an empty record, and an empty name with an empty value.
ListModel SampleList() {
    ListModel list;
    list.listTags = {{"Message-ID", "<m1@example.com>"}, {"X-Odd", "100% \xFF\x01"}};
    list.records = {{{"Content-Description", "a.txt"}, {"Content-ID", "c1"}},
                    {},
                    {{"", ""}, {"\xC3\xA9t\xE9", "line\r\nbreak"}}};
    return list;
}

// Two kinds of escape meet here. JSON puts a backslash before the quotes, and the byte 0xFF, which
// JSON text cannot hold, becomes "%FF".
TEST(JsonForm, WritesTheDocumentedLayout) {
    ListModel list;
    list.listTags = {{"Message-ID", "m1"}};
    list.records = {{{"Content-Description", "a \"b\".txt"}, {"Content-ID", "c\xFF"}}};
    EXPECT_EQ(WriteJson(list),
              "{\n"
              "  \"tags\": {\n"
              "    \"Message-ID\": \"m1\"\n"
              "  },\n"
              "  \"records\": [\n"
              "    {\n"
              "      \"Content-Description\": \"a \\\"b\\\".txt\",\n"
              "      \"Content-ID\": \"c%FF\"\n"
              "    }\n"
              "  ]\n"
              "}\n");
    // Empty members are still written, as {} and [] on their own line.
    EXPECT_EQ(WriteJson(ListModel{}), "{\n  \"tags\": {},\n  \"records\": []\n}\n");
}

TEST(JsonForm, ReadsBackWhatItWrites) {
    const ListModel list = SampleList();
    ListModel back;
    std::string problem;
    ASSERT_TRUE(ReadJson(WriteJson(list), back, problem)) << problem;
    // The comparison covers the order of the records and the empty one between them, as well as
    // names and values.
    EXPECT_EQ(back, list);
}

TEST(JsonForm, ReadsCompactTextAndLeavesOutMissingMembers) {
    struct Case {
        const char* text;
        std::size_t listTags;
        std::size_t records;
    };
    // The second text starts with a UTF-8 byte order mark, which is skipped. The third has
    // "records" before "tags", so the order of the members is free, and an empty object counts as
    // a record.
    const Case cases[] = {
        {"{}", 0, 0},
        {"\xEF\xBB\xBF {\"records\":[{}]}", 0, 1},
        {"{\"records\":[{\"Content-ID\":\"c1\"},{}],\"tags\":{\"a\":\"1\",\"b\":\"2\"}}", 2, 2},
    };
    for (const Case& c : cases) {
        ListModel list;
        std::string problem;
        ASSERT_TRUE(ReadJson(c.text, list, problem)) << c.text << ": " << problem;
        EXPECT_EQ(list.listTags.size(), c.listTags) << c.text;
        EXPECT_EQ(list.records.size(), c.records) << c.text;
    }
}

TEST(JsonForm, RefusesWhatIsNotTheListForm) {
    struct Case {
        std::string text;
        // A search finds it, so a row can give the start or the middle of a longer message.
        const char* problem;  // a part of the message
    };
    const Case cases[] = {
        {"", "not valid JSON"},
        {"[]", "the list must be a JSON object, not an array"},
        {"\"x\"", "the list must be a JSON object, not a string"},
        {"{\"tags\":{}} x", "not valid JSON"},
        {"{\"tags\":{},}", "not valid JSON"},
        {"{\"Tags\":{}}", "unknown member \"Tags\""},
        {"{\"tags\":{},\"tags\":{}}", "\"tags\" occurs twice"},
        {"{\"tags\":[]}", "\"tags\" must be an object, not an array"},
        {"{\"records\":{}}", "\"records\" must be an array, not an object"},
        {"{\"records\":[[]]}", "record 0 must be an object, not an array"},
        {"{\"records\":[{},\"x\"]}", "record 1 must be an object, not a string"},
        {"{\"tags\":{\"a\":1}}", "list tags: the value of \"a\" must be a string, not a number"},
        {"{\"records\":[{\"a\":{\"b\":\"c\"}}]}", "record 0: the value of \"a\" must be a string"},
        {"{\"records\":[{\"a\":\"1\",\"a\":\"2\"}]}", "record 0: the tag name \"a\" occurs twice"},
        {"{\"tags\":{\"A\":\"1\",\"%41\":\"2\"}}", "the tag name \"A\" occurs twice"},
        {"{\"tags\":{\"a\":\"x\\u0000y\"}}", "holds a NUL byte"},
        {"{\"tags\":{\"a%00\":\"x\"}}", "holds a NUL byte"},
        {"{\"tags\":{\"a\":\"50% off\"}}", "not followed by two hex digits"},
        {"{\"tags\":{\"a\":\"\xFF\"}}", "not valid JSON"},
        {"{\"records\":[" + std::string(10000, '[') + "]}",
         "record 0 must be an object, not an array"},
    };
    for (const Case& c : cases) {
        ListModel list;
        std::string problem;
        EXPECT_FALSE(ReadJson(c.text, list, problem)) << c.text;
        // The message shows the first 60 characters of the input, because the last row is over
        // 10000 long.
        EXPECT_NE(problem.find(c.problem), std::string::npos)
            << c.text.substr(0, 60) << " gave: " << problem;
    }
}

// Read in groups: version 001, 001 list tag, 010 Message-ID, 002 m1, 001 record; then the record's
// version 001, 002 tags, and its names and values behind their lengths. That makes 81 characters.
const char kIaList[] =
    "001001010Message-ID002m1001001002019Content-Description005a.txt010Content-ID002c1";
const char kMime[] =
    "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
    "Content-ID: c1\r\n\r\n--b--\r\n";
// The first line has no colon, so this text does not pass for a MIME text as well.
const char kTags[] = "Hello,\n\nthe files. <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>> <<ZUEND>> ";
const char kJson[] = "\n  {\"tags\": {}}";

TEST(InputForm, DetectsEachFormAndEveryFormThatFits) {
    struct Case {
        std::string text;
        std::vector<Form> forms;
    };
    // The forms are compared with their order, and Tags stands before Mime and Json. White space
    // after a length-prefixed block is accepted, an "x" is not. In the row with Tags and Json the
    // opening marker inside a JSON string is enough for Tags.
    const Case cases[] = {
        {kIaList, {Form::Ia}},
        {std::string(kIaList) + " \r\n", {Form::Ia}},
        {"001000000", {Form::Ia}},
        {kMime, {Form::Mime}},
        {"Message-ID: m1\n", {Form::Mime}},
        {kTags, {Form::Tags}},
        {" <<ZUBEGIN>> <<UID:m1>> <<ZUEND>> ", {Form::Tags}},
        {kJson, {Form::Json}},
        // A message with header fields and a tag block is both.
        {"Subject: files\n\nsee <<ZUBEGIN>> <<UID:m1>> <<ZUEND>> ", {Form::Tags, Form::Mime}},
        {"{\"tags\":{\"a\":\" <<ZUBEGIN>> \"}}", {Form::Tags, Form::Json}},
        // A length-prefixed block whose value holds a colon is not taken for a header field.
        {"001001010Message-ID005<a:b>000", {Form::Ia}},
        // Text after a length-prefixed block, or a block cut short, is no block.
        {std::string(kIaList) + "x", {}},
        {"001001010Message-ID099m1000", {}},
        {"002000000", {}},
        {"", {}},
        {"just some text\n", {}},
        {": no field name\n", {}},
        {"1-Field: starts with a digit\n", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectForms(c.text), c.forms) << c.text;
    }
}

TEST(InputForm, ChoosesTheOneFormOrSaysWhyNot) {
    // Starts as a form that is not expected, so the check for Mime passes only if ChooseForm has
    // set it.
    Form form = Form::Json;
    std::string problem;
    ASSERT_TRUE(ChooseForm(kMime, AllForms(), form, problem));
    EXPECT_EQ(form, Form::Mime);

    // "Subject: x" makes this a MIME text and the block makes it a text with tags, so with both
    // forms allowed there is no single answer.
    const std::string ambiguous = "Subject: x\n\n <<ZUBEGIN>> <<UID:m1>> <<ZUEND>> ";
    EXPECT_FALSE(ChooseForm(ambiguous, AllForms(), form, problem));
    EXPECT_EQ(problem,
              "the input could be a text with a tag block (tags) or a MIME text (mime); say "
              "which with --from");
    // A command that reads only encoded lists takes the one form that it reads.
    ASSERT_TRUE(ChooseForm(ambiguous, {Form::Ia, Form::Mime}, form, problem));
    EXPECT_EQ(form, Form::Mime);

    // One form is recognised here but is not among those allowed, so the message names the form
    // found and the forms the command reads.
    EXPECT_FALSE(ChooseForm(kJson, {Form::Ia, Form::Mime}, form, problem));
    EXPECT_EQ(problem,
              "the input looks like JSON (json), but this command reads a length-prefixed "
              "block (ia) or a MIME text (mime)");
    // White space alone counts as empty and gets a message of its own, unlike "hello", which fits
    // no form.
    EXPECT_FALSE(ChooseForm(" \n", AllForms(), form, problem));
    EXPECT_EQ(problem, "the input is empty");
    EXPECT_FALSE(ChooseForm("hello", AllForms(), form, problem));
    EXPECT_NE(problem.find("none of the forms"), std::string::npos);
}

TEST(InputForm, NamesWhereALengthPrefixedBlockGoesWrong) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Offsets count from 0 and point at the field that fails. In the fourth row the value's length
    // stands at bytes 19 to 21, so the value that is too short starts at byte 22.
    const Case cases[] = {
        {"002000000", "at byte 0, the version of the list is 2, not 1"},
        {"00100", "at byte 3, the text ends where the number of list tags should stand"},
        {"0010010a0Message-ID",
         "at byte 6, the length of the name of list tag 0 is not three digits"},
        {"001001010Message-ID009m1",
         "at byte 22, the length of the value of list tag 0 is 9, but only 2 bytes follow"},
        {"001000001002000", "at byte 9, the version of record 0 is 2, not 1"},
    };
    for (const Case& c : cases) {
        std::size_t end = 0;
        std::string problem;
        EXPECT_FALSE(CheckIaListBlock(c.text, end, problem)) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
    std::size_t end = 0;
    std::string problem;
    // Text after the block is no error for this function: it reports where the block ends, here
    // 81, and the caller decides about the rest. DetectForms refuses the same block followed by an
    // "x".
    ASSERT_TRUE(CheckIaListBlock(std::string(kIaList) + "tail", end, problem));
    EXPECT_EQ(end, std::string(kIaList).size());
}

TEST(InputForm, FormNamesReadBack) {
    for (Form form : AllForms()) {
        // ParseFormName gives an optional, and an empty one compares unequal to any form, so a
        // name that is not read back fails here.
        EXPECT_EQ(ParseFormName(FormName(form)), form);
    }
    // Names are matched by case: the messages above use "mime", and "MIME" is not a form name.
    EXPECT_FALSE(ParseFormName("MIME").has_value());
}

}  // namespace
}  // namespace zuattach::cli
