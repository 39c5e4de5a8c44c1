// The detection of the form of an input, and the names of the forms.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/input_form.h"

namespace zuattach::cli {
namespace {

using ::testing::HasSubstr;

// Its counts and lengths alone tell where the block ends, so the tests can append text to it and
// still know the end.
const char kIaList[] =
    "001001010Message-ID002m1001001002019Content-Description005a.txt010Content-ID002c1";
const char kMime[] =
    "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
    "Content-ID: c1\r\n\r\n--b--\r\n";
const char kTags[] = "Hello,\n\nthe files. <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>> <<ZUEND>> ";
const char kJson[] = "\n  {\"tags\": {}}";

// The expected forms are compared in order: the tag form comes before MIME and before JSON where
// two of them fit.
TEST(InputForm, DetectsEachFormAndEveryFormThatFits) {
    struct Case {
        std::string text;
        std::vector<Form> forms;
    };
    // The shortest block is "001000000": version 1, no list tags, no records. White space after a
    // block is accepted, but other text is not.
    const Case cases[] = {
        {kIaList, {Form::kIa}},
        {std::string(kIaList) + " \r\n", {Form::kIa}},
        {"001000000", {Form::kIa}},
        {kMime, {Form::kMime}},
        {"Message-ID: m1\n", {Form::kMime}},
        {kTags, {Form::kTags}},
        {" <<ZUBEGIN>> <<UID:m1>> <<ZUEND>> ", {Form::kTags}},
        {kJson, {Form::kJson}},
        // A message with header fields and a tag block is both.
        {"Subject: files\n\nsee <<ZUBEGIN>> <<UID:m1>> <<ZUEND>> ", {Form::kTags, Form::kMime}},
        {"{\"tags\":{\"a\":\" <<ZUBEGIN>> \"}}", {Form::kTags, Form::kJson}},
        // A length-prefixed block whose value holds a colon is not taken for a header field.
        {"001001010Message-ID005<a:b>000", {Form::kIa}},
        // Text after a length-prefixed block, or a block cut short, is no block.
        {std::string(kIaList) + "x", {}},
        {"001001010Message-ID099m1000", {}},
        {"002000000", {}},
        {"", {}},
        {"just some text\n", {}},
        {": no field name\n", {}},
        // The first line as the MIME list Decode reads it.
        {"1-Field: starts with a digit\n", {Form::kMime}},
        {"Subject : blanks before the colon\n", {Form::kMime}},
        {" Subject: white space before the name\n", {Form::kMime}},
        {"{\"tags\": {}}", {Form::kJson}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DetectForms(c.text), c.forms);
    }
}

TEST(InputForm, ChoosesTheOneFormOrSaysWhyNot) {
    // Starts as a form other than the expected one, so the first check shows that ChooseForm has
    // set it.
    Form form = Form::kJson;
    std::string problem;
    ASSERT_TRUE(ChooseForm(kMime, AllForms(), form, problem));
    EXPECT_EQ(form, Form::kMime);

    const std::string ambiguous = "Subject: x\n\n <<ZUBEGIN>> <<UID:m1>> <<ZUEND>> ";
    EXPECT_FALSE(ChooseForm(ambiguous, AllForms(), form, problem));
    EXPECT_EQ(problem,
              "the input could be a text with a tag block (tags) or a MIME text (mime); say "
              "which with --from");
    // A command that reads only encoded lists takes the one form that it reads.
    ASSERT_TRUE(ChooseForm(ambiguous, {Form::kIa, Form::kMime}, form, problem));
    EXPECT_EQ(form, Form::kMime);

    // The message names the form that was found and then the forms allowed, in the order in which
    // they were passed.
    EXPECT_FALSE(ChooseForm(kJson, {Form::kIa, Form::kMime}, form, problem));
    EXPECT_EQ(problem,
              "the input looks like JSON (json), but this command reads a length-prefixed "
              "block (ia) or a MIME text (mime)");
    // White space alone counts as empty and gets a message of its own, apart from text that fits
    // no form.
    EXPECT_FALSE(ChooseForm(" \n", AllForms(), form, problem));
    EXPECT_EQ(problem, "the input is empty");
    EXPECT_FALSE(ChooseForm("hello", AllForms(), form, problem));
    EXPECT_THAT(problem, HasSubstr("none of the forms"));
}

// The offset is that of the element at fault. In the fourth case the version takes bytes 0 to 2,
// the count 3 to 5, the length of the name 6 to 8, the name 9 to 18 and the length of the value 19
// to 21. The value starts at byte 22, where 9 bytes are promised and 2 are left.
TEST(InputForm, NamesWhereALengthPrefixedBlockGoesWrong) {
    struct Case {
        const char* text;
        const char* problem;
    };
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
        SCOPED_TRACE(c.text);
        std::size_t end = 0;
        std::string problem;
        EXPECT_FALSE(CheckIaListBlock(c.text, end, problem));
        EXPECT_EQ(problem, c.problem);
    }
    // Unlike DetectForms, this check accepts text after the block and reports in end where the
    // block stops, so the caller has to look at the rest.
    std::size_t end = 0;
    std::string problem;
    ASSERT_TRUE(CheckIaListBlock(std::string(kIaList) + "tail", end, problem));
    EXPECT_EQ(end, std::string(kIaList).size());
}

TEST(InputForm, FormNamesReadBack) {
    for (Form form : AllForms()) {
        SCOPED_TRACE(FormName(form));
        EXPECT_EQ(ParseFormName(FormName(form)), form);
    }
    // Names are matched by case: the messages above write this form as "mime".
    EXPECT_FALSE(ParseFormName("MIME").has_value());
}

}  // namespace
}  // namespace zuattach::cli
