// The JSON form of a list: its layout, its escapes, both versions, and what it refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "forms/json_form.h"

namespace zuattach::cli {
namespace {

using ::testing::HasSubstr;

// Gathers what is hard to carry in JSON: bytes that are not UTF-8, a control character, a percent
// sign, a record without tags, an empty name, and ED A0 80, a surrogate written as three bytes,
// which UTF-8 does not allow. The name C3 A9 74 E9 starts as valid UTF-8 and only its last byte
// breaks it.
ListModel SampleList() {
    ListModel list;
    list.listTags = {{"Message-ID", "<m1@example.com>"}, {"X-Odd", "100% \xFF\x01"}};
    list.records = {{{"Content-Description", "a.txt"}, {"Content-ID", "c1"}},
                    {},
                    {{"", ""}, {"\xC3\xA9t\xE9", "line\r\nbreak"}},
                    {{"caf\xC3\xA9", "\xED\xA0\x80"}}};
    return list;
}

TEST(JsonForm, WritesTheDocumentedLayout) {
    ListModel list;
    list.listTags = {{"Message-ID", "m1"}, {"X-Percent", "100%"}};
    // The first record has a value that is not UTF-8, which becomes a base64 object: 63 FF gives
    // "Y/8=". The second has such a name, and as a JSON member name can only be a string, the
    // whole record turns into an array of pairs, its plain tags included.
    list.records = {{{"Content-Description", "a \"b\".txt"}, {"Content-ID", "c\xFF"}},
                    {{"Content-ID", "c2"}, {"X-\xFF", "x"}}};
    EXPECT_EQ(WriteJson(list),
              "{\n"
              "  \"version\": 2,\n"
              "  \"tags\": {\n"
              "    \"Message-ID\": \"m1\",\n"
              "    \"X-Percent\": \"100%\"\n"
              "  },\n"
              "  \"records\": [\n"
              "    {\n"
              "      \"Content-Description\": \"a \\\"b\\\".txt\",\n"
              "      \"Content-ID\": {\"base64\": \"Y/8=\"}\n"
              "    },\n"
              "    [\n"
              "      [\"Content-ID\", \"c2\"],\n"
              "      [{\"base64\": \"WC3/\"}, \"x\"]\n"
              "    ]\n"
              "  ]\n"
              "}\n");
    // An empty list still has all three members, with the empty object and array closed on the
    // same line.
    EXPECT_EQ(WriteJson(ListModel{}),
              "{\n  \"version\": 2,\n  \"tags\": {},\n  \"records\": []\n}\n");
}

// Strings are escaped as the JSON library escapes them, and read back as they were: every
// ASCII byte but NUL, and characters of two, three and four bytes.
TEST(JsonForm, EscapesStringsAsTheJsonLibraryDoes) {
    std::string text;
    // NUL is left out because it is written as base64 and not as an escaped string.
    for (int c = 1; c < 0x80; ++c) {
        text += static_cast<char>(c);
    }
    text += "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    ListModel list;
    // The text serves as both name and value, so both places are checked for the same escapes.
    list.listTags = {{text, text}};
    const std::string line = WriteJson(list, JsonLayout::kOneLine);
    // By default dump() escapes control characters, quotes and backslashes but leaves characters
    // beyond ASCII as UTF-8, so the expected line holds them unescaped.
    const std::string quoted = nlohmann::json(text).dump();
    EXPECT_EQ(line,
              "{\"version\": 2, \"tags\": {" + quoted + ": " + quoted + "}, \"records\": []}\n");
    ListModel back;
    std::string problem;
    ASSERT_TRUE(ReadJson(line, back, problem)) << problem;
    EXPECT_EQ(back, list);
}

// The origin stands between the version and the tags. In the second record the name 80 is not
// UTF-8 and becomes "gA==", while the value 01 is valid UTF-8 and stays a string with an escape.
// One odd byte in the file name turns the whole name into base64, not just that byte.
TEST(JsonForm, WritesOneLineWithItsOrigin) {
    ListModel list;
    list.listTags = {{"Message-ID", "m1"}};
    list.records = {{{"Content-ID", "c1"}}, {{"\x80", "\x01"}}};
    JsonOrigin origin;
    origin.file = "mail/a\xFF.eml";
    origin.message = 3;
    EXPECT_EQ(WriteJson(list, JsonLayout::kOneLine, origin),
              "{\"version\": 2, \"file\": {\"base64\": \"bWFpbC9h/y5lbWw=\"}, \"message\": 3, "
              "\"tags\": {\"Message-ID\": \"m1\"}, \"records\": [{\"Content-ID\": \"c1\"}, "
              "[[{\"base64\": \"gA==\"}, \"\\u0001\"]]]}\n");
    // A NUL byte, which no tag holds but JSON would carry as \u0000, is written as bytes too.
    list.listTags = {{"a", std::string("x\0y", 3)}};
    list.records.clear();
    // The bytes 78 00 79 become "eAB5". The value was built with its length, 3, since a plain
    // literal would end at the NUL.
    EXPECT_EQ(WriteJson(list, JsonLayout::kOneLine),
              "{\"version\": 2, \"tags\": {\"a\": {\"base64\": \"eAB5\"}}, \"records\": []}\n");
    // A message number that is not set leaves its member out; no null is written for it.
    origin.message.reset();
    origin.file = "a.eml";
    EXPECT_EQ(WriteJson(ListModel{}, JsonLayout::kOneLine, origin),
              "{\"version\": 2, \"file\": \"a.eml\", \"tags\": {}, \"records\": []}\n");
    EXPECT_EQ(WriteJson(ListModel{}, JsonLayout::kIndented, origin),
              "{\n  \"version\": 2,\n  \"file\": \"a.eml\",\n  \"tags\": {},\n"
              "  \"records\": []\n}\n");
}

// A reader fed with the output of a scan must not take an error for an empty list. The member
// "error" sees to that, as ReadJson refuses members that it does not know.
TEST(JsonForm, WritesAnErrorObjectThatIsNoList) {
    struct Case {
        std::string file;
        std::uint64_t message;  // 0: none
        std::string error;
        std::string json;
    };
    const Case cases[] = {
        {"mail.mbox", 2, "larger than 2 GiB",
         "{\"version\": 2, \"file\": \"mail.mbox\", \"message\": 2, \"error\": \"larger than 2 "
         "GiB\"}\n"},
        {"a\xFF.eml", 0, "not a \"message\"",
         "{\"version\": 2, \"file\": {\"base64\": \"Yf8uZW1s\"}, \"error\": \"not a "
         "\\\"message\\\"\"}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        JsonOrigin origin;
        origin.file = c.file;
        // An empty optional, not the number 0, is what makes the writer leave the member out.
        if (c.message > 0) {
            origin.message = c.message;
        }
        const std::string json = WriteJsonError(origin, c.error);
        EXPECT_EQ(json, c.json);
        ListModel list;
        std::string problem;
        EXPECT_FALSE(ReadJson(json, list, problem));
        EXPECT_EQ(problem,
                  "unknown member \"error\" (the list has \"version\", \"tags\", \"records\", "
                  "\"file\", \"message\" and \"defects\")");
    }
}

TEST(JsonForm, ReadsBackWhatItWrites) {
    const ListModel list = SampleList();
    JsonOrigin origin;
    // A file name that is not UTF-8 is written as an object, so the reader has to pass over more
    // than a plain string here.
    origin.file = "x\xFF";
    origin.message = 12;
    for (JsonLayout layout : {JsonLayout::kIndented, JsonLayout::kOneLine}) {
        SCOPED_TRACE(layout == JsonLayout::kOneLine ? "one line" : "indented");
        // Two layouts with and without an origin make four round trips. The list comes back equal
        // in each, since the reader keeps nothing of the origin.
        for (const JsonOrigin& from : {JsonOrigin{}, origin}) {
            SCOPED_TRACE(from.message ? "with its origin" : "no origin");
            ListModel back;
            std::string problem;
            ASSERT_TRUE(ReadJson(WriteJson(list, layout, from), back, problem)) << problem;
            EXPECT_EQ(back, list);
        }
    }
}

// The defects of a scan, written after the records and passed over by the reader.
TEST(JsonForm, WritesTheDefectsOfAScanAndReadsPastThem) {
    const ListModel list = SampleList();
    JsonOrigin origin;
    origin.file = "m.eml";
    origin.defects = {{"", "header-continuation-first"}, {"2.1", "truncated"}};
    const std::string line = WriteJson(list, JsonLayout::kOneLine, origin);
    // The text searched for starts with the bracket that closes the records and ends with the end
    // of the line, which proves that the defects are the last member. An empty part is written as
    // an empty string, not left out.
    EXPECT_NE(line.find("], \"defects\": [{\"part\": \"\", \"defect\": "
                        "\"header-continuation-first\"}, {\"part\": \"2.1\", \"defect\": "
                        "\"truncated\"}]}\n"),
              std::string::npos)
        << line;
    const std::string indented = WriteJson(list, JsonLayout::kIndented, origin);
    // Even in the indented layout a defect stays on one line, as an object of its own.
    EXPECT_NE(indented.find("\n  \"defects\": [\n    {\"part\": \"\", \"defect\": "
                            "\"header-continuation-first\"},\n    {\"part\": \"2.1\""),
              std::string::npos)
        << indented;
    for (const std::string& text : {line, indented}) {
        ListModel back;
        std::string problem;
        ASSERT_TRUE(ReadJson(text, back, problem)) << problem;
        EXPECT_EQ(back, list);
    }
    // None: no member.
    EXPECT_EQ(WriteJson(list, JsonLayout::kOneLine, JsonOrigin{}).find("defects"),
              std::string::npos);
}

// All the pairs go into one record, 255 first bytes with 85 second ones, 21675 tags. Each pair
// occurs once, so the reader finds no name twice. Many of the names are not UTF-8, which makes the
// writer use the array of pairs.
TEST(JsonForm, EveryByteAndPairOfBytesComesBack) {
    ListModel list;
    list.records.emplace_back();
    for (int first = 1; first < 256; ++first) {
        for (int second = 0; second < 256; second += 3) {
            const std::string bytes = {static_cast<char>(first), static_cast<char>(second)};
            // The second byte starts at 0, and a name with a NUL would be refused on reading.
            if (bytes.find('\0') == std::string::npos) {
                list.records.back().push_back(Tag{bytes, bytes});
            }
        }
    }
    ListModel back;
    std::string problem;
    ASSERT_TRUE(ReadJson(WriteJson(list), back, problem)) << problem;
    // Must hold before the record is indexed. Comparing the sizes next gives a short message when
    // tags are lost, ahead of the comparison of the whole lists.
    ASSERT_EQ(back.records.size(), 1u);
    EXPECT_EQ(back.records[0].size(), list.records[0].size());
    EXPECT_EQ(back, list);
}

// What each text reads as: the forms of version 2 (plain strings, base64, arrays of pairs) and
// of version 1.0 (no version: the byte escapes).
TEST(JsonForm, ReadsBothVersions) {
    struct Case {
        std::string text;
        ListModel list;
    };
    // Without a version, %25 and %FF stand for bytes, so "100%25 %FF" reads as "100%", a blank and
    // the byte FF; with version 2 a percent sign is just itself. In the third case the version
    // follows the tags and still decides how they are read, so escapes cannot be resolved before
    // the whole object has been seen. A record without tags may be {} or [], and a surrogate pair
    // becomes one character of four bytes.
    const Case cases[] = {
        {"{\"version\": 2, \"tags\": {\"a\": \"50% off\"}}", {{{"a", "50% off"}}, {}}},
        {"{\"tags\": {\"a\": \"100%25 %FF\"}}", {{{"a", "100% \xFF"}}, {}}},
        {"{\"tags\": {\"a\": \"%FF\"}, \"version\": 2}", {{{"a", "%FF"}}, {}}},
        {"{\"version\": 2, \"tags\": {\"a\": {\"base64\": \"/w==\"}}}", {{{"a", "\xFF"}}, {}}},
        {"{\"version\": 2, \"tags\": [[{\"base64\": \"gA==\"}, \"v\"], [\"b\", \"\"]]}",
         {{{"\x80", "v"}, {"b", ""}}, {}}},
        {"{\"records\": [[[\"n\", {\"base64\": \"\"}]], {}, []], \"version\": 2}",
         {{}, {{{"n", ""}}, {}, {}}}},
        {"{\"version\": 2, \"records\": [{\"caf\\u00e9\": \"\\ud83d\\ude00\"}]}",
         {{}, {{{"caf\xC3\xA9", "\xF0\x9F\x98\x80"}}}}},
        // What the scan subcommand adds about the source is skipped, whatever its value.
        {"{\"file\": {\"base64\": \"/w==\"}, \"message\": 7, \"version\": 2, \"tags\": {}}", {}},
        {"{\"file\": \"a.eml\", \"message\": [1, {\"x\": [null]}], \"records\": [{}]}", {{}, {{}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ListModel list;
        std::string problem;
        ASSERT_TRUE(ReadJson(c.text, list, problem)) << problem;
        EXPECT_EQ(list, c.list);
    }
}

// No member is required, so {} is an empty list. A UTF-8 byte order mark and white space before
// the object are passed over, and the records may come before the tags.
TEST(JsonForm, ReadsCompactTextAndLeavesOutMissingMembers) {
    struct Case {
        const char* text;
        std::size_t listTags;
        std::size_t records;
    };
    const Case cases[] = {
        {"{}", 0, 0},
        {"{\"version\":2}", 0, 0},
        {"\xEF\xBB\xBF {\"records\":[{}]}", 0, 1},
        {"{\"records\":[{\"Content-ID\":\"c1\"},{}],\"tags\":{\"a\":\"1\",\"b\":\"2\"}}", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ListModel list;
        std::string problem;
        ASSERT_TRUE(ReadJson(c.text, list, problem)) << problem;
        EXPECT_EQ(list.listTags.size(), c.listTags);
        EXPECT_EQ(list.records.size(), c.records);
    }
}

TEST(JsonForm, RefusesWhatIsNotTheListForm) {
    struct Case {
        std::string text;
        const char* problem;  // a part of the message
    };
    // Names are compared after decoding: without a version "%41" is "A", so it collides with a
    // plain "A". Version 2 must be the integer, as 2.0 and "2" are refused, and its notations are
    // errors in a text without a version. Of the 10000 brackets under "records", the first opens a
    // record, the second a pair and the third stands where a name belongs, so the error is known
    // there. Under "file" the value is passed over, but it still has to be valid JSON.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"[]", "the list must be a JSON object, not an array"},
        {"\"x\"", "the list must be a JSON object, not a string"},
        {"{\"tags\":{}} x", "not valid JSON"},
        {"{\"tags\":{},}", "not valid JSON"},
        {"{\"Tags\":{}}", "unknown member \"Tags\""},
        {"{\"error\":\"x\"}", "unknown member \"error\""},
        {"{\"tags\":{},\"tags\":{}}", "\"tags\" occurs twice"},
        {"{\"file\":\"a\",\"file\":\"b\"}", "\"file\" occurs twice"},
        {"{\"tags\":\"x\"}", "\"tags\" must be an object or an array of pairs, not a string"},
        {"{\"records\":{}}", "\"records\" must be an array, not an object"},
        {"{\"records\":[{},\"x\"]}",
         "record 1 must be an object or an array of pairs, not a string"},
        {"{\"tags\":{\"a\":1}}", "list tags: the value of \"a\" must be a string or"},
        {"{\"records\":[{\"a\":[\"b\"]}]}", "record 0: the value of \"a\" must be a string or"},
        {"{\"records\":[{\"a\":\"1\",\"a\":\"2\"}]}", "record 0: the tag name \"a\" occurs twice"},
        {"{\"tags\":{\"A\":\"1\",\"%41\":\"2\"}}", "list tags: the tag name \"A\" occurs twice"},
        {"{\"version\":2,\"tags\":[[\"a\",\"1\"],[\"b\",\"2\"],[\"a\",\"3\"]]}",
         "list tags: the tag name \"a\" occurs twice"},
        {"{\"tags\":{\"a\":\"x\\u0000y\"}}", "list tags: the value of \"a\" holds a NUL byte"},
        {"{\"tags\":{\"a\\u0000\":\"x\"}}", "holds a NUL byte"},
        {"{\"tags\":{\"a%00\":\"x\"}}", "the tag name \"a%00\" holds a NUL byte"},
        {"{\"version\":2,\"tags\":{\"a\":{\"base64\":\"AA==\"}}}", "holds a NUL byte"},
        {"{\"tags\":{\"a\":\"50% off\"}}", "not followed by two hex digits"},
        {"{\"tags\":{\"a\":\"\xFF\"}}", "not valid JSON"},
        {"{\"version\":1}", "unknown version"},
        {"{\"version\":2.0}", "unknown version"},
        {"{\"version\":\"2\"}", "\"version\" must be the number 2, not a string"},
        {"{\"tags\":{\"a\":{\"base64\":\"/w==\"}}}",
         "list tags: {\"base64\": ...} belongs to the form of version 2"},
        {"{\"tags\":[[\"a\",\"b\"]]}", "list tags as an array of pairs belongs to the form"},
        {"{\"records\":[{},[]]}", "record 1 as an array of pairs belongs to the form"},
        {"{\"version\":2,\"tags\":{\"a\":{\"base64\":\"/w=\"}}}", "is not base64"},
        {"{\"version\":2,\"tags\":{\"a\":{\"base64\":1}}}", "\"base64\" must be a string"},
        {"{\"version\":2,\"tags\":{\"a\":{}}}", "{} in place of a name or value"},
        {"{\"version\":2,\"tags\":{\"a\":{\"base64\":\"\",\"x\":\"\"}}}",
         "must be {\"base64\": \"...\"}, with nothing else"},
        {"{\"version\":2,\"tags\":{\"a\":{\"Base64\":\"\"}}}", "must be {\"base64\": \"...\"}"},
        {"{\"version\":2,\"tags\":[[\"a\"]]}", "list tags: a pair has 1 element;"},
        {"{\"version\":2,\"tags\":[[\"a\",\"b\",\"c\"]]}", "a pair has 3 elements;"},
        {"{\"version\":2,\"tags\":[[]]}", "a pair has 0 elements;"},
        {"{\"version\":2,\"tags\":[\"a\"]}",
         "each pair must be an array [name, value], not a string"},
        {"{\"version\":2,\"records\":[[[1,\"b\"]]]}",
         "record 0: the name of a pair must be a string or"},
        {"{\"records\":[" + std::string(10000, '[') + "]}",
         "record 0: the name of a pair must be a string or {\"base64\": \"...\"}, not an array"},
        {"{\"file\":" + std::string(10000, '[') + "]}", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // The inputs with 10000 brackets would flood the output of a failed test, so the trace is
        // cut to 80 bytes.
        SCOPED_TRACE(c.text.substr(0, 80));
        ListModel list;
        std::string problem;
        EXPECT_FALSE(ReadJson(c.text, list, problem));
        // Only a part is compared, as the messages go on with details such as the place of a
        // syntax error or the notations allowed.
        EXPECT_THAT(problem, HasSubstr(c.problem));
    }
}

}  // namespace
}  // namespace zuattach::cli
