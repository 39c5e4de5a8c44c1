/*
 * Exercises CZuTagList, a store of name/value text tags that can also be reached through integer
 * ids bound to names with SetTagName. A typical test fills a list, acts on it, then checks the
 * status code, the stored text and where the list's own GetNextTag cursor stands. The status tells
 * the layers apart: E_UNEXPECTED for an id without a binding, TYPE_E_ELEMENTNOTFOUND for a name
 * without a tag, E_FAIL for a walk at its end. Later tests cover the lifetime of handed-out
 * pointers, deep copies, and random changes checked against std::map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/list_support.h"
#include "zuattach/tag_list.h"

namespace {

using zuattach::test::TagsOf;

std::string Value(CZuTagList& tags, const char* name) {
    const char* value = nullptr;
    EXPECT_EQ(S_OK, tags.GetTag(name, &value)) << name;
    return value == nullptr ? std::string("<none>") : std::string(value);
}

ZuULong Count(CZuTagList& tags) {
    // Starts at a value no test expects, so a GetNumTags that returns S_OK without writing the
    // count is noticed.
    ZuULong count = 12345;
    EXPECT_EQ(S_OK, tags.GetNumTags(&count));
    return count;
}

TEST(TagList, NewListIsEmpty) {
    CZuTagList tags;
    EXPECT_EQ(0u, Count(tags));
    const char* name = "untouched";
    const char* value = "untouched";
    // An empty list is at the end of its walk from the start. The end is reported without writing
    // either output pointer, so callers must look at the result before using them.
    EXPECT_EQ(E_FAIL, tags.GetNextTag(&name, &value));
    EXPECT_STREQ("untouched", name);
    EXPECT_STREQ("untouched", value);
    EXPECT_EQ(S_OK, tags.ResetIterator());
    // The braces give the id the exact type ZuLong. A bare 0 is also a null pointer constant and
    // could match the overload that takes a name.
    EXPECT_EQ(E_UNEXPECTED, tags.AddTag(ZuLong{0}, "v"));
}

TEST(TagList, StoresReplacesAndRemovesByName) {
    CZuTagList tags;
    EXPECT_EQ(S_OK, tags.AddTag("A", "1"));
    EXPECT_EQ(S_OK, tags.AddTag("A", "2"));
    EXPECT_EQ(1u, Count(tags));
    EXPECT_EQ("2", Value(tags, "A"));

    // The empty string is an ordinary name with an ordinary empty value: it counts as a tag of its
    // own, which is why the count goes from 1 to 2 here.
    EXPECT_EQ(S_OK, tags.AddTag("", ""));
    EXPECT_EQ("", Value(tags, ""));
    EXPECT_EQ(2u, Count(tags));

    EXPECT_EQ(S_OK, tags.AddTag("Content-ID", "x"));
    const char* value = "untouched";
    // Names are matched by exact bytes, so a different case is a different name. A failed lookup
    // leaves the output pointer as it was.
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, tags.GetTag("content-id", &value));
    EXPECT_STREQ("untouched", value);

    EXPECT_EQ(S_OK, tags.RemoveTag("A"));
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, tags.RemoveTag("A"));
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, tags.GetTag("A", &value));
    // Three names were stored and "A" was removed once; the second, failing removal must not lower
    // the count again. That leaves the empty name and "Content-ID".
    EXPECT_EQ(2u, Count(tags));
}

TEST(TagList, LongValuesAndNamesAreStoredWhole) {
    CZuTagList tags;
    const std::string longName(300, 'N');
    const std::string longValue(5000, 'v');
    EXPECT_EQ(S_OK, tags.AddTag(longName.c_str(), longValue.c_str()));
    // Replaces a 5000-character value with a short one under the same 300-character name. Reading
    // back "short" shows that the long name was found again and that nothing of the longer value
    // remains.
    EXPECT_EQ(S_OK, tags.AddTag(longName.c_str(), "short"));
    EXPECT_EQ("short", Value(tags, longName.c_str()));
    EXPECT_EQ(S_OK, tags.AddTag("s", longValue.c_str()));
    EXPECT_EQ(longValue, Value(tags, "s"));
}

// Each row: the call and the result it must give on a list where id 1 is bound to "B" with
// the tag "B" = "b", id 2 is bound to "Absent" without a tag and id 9 is unbound.
struct ArgumentCase {
    const char* label;
    ZuLong expected;
    // A plain function pointer is enough because the lambdas in the table capture nothing. The
    // casts inside them pick the overload, since a bare nullptr would fit several pointer
    // parameters.
    ZuLong (*call)(CZuTagList&);
};

// Pairs of rows pin the order of the checks. With text, the binding is checked before the pointer:
// id 9 with null gives E_UNEXPECTED, id 1 with null gives E_POINTER. With a number to read into,
// the pointer is checked first, so id 9 with null gives E_POINTER too. Swapping two checks in the
// implementation changes the result of such a row.
const ArgumentCase kArgumentCases[] = {
    {"AddTag(null name)", E_POINTER, [](CZuTagList& t) { return t.AddTag(nullptr, "v"); }},
    {"AddTag(null value)", E_POINTER, [](CZuTagList& t) { return t.AddTag("B", nullptr); }},
    {"GetTag(null name)", E_POINTER,
     [](CZuTagList& t) {
         const char* v;
         return t.GetTag(nullptr, &v);
     }},
    {"GetTag(name, null)", E_POINTER,
     [](CZuTagList& t) { return t.GetTag("B", static_cast<const char**>(nullptr)); }},
    {"RemoveTag(null)", E_POINTER, [](CZuTagList& t) { return t.RemoveTag(nullptr); }},
    {"SetTagName(null)", E_POINTER, [](CZuTagList& t) { return t.SetTagName(1, nullptr); }},
    {"AddTag(unbound, null)", E_UNEXPECTED,
     [](CZuTagList& t) { return t.AddTag(ZuLong{9}, static_cast<const char*>(nullptr)); }},
    {"AddTag(bound, null)", E_POINTER,
     [](CZuTagList& t) { return t.AddTag(ZuLong{1}, static_cast<const char*>(nullptr)); }},
    {"AddTag(unbound, long)", E_UNEXPECTED,
     [](CZuTagList& t) { return t.AddTag(ZuLong{9}, ZuLong{5}); }},
    {"AddTag(unbound, ulong)", E_UNEXPECTED,
     [](CZuTagList& t) { return t.AddTag(ZuLong{9}, ZuULong{5}); }},
    {"GetTag(unbound, null text)", E_UNEXPECTED,
     [](CZuTagList& t) { return t.GetTag(ZuLong{9}, static_cast<const char**>(nullptr)); }},
    {"GetTag(bound, null text)", E_POINTER,
     [](CZuTagList& t) { return t.GetTag(ZuLong{1}, static_cast<const char**>(nullptr)); }},
    {"GetTag(unbound, null long)", E_POINTER,
     [](CZuTagList& t) { return t.GetTag(ZuLong{9}, static_cast<ZuLong*>(nullptr)); }},
    {"GetTag(bound, null long)", E_POINTER,
     [](CZuTagList& t) { return t.GetTag(ZuLong{1}, static_cast<ZuLong*>(nullptr)); }},
    {"GetTag(unbound, null ulong)", E_POINTER,
     [](CZuTagList& t) { return t.GetTag(ZuLong{9}, static_cast<ZuULong*>(nullptr)); }},
    {"GetTag(bound, null ulong)", E_POINTER,
     [](CZuTagList& t) { return t.GetTag(ZuLong{1}, static_cast<ZuULong*>(nullptr)); }},
    {"GetTag(unbound, text)", E_UNEXPECTED,
     [](CZuTagList& t) {
         const char* v;
         return t.GetTag(ZuLong{9}, &v);
     }},
    {"GetTag(no tag, text)", TYPE_E_ELEMENTNOTFOUND,
     [](CZuTagList& t) {
         const char* v;
         return t.GetTag(ZuLong{2}, &v);
     }},
    {"GetTag(no tag, long)", TYPE_E_ELEMENTNOTFOUND,
     [](CZuTagList& t) {
         ZuLong v;
         return t.GetTag(ZuLong{2}, &v);
     }},
    {"GetTag(unbound, long)", E_UNEXPECTED,
     [](CZuTagList& t) {
         ZuLong v;
         return t.GetTag(ZuLong{9}, &v);
     }},
    {"RemoveTag(unbound)", E_UNEXPECTED, [](CZuTagList& t) { return t.RemoveTag(ZuLong{9}); }},
    {"RemoveTag(no tag)", TYPE_E_ELEMENTNOTFOUND,
     [](CZuTagList& t) { return t.RemoveTag(ZuLong{2}); }},
    {"RemoveTag(absent name)", TYPE_E_ELEMENTNOTFOUND,
     [](CZuTagList& t) { return t.RemoveTag("Absent"); }},
    {"GetNumTags(null)", E_POINTER, [](CZuTagList& t) { return t.GetNumTags(nullptr); }},
    {"GetNextTag(null name)", E_POINTER,
     [](CZuTagList& t) {
         const char* v;
         return t.GetNextTag(nullptr, &v);
     }},
    {"GetNextTag(null value)", E_POINTER,
     [](CZuTagList& t) {
         const char* n;
         return t.GetNextTag(&n, nullptr);
     }},
};

TEST(TagList, ArgumentChecksInOrderAndFailuresChangeNothing) {
    for (const ArgumentCase& c : kArgumentCases) {
        SCOPED_TRACE(c.label);
        // Each row gets a fresh list, so a row that wrongly changed something cannot disturb the
        // rows after it.
        CZuTagList tags;
        ASSERT_EQ(S_OK, tags.SetTagName(1, "B"));
        ASSERT_EQ(S_OK, tags.SetTagName(2, "Absent"));
        ASSERT_EQ(S_OK, tags.AddTag("A", "a"));
        ASSERT_EQ(S_OK, tags.AddTag("B", "b"));
        ASSERT_EQ(S_OK, tags.AddTag("C", "c"));
        const char* name = nullptr;
        const char* value = nullptr;
        // The additions above leave the cursor at the start, so this call yields "A" and makes a
        // rewind visible: a failing call that reset the cursor would lead to "A" again below, not
        // to "B".
        ASSERT_EQ(S_OK, tags.GetNextTag(&name, &value));  // cursor now at "B"

        EXPECT_EQ(c.expected, c.call(tags));

        // The cursor did not move and the tags are intact.
        ASSERT_EQ(S_OK, tags.GetNextTag(&name, &value));
        EXPECT_STREQ("B", name);
        const zuattach::test::Tags expected = {{"A", "a"}, {"B", "b"}, {"C", "c"}};
        // TagsOf has to deliver "A" as well although the cursor is already past "B", so it is
        // called only after the cursor check.
        EXPECT_EQ(expected, TagsOf(tags));
        EXPECT_EQ("b", Value(tags, "B"));
        const char* bound = nullptr;
        // The two codes show that the bindings are as before: id 2 still has a name that lacks a
        // tag, and id 9 still has no name.
        EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, tags.GetTag(ZuLong{2}, &bound));
        EXPECT_EQ(E_UNEXPECTED, tags.GetTag(ZuLong{9}, &bound));
    }
}

TEST(TagList, WalksInByteOrder) {
    CZuTagList tags;
    // Inserted in an order that differs from the expected one. Uppercase letters have lower byte
    // values than lowercase ones, so "B" comes before "a", and a prefix comes before the longer
    // name, so "a" comes before "ab".
    for (const char* name : {"b", "B", "ab", "a", "A"}) {
        ASSERT_EQ(S_OK, tags.AddTag(name, name));
    }
    std::vector<std::string> names;
    for (const auto& tag : TagsOf(tags)) {
        names.push_back(tag.first);
    }
    EXPECT_EQ((std::vector<std::string>{"A", "B", "a", "ab", "b"}), names);
}

TEST(TagList, WalkOfRandomNamesYieldsEveryTagOnceInUnsignedByteOrder) {
    // The fixed seed repeats the same names on each run with the same library, so a failure can be
    // reproduced.
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> length(0, 24);
    // Zero is left out because the names travel as C strings, where it would end the name early
    // and the model would hold a different one.
    std::uniform_int_distribution<int> byte(1, 255);
    for (int round = 0; round < 50; ++round) {
        CZuTagList tags;
        std::map<std::string, std::string> model;  // ordered by char, may be signed
        const int count = round * 3;
        for (int i = 0; i < count; ++i) {
            std::string name;
            for (int n = length(random); n > 0; --n) {
                name.push_back(static_cast<char>(byte(random)));
            }
            const std::string value = std::to_string(i);
            ASSERT_EQ(S_OK, tags.AddTag(name.c_str(), value.c_str()));
            // Random names can repeat, above all the empty one, which a length of 0 produces. Both
            // sides then keep the latest value, and the model's size, not `count`, is the number
            // of tags to expect.
            model[name] = value;
        }
        zuattach::test::Tags expected(model.begin(), model.end());
        // Sorts by unsigned byte explicitly, so the expected order does not depend on how char or
        // the map's own comparison treats bytes above 0x7F.
        std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
            return std::lexicographical_compare(
                a.first.begin(), a.first.end(), b.first.begin(), b.first.end(), [](char x, char y) {
                    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                });
        });
        EXPECT_EQ(expected, TagsOf(tags));
        EXPECT_EQ(model.size(), Count(tags));
    }
}

TEST(TagList, HighBytesSortAfterAscii) {
    CZuTagList tags;
    // As a signed char 0xC3 is negative and would sort first. Compared as unsigned bytes the first
    // bytes are 0x7A for "z", 0x7F and 0xC3, which is the order checked below.
    ASSERT_EQ(S_OK, tags.AddTag("\xC3\xA9", "e-acute"));
    ASSERT_EQ(S_OK, tags.AddTag("z", "z"));
    ASSERT_EQ(S_OK, tags.AddTag("\x7F", "del"));
    const auto walked = TagsOf(tags);
    ASSERT_EQ(3u, walked.size());
    EXPECT_EQ("z", walked[0].first);
    EXPECT_EQ("\x7F", walked[1].first);
    EXPECT_EQ("\xC3\xA9", walked[2].first);
}

TEST(TagList, IdsSharingANameReachTheSameTag) {
    CZuTagList tags;
    ASSERT_EQ(S_OK, tags.SetTagName(7, "N"));
    ASSERT_EQ(S_OK, tags.SetTagName(8, "N"));
    // An id is only another way to a name: the text stored through id 7 belongs to the tag "N", so
    // id 8 reads the same one and the count is 1.
    ASSERT_EQ(S_OK, tags.AddTag(ZuLong{7}, "v"));
    const char* value = nullptr;
    ASSERT_EQ(S_OK, tags.GetTag(ZuLong{8}, &value));
    EXPECT_STREQ("v", value);
    EXPECT_EQ(1u, Count(tags));
    EXPECT_EQ(S_OK, tags.RemoveTag(ZuLong{8}));
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, tags.GetTag(ZuLong{7}, &value));
    // The bindings stay after the tag went.
    EXPECT_EQ(S_OK, tags.AddTag(ZuLong{8}, "w"));
    EXPECT_EQ("w", Value(tags, "N"));
}

TEST(TagList, RebindingLeavesTheTagUnderItsOldName) {
    CZuTagList tags;
    ASSERT_EQ(S_OK, tags.SetTagName(0, "X"));
    ASSERT_EQ(S_OK, tags.AddTag(ZuLong{0}, "old"));
    // Binding an id again changes where the id points and moves no tag. Id 0 now names "Y", which
    // has no tag, hence TYPE_E_ELEMENTNOTFOUND and not E_UNEXPECTED, while "X" keeps its value.
    ASSERT_EQ(S_OK, tags.SetTagName(0, "Y"));
    const char* value = nullptr;
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, tags.GetTag(ZuLong{0}, &value));
    EXPECT_EQ("old", Value(tags, "X"));
    EXPECT_EQ(1u, Count(tags));
}

TEST(TagList, NegativeAndExtremeIdsAreAccepted) {
    CZuTagList tags;
    // Ids are keys, not indexes, so negative ones are valid. The lowest 32-bit value is built by
    // subtraction because 2147483648 itself does not fit the signed type.
    for (ZuLong id : {ZuLong{-1}, ZuLong{-2147483647 - 1}, ZuLong{2147483647}}) {
        const std::string name = "id" + std::to_string(id);
        SCOPED_TRACE(name);
        ASSERT_EQ(S_OK, tags.SetTagName(id, name.c_str()));
        ASSERT_EQ(S_OK, tags.AddTag(id, name.c_str()));
        EXPECT_EQ(name, Value(tags, name.c_str()));
    }
}

TEST(TagList, RemoveAllTagNamesKeepsTagsAndCursor) {
    CZuTagList tags;
    ASSERT_EQ(S_OK, tags.SetTagName(0, "A"));
    ASSERT_EQ(S_OK, tags.AddTag(ZuLong{0}, "a"));
    ASSERT_EQ(S_OK, tags.AddTag("B", "b"));
    const char* name = nullptr;
    const char* value = nullptr;
    // Moves past "A" so that the later GetNextTag can tell a kept cursor, which yields "B", from a
    // rewound one.
    ASSERT_EQ(S_OK, tags.GetNextTag(&name, &value));
    EXPECT_EQ(S_OK, tags.RemoveAllTagNames());
    // Clearing the names makes id 0 unbound again, although the tag "A" it stood for still exists.
    // This failing AddTag must not rewind the cursor either.
    EXPECT_EQ(E_UNEXPECTED, tags.AddTag(ZuLong{0}, "v"));
    EXPECT_EQ(E_UNEXPECTED, tags.GetTag(ZuLong{0}, &value));
    EXPECT_EQ(2u, Count(tags));
    ASSERT_EQ(S_OK, tags.GetNextTag(&name, &value));
    EXPECT_STREQ("B", name);
    // A binding may be made after its tag: id 0 reaches the "B" that was stored by name earlier.
    ASSERT_EQ(S_OK, tags.SetTagName(0, "B"));
    EXPECT_EQ(S_OK, tags.GetTag(ZuLong{0}, &value));
    EXPECT_STREQ("b", value);
}

TEST(TagList, RemoveAllTagsKeepsBindings) {
    CZuTagList tags;
    ASSERT_EQ(S_OK, tags.SetTagName(3, "T"));
    ASSERT_EQ(S_OK, tags.AddTag(ZuLong{3}, "t"));
    ASSERT_EQ(S_OK, tags.AddTag("U", "u"));
    EXPECT_EQ(S_OK, tags.RemoveAllTags());
    EXPECT_EQ(0u, Count(tags));
    const char* name = nullptr;
    const char* value = nullptr;
    // With the tags gone the walk is at its end at once. The next line then adds through id 3
    // without binding it again, which works only if the bindings outlived the tags.
    EXPECT_EQ(E_FAIL, tags.GetNextTag(&name, &value));
    EXPECT_EQ(S_OK, tags.AddTag(ZuLong{3}, "again"));
    EXPECT_EQ("again", Value(tags, "T"));
}

// A successful AddTag, RemoveTag or RemoveAllTags puts the cursor back to the first tag, even when
// the new value equals the old one. Lookups, counting, changes of bindings and a failed removal
// leave it in place. Code that changes tags during a walk therefore starts over from the first
// tag.
TEST(TagList, ChangesRewindTheCursorAndReadsDoNot) {
    CZuTagList tags;
    ASSERT_EQ(S_OK, tags.SetTagName(0, "A"));
    for (const char* name : {"A", "B", "C"}) {
        ASSERT_EQ(S_OK, tags.AddTag(name, name));
    }
    struct Step {
        const char* label;
        bool rewinds;
        void (*action)(CZuTagList&);
    };
    // The steps run on one shared list, so their order matters: "D" must be added before the step
    // that removes it, and id 0 must be bound when the number is stored. Each step has to leave
    // "A", "B" and "C" in the list for the next one.
    const Step steps[] = {
        {"AddTag(new name)", true, [](CZuTagList& t) { t.AddTag("D", "d"); }},
        {"AddTag(same value)", true, [](CZuTagList& t) { t.AddTag("A", "A"); }},
        {"AddTag(id, long)", true, [](CZuTagList& t) { t.AddTag(ZuLong{0}, ZuLong{1}); }},
        {"RemoveTag", true, [](CZuTagList& t) { t.RemoveTag("D"); }},
        {"RemoveAllTags", true,
         [](CZuTagList& t) {
             t.RemoveAllTags();
             t.AddTag("A", "A");
             t.AddTag("B", "B");
             t.AddTag("C", "C");
         }},
        {"GetTag", false,
         [](CZuTagList& t) {
             const char* v;
             t.GetTag("C", &v);
         }},
        {"GetNumTags", false,
         [](CZuTagList& t) {
             ZuULong n;
             t.GetNumTags(&n);
         }},
        {"SetTagName", false, [](CZuTagList& t) { t.SetTagName(5, "C"); }},
        {"RemoveAllTagNames", false,
         [](CZuTagList& t) {
             t.RemoveAllTagNames();
             // Restores the binding made at the start of the test, so the list leaves this step as
             // it entered it.
             t.SetTagName(0, "A");
         }},
        {"RemoveTag of an absent name", false, [](CZuTagList& t) { t.RemoveTag("Q"); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        const char* name = nullptr;
        const char* value = nullptr;
        // Two reads after the reset yield "A" and "B". The read after the action then gives "C" if
        // the cursor stayed and "A" if it was rewound.
        ASSERT_EQ(S_OK, tags.ResetIterator());
        ASSERT_EQ(S_OK, tags.GetNextTag(&name, &value));
        ASSERT_EQ(S_OK, tags.GetNextTag(&name, &value));
        step.action(tags);
        ASSERT_EQ(S_OK, tags.GetNextTag(&name, &value));
        EXPECT_STREQ(step.rewinds ? "A" : "C", name);
    }
}

TEST(TagList, EndOfWalkRepeatsUntilRewound) {
    CZuTagList tags;
    ASSERT_EQ(S_OK, tags.AddTag("A", "a"));
    const char* name = nullptr;
    const char* value = nullptr;
    ASSERT_EQ(S_OK, tags.GetNextTag(&name, &value));
    for (int i = 0; i < 3; ++i) {
        // Both pointers are set anew on each pass, so every single call at the end is shown to
        // write nothing, not just the first.
        name = value = "untouched";
        EXPECT_EQ(E_FAIL, tags.GetNextTag(&name, &value));
        EXPECT_STREQ("untouched", name);
        EXPECT_STREQ("untouched", value);
    }
    ASSERT_EQ(S_OK, tags.ResetIterator());
    EXPECT_EQ(S_OK, tags.GetNextTag(&name, &value));
    EXPECT_STREQ("A", name);
    EXPECT_STREQ("a", value);
}

TEST(TagList, NumbersAreWrittenAsPrintfWritesThem) {
    struct Case {
        ZuLong value;
        const char* text;
    };
    const Case signedCases[] = {{0, "0"},
                                {-1, "-1"},
                                {42, "42"},
                                {-2147483647 - 1, "-2147483648"},
                                {2147483647, "2147483647"}};
    CZuTagList tags;
    ASSERT_EQ(S_OK, tags.SetTagName(0, "N"));
    for (const Case& c : signedCases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(S_OK, tags.AddTag(ZuLong{0}, c.value));
        EXPECT_EQ(c.text, Value(tags, "N"));
        // Not among the signed values of the table, so a read that returned S_OK without writing
        // would fail the comparison.
        ZuLong back = 7;
        ASSERT_EQ(S_OK, tags.GetTag(ZuLong{0}, &back));
        EXPECT_EQ(c.value, back);
    }
    struct UnsignedCase {
        ZuULong value;
        const char* text;
    };
    const UnsignedCase unsignedCases[] = {{0u, "0"}, {7u, "7"}, {4294967295u, "4294967295"}};
    for (const UnsignedCase& c : unsignedCases) {
        SCOPED_TRACE(c.text);
        // The unsigned type of the argument selects the other overload. It matters for 4294967295,
        // whose bits written as a signed number would give "-1".
        ASSERT_EQ(S_OK, tags.AddTag(ZuLong{0}, c.value));
        EXPECT_EQ(c.text, Value(tags, "N"));
        ZuULong back = 7;
        ASSERT_EQ(S_OK, tags.GetTag(ZuLong{0}, &back));
        EXPECT_EQ(c.value, back);
    }
}

// Reading as scanf's "%ld" / "%lu" reads; `kKept` marks the cases without a digit, where the
// variable keeps its earlier value. Values beyond 32 bits read as strtol / strtoul read them
// where long is 32 bits.
constexpr long long kKept = 0x123456789LL;

struct ReadCase {
    const char* text;
    long long asSigned;
    long long asUnsigned;
};

// Signed reads clamp at the ends of the range: "2147483648" gives 2147483647. Unsigned reads take
// a minus sign and negate modulo 2^32, so "-2147483649" gives 4294967296 - 2147483649 =
// 2147483647. Only a magnitude above 4294967295 clamps there, which is why "-4294967295" gives 1
// but "-4294967296" gives 4294967295. Reading is decimal, so "0x1F" stops after its 0.
const ReadCase kReadCases[] = {
    {"42", 42, 42},
    {" 42abc", 42, 42},
    {"\t\n\v\f\r 7", 7, 7},
    {"+5", 5, 5},
    {"-1", -1, 4294967295LL},
    {"-0", 0, 0},
    {"007", 7, 7},
    {"12 34", 12, 12},
    {"0x1F", 0, 0},
    {"", kKept, kKept},
    {"abc", kKept, kKept},
    {"-", kKept, kKept},
    {"+-1", kKept, kKept},
    {"- 1", kKept, kKept},
    {"  ", kKept, kKept},
    {"2147483647", 2147483647LL, 2147483647LL},
    {"2147483648", 2147483647LL, 2147483648LL},
    {"-2147483648", -2147483648LL, 2147483648LL},
    {"-2147483649", -2147483648LL, 2147483647LL},
    {"4294967295", 2147483647LL, 4294967295LL},
    {"4294967296", 2147483647LL, 4294967295LL},
    {"-4294967295", -2147483648LL, 1},
    {"-4294967296", -2147483648LL, 4294967295LL},
    {"99999999999999999999999999", 2147483647LL, 4294967295LL},
    {"-99999999999999999999999999", -2147483648LL, 4294967295LL},
};

TEST(TagList, NumbersAreReadAsScanfReadsThem) {
    const ZuLong keptSigned = 0x12345;
    const ZuULong keptUnsigned = 0x6789u;
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        CZuTagList tags;
        ASSERT_EQ(S_OK, tags.SetTagName(0, "N"));
        ASSERT_EQ(S_OK, tags.AddTag(ZuLong{0}, c.text));
        ZuLong asSigned = keptSigned;
        ZuULong asUnsigned = keptUnsigned;
        // Text without a number still gives S_OK. The result alone cannot tell the caller whether
        // a number was read; only the unchanged variable shows it.
        EXPECT_EQ(S_OK, tags.GetTag(ZuLong{0}, &asSigned));
        EXPECT_EQ(S_OK, tags.GetTag(ZuLong{0}, &asUnsigned));
        EXPECT_EQ(c.asSigned == kKept ? keptSigned : c.asSigned, asSigned);
        EXPECT_EQ(c.asUnsigned == kKept ? keptUnsigned : c.asUnsigned, asUnsigned);
    }
}

TEST(TagList, FailedNumberReadLeavesTheVariable) {
    CZuTagList tags;
    ASSERT_EQ(S_OK, tags.SetTagName(0, "N"));
    ZuLong value = 99;
    // Id 0 is bound to a name without a tag and id 1 is not bound at all. Unlike text without
    // digits, both are reported as failures, and neither touches the variable.
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, tags.GetTag(ZuLong{0}, &value));
    EXPECT_EQ(E_UNEXPECTED, tags.GetTag(ZuLong{1}, &value));
    EXPECT_EQ(99, value);
}

TEST(TagList, HandedOutPointersSurviveOtherChanges) {
    CZuTagList tags;
    ASSERT_EQ(S_OK, tags.AddTag("A", "value of A, long enough to live outside the tag object"));
    ASSERT_EQ(S_OK, tags.AddTag("Z", "z"));
    const char* value = nullptr;
    ASSERT_EQ(S_OK, tags.GetTag("A", &value));
    const char* name = nullptr;
    const char* walkedValue = nullptr;
    ASSERT_EQ(S_OK, tags.GetNextTag(&name, &walkedValue));
    // A hundred insertions give the container ample reason to grow and rearrange itself. Tag texts
    // must not move when it does, because callers hold raw pointers into them.
    for (int i = 0; i < 100; ++i) {
        const std::string other = "B" + std::to_string(i);
        ASSERT_EQ(S_OK, tags.AddTag(other.c_str(), "b"));
    }
    ASSERT_EQ(S_OK, tags.RemoveTag("B1"));
    ASSERT_EQ(S_OK, tags.AddTag("Z", "replaced"));
    ASSERT_EQ(S_OK, tags.SetTagName(0, "A"));
    ASSERT_EQ(S_OK, tags.RemoveAllTagNames());
    EXPECT_STREQ("value of A, long enough to live outside the tag object", value);
    EXPECT_STREQ("A", name);
    // Lookup by name and the walk hand out the same stored string, not two copies. The addresses
    // are compared, not the texts.
    EXPECT_EQ(value, walkedValue);
}

TEST(TagList, ReplacingWithItsOwnStoredTextIsSafe) {
    CZuTagList tags;
    ASSERT_EQ(S_OK,
              tags.AddTag("Name-That-Is-Long-Enough-For-The-Heap", "a value that is long too"));
    ASSERT_EQ(S_OK, tags.AddTag("short", "s"));
    const char* name = nullptr;
    const char* value = nullptr;
    ASSERT_EQ(S_OK, tags.GetNextTag(&name, &value));
    // Name and value both point into the tag being replaced.
    ASSERT_EQ(S_OK, tags.AddTag(name, value));
    EXPECT_EQ("a value that is long too", Value(tags, "Name-That-Is-Long-Enough-For-The-Heap"));
    ASSERT_EQ(S_OK, tags.GetTag("short", &value));
    ASSERT_EQ(S_OK, tags.AddTag("short", value));
    EXPECT_EQ("s", Value(tags, "short"));
    EXPECT_EQ(2u, Count(tags));
}

CZuTagList MakeSample() {
    CZuTagList tags;
    tags.SetTagName(0, "A");
    tags.SetTagName(-4, "Long-Name-Beyond-Any-Small-Buffer");
    tags.AddTag("A", "a");
    // The temporary string ends with this statement, so the tests that later read a hundred x's
    // also depend on the list having copied the text.
    tags.AddTag("Long-Name-Beyond-Any-Small-Buffer", std::string(100, 'x').c_str());
    tags.AddTag("M", "m");
    return tags;
}

// Changes both lists while checking them, so it has to be the last step of a test. Both must hold
// the tags and bindings of MakeSample when it is called.
void ExpectCopyOfSample(CZuTagList& source, CZuTagList& copy) {
    EXPECT_EQ(TagsOf(source), TagsOf(copy));
    // The bindings came along.
    const char* value = nullptr;
    ASSERT_EQ(S_OK, copy.GetTag(ZuLong{-4}, &value));
    EXPECT_EQ(std::string(100, 'x'), value);
    EXPECT_EQ(E_UNEXPECTED, copy.GetTag(ZuLong{99}, &value));
    // Fails if a tag the target held before an assignment is still there; for a constructed copy
    // the name never existed.
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, copy.GetTag("Gone", &value));

    // Changes of tags and bindings on either side stay there.
    ASSERT_EQ(S_OK, copy.AddTag("A", "changed"));
    ASSERT_EQ(S_OK, copy.SetTagName(0, "M"));
    ASSERT_EQ(S_OK, source.RemoveTag("M"));
    ASSERT_EQ(S_OK, source.SetTagName(-4, "A"));
    EXPECT_EQ("a", Value(source, "A"));
    EXPECT_EQ("m", Value(copy, "M"));
    ASSERT_EQ(S_OK, copy.GetTag(ZuLong{0}, &value));
    EXPECT_STREQ("m", value);
    ASSERT_EQ(S_OK, source.GetTag(ZuLong{0}, &value));
    EXPECT_STREQ("a", value);
    ASSERT_EQ(S_OK, copy.GetTag(ZuLong{-4}, &value));
    EXPECT_EQ(std::string(100, 'x'), value);
}

TEST(TagList, CopyConstructionIsDeepAndLeavesTheSourceCursor) {
    CZuTagList source = MakeSample();
    const char* name = nullptr;
    const char* value = nullptr;
    // Advances the source first. The copy must start its own walk at "A" while the source goes on
    // to its second tag.
    ASSERT_EQ(S_OK, source.GetNextTag(&name, &value));
    CZuTagList copy(source);
    ASSERT_EQ(S_OK, copy.GetNextTag(&name, &value));
    EXPECT_STREQ("A", name);
    ASSERT_EQ(S_OK, source.GetNextTag(&name, &value));
    EXPECT_STREQ("Long-Name-Beyond-Any-Small-Buffer", name);
    ExpectCopyOfSample(source, copy);
}

TEST(TagList, AssignmentReplacesEverythingAndIsDeep) {
    CZuTagList source = MakeSample();
    const char* name = nullptr;
    const char* value = nullptr;
    ASSERT_EQ(S_OK, source.GetNextTag(&name, &value));
    CZuTagList copy;
    ASSERT_EQ(S_OK, copy.SetTagName(99, "Gone"));
    ASSERT_EQ(S_OK, copy.AddTag("Gone", "g"));
    // "0" sorts before "A", so if it survived the assignment the next walk would begin with it.
    ASSERT_EQ(S_OK, copy.AddTag("0", "0"));
    ASSERT_EQ(S_OK, copy.GetNextTag(&name, &value));
    CZuTagList& result = (copy = source);
    EXPECT_EQ(&copy, &result);
    ASSERT_EQ(S_OK, copy.GetNextTag(&name, &value));
    EXPECT_STREQ("A", name);
    ASSERT_EQ(S_OK, source.GetNextTag(&name, &value));
    EXPECT_STREQ("Long-Name-Beyond-Any-Small-Buffer", name);
    ExpectCopyOfSample(source, copy);
}

TEST(TagList, CopiesOfCopiesStayIndependent) {
    CZuTagList first = MakeSample();
    CZuTagList second(first);
    CZuTagList third(second);
    ASSERT_EQ(S_OK, second.SetTagName(0, "M"));
    // Three lists now disagree about id 0: "A" in the first, "M" in the second, no binding in the
    // third. Bindings shared anywhere along the chain would make two of them agree.
    ASSERT_EQ(S_OK, third.RemoveAllTagNames());
    const char* value = nullptr;
    ASSERT_EQ(S_OK, first.GetTag(ZuLong{0}, &value));
    EXPECT_STREQ("a", value);
    ASSERT_EQ(S_OK, second.GetTag(ZuLong{0}, &value));
    EXPECT_STREQ("m", value);
    EXPECT_EQ(E_UNEXPECTED, third.GetTag(ZuLong{0}, &value));
}

TEST(TagList, SelfAssignmentChangesNothing) {
    CZuTagList tags = MakeSample();
    const char* name = nullptr;
    const char* value = nullptr;
    const char* held = nullptr;
    ASSERT_EQ(S_OK, tags.GetTag("Long-Name-Beyond-Any-Small-Buffer", &held));
    ASSERT_EQ(S_OK, tags.GetNextTag(&name, &value));
    CZuTagList& alias = tags;
    // Source and target are the same object here. An assignment that cleared the target before
    // copying would lose all tags, and unlike a copy from another list this one must not rewind
    // the cursor.
    tags = alias;
    ASSERT_EQ(S_OK, tags.GetNextTag(&name, &value));
    EXPECT_STREQ("Long-Name-Beyond-Any-Small-Buffer", name);
    EXPECT_EQ(held, value);  // the same stored string, still valid
    EXPECT_EQ(3u, Count(tags));
    ASSERT_EQ(S_OK, tags.GetTag(ZuLong{0}, &value));
    EXPECT_STREQ("a", value);
}

}  // namespace

namespace {

// Random stores, replacements and removals over a small set of names, long enough to grow past
// the few tags kept inline and to shrink again, checked against a plain ordered map. Copies
// taken on the way must keep what they had.
TEST(TagList, RandomChangesMatchAnOrderedMapAndCopiesKeepTheirState) {
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> nameIndex(0, 39);
    std::uniform_int_distribution<int> action(0, 99);
    // Yields the same name for the same index, so stores and removals meet often. For example 12
    // gives the byte 0xE4, "-12" and forty L's, since 12 is divisible by 3 and by 4.
    auto nameOf = [](int i) {
        // Some names long, some with bytes above 0x7F.
        std::string name = (i % 3 == 0) ? "\xE4-" : "N-";
        name += std::to_string(i);
        if (i % 4 == 0) {
            name += std::string(40, 'L');
        }
        return name;
    };
    CZuTagList tags;
    std::map<std::string, std::string> model;
    std::vector<std::pair<CZuTagList, std::map<std::string, std::string>>> copies;
    for (int step = 0; step < 4000; ++step) {
        const int roll = action(random);
        const std::string name = nameOf(nameIndex(random));
        // The roll splits the steps into 60% stores, 35% removals, 2% clearings and 3% copies.
        // With 40 names the list keeps growing, gets emptied now and then, and grows again.
        if (roll < 60) {
            const std::string value = "v" + std::to_string(step) + std::string(step % 50, 'x');
            ASSERT_EQ(S_OK, tags.AddTag(name.c_str(), value.c_str()));
            model[name] = value;
        } else if (roll < 95) {
            const ZuLong result = tags.RemoveTag(name.c_str());
            // The model is erased in the same step and says whether the name existed, which
            // decides between the two results the list may give.
            EXPECT_EQ(model.erase(name) == 1 ? S_OK : TYPE_E_ELEMENTNOTFOUND, result);
        } else if (roll < 97) {
            ASSERT_EQ(S_OK, tags.RemoveAllTags());
            model.clear();
        } else {
            // The vector relocates its elements as it grows, so the earlier lists are themselves
            // copied or moved many times before they are checked at the end.
            copies.emplace_back(tags, model);
        }
        ASSERT_EQ(model.size(), Count(tags));
        if (step % 97 == 0) {
            auto walked = TagsOf(tags);
            std::map<std::string, std::string> asMap(walked.begin(), walked.end());
            ASSERT_EQ(model, asMap);
            // The map above folds repeated names into one, so only this size check notices a tag
            // that the walk delivers twice.
            ASSERT_EQ(model.size(), walked.size());
            // std::string compares through char_traits<char>, as unsigned bytes.
            for (std::size_t i = 1; i < walked.size(); ++i) {
                ASSERT_LT(walked[i - 1].first, walked[i].first);
            }
        }
    }
    for (auto& [copy, snapshot] : copies) {
        auto walked = TagsOf(copy);
        EXPECT_EQ(snapshot, (std::map<std::string, std::string>(walked.begin(), walked.end())));
    }
}

TEST(TagList, PointersOfACopySurviveTheSource) {
    const std::string longValue(80, 'q');
    auto source = std::make_unique<CZuTagList>();
    ASSERT_EQ(S_OK, source->AddTag("A", longValue.c_str()));
    for (int i = 0; i < 30; ++i) {  // enough tags for the tree form as well
        ASSERT_EQ(S_OK, source->AddTag(("T" + std::to_string(i)).c_str(), "t"));
    }
    CZuTagList copy(*source);
    const char* fromCopy = nullptr;
    ASSERT_EQ(S_OK, copy.GetTag("A", &fromCopy));
    const char* fromSource = nullptr;
    ASSERT_EQ(S_OK, source->GetTag("T3", &fromSource));
    // Replaces the source's tag while `fromCopy` points at the copy's text of the same name. The
    // copy's text has to stay, both now and after the source is destroyed.
    ASSERT_EQ(S_OK, source->AddTag("A", "replaced in the source"));
    ASSERT_EQ(S_OK, copy.RemoveTag("T3"));
    EXPECT_STREQ("t", fromSource);  // the source's own tag stays, whatever the copy does
    source.reset();
    EXPECT_EQ(longValue, fromCopy);
    EXPECT_EQ(longValue, Value(copy, "A"));
}

TEST(TagList, ReplacingInTheTreeFormKeepsOtherPointersAndOrder) {
    CZuTagList tags;
    for (int i = 0; i < 40; ++i) {
        // Starting at 100 gives each number three digits, so byte order and numeric order agree
        // and the first and last names are known: "K100" and "K139".
        const std::string name = "K" + std::to_string(100 + i);
        ASSERT_EQ(S_OK, tags.AddTag(name.c_str(), name.c_str()));
    }
    const char* kept = nullptr;
    ASSERT_EQ(S_OK, tags.GetTag("K120", &kept));
    const char* name = nullptr;
    const char* value = nullptr;
    ASSERT_EQ(S_OK, tags.GetNextTag(&name, &value));
    ASSERT_EQ(S_OK, tags.AddTag(name, value));  // its own stored texts
    ASSERT_EQ(S_OK, tags.AddTag("K101", "new"));
    ASSERT_EQ(S_OK, tags.RemoveTag("K139"));
    EXPECT_STREQ("K120", kept);
    const auto walked = TagsOf(tags);
    // Forty tags were added, two were replaced in place and "K139" was removed, which leaves 39
    // with "K138" as the last.
    ASSERT_EQ(39u, walked.size());
    EXPECT_EQ((std::pair<std::string, std::string>("K100", "K100")), walked[0]);
    EXPECT_EQ((std::pair<std::string, std::string>("K101", "new")), walked[1]);
    EXPECT_EQ("K138", walked.back().first);
    // Emptying the large list must leave it usable, so a tag is added afterwards and the walk is
    // checked to find just that one.
    ASSERT_EQ(S_OK, tags.RemoveAllTags());
    EXPECT_EQ(0u, Count(tags));
    ASSERT_EQ(S_OK, tags.AddTag("again", "1"));
    EXPECT_EQ(1u, TagsOf(tags).size());
}

}  // namespace
