/*
 * Checks the tag record CZuAttachmentInfo through its public calls. The same stored text can be
 * reached by tag name, by predefined id and through a named accessor, so the tests write by one
 * route and read by another, with Count showing whether a write added or replaced a tag. The copy
 * tests share MakeSample for the starting state and ExpectIndependentCopy, which relies on exactly
 * that state and alters the copy it is given.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/list_support.h"
#include "zuattach/attachment_info.h"

namespace {

using Ids = CZuAttachmentInfo::ZUAI_TAG_IDS;
using zuattach::test::Tags;
using zuattach::test::TagsOf;

// Starts from 12345 so that a call which returns S_OK without writing the count shows up, instead
// of passing for an empty record.
ZuULong Count(CZuAttachmentInfo& record) {
    ZuULong count = 12345;
    EXPECT_EQ(S_OK, record.GetNumTags(&count));
    return count;
}

// The text accessors with their tag names.
struct TextAccessor {
    const char* tagName;
    // Member pointers let one loop body run the same steps on each accessor, called as
    // (record.*accessor.get)(&value).
    ZuLong (CZuAttachmentInfo::*get)(const char**);
    ZuLong (CZuAttachmentInfo::*set)(const char*);
    ZuLong (CZuAttachmentInfo::*remove)();
    Ids id;
};

// Each row ties three accessors to both the name and the id of their tag. Size and date are left
// out because their accessors take numbers, not text.
const TextAccessor kTextAccessors[] = {
    {"Content-ID", &CZuAttachmentInfo::GetAttachmentID, &CZuAttachmentInfo::SetAttachmentID,
     &CZuAttachmentInfo::RemoveAttachmentID, CZuAttachmentInfo::ZUAI_ATTACHMENT_ID},
    {"Content-Description", &CZuAttachmentInfo::GetDisplayName, &CZuAttachmentInfo::SetDisplayName,
     &CZuAttachmentInfo::RemoveDisplayName, CZuAttachmentInfo::ZUAI_DISPLAY_NAME},
    {"X-ZU-Local-Name", &CZuAttachmentInfo::GetLocalName, &CZuAttachmentInfo::SetLocalName,
     &CZuAttachmentInfo::RemoveLocalName, CZuAttachmentInfo::ZUAI_LOCAL_NAME},
    {"Content-Type", &CZuAttachmentInfo::GetType, &CZuAttachmentInfo::SetType,
     &CZuAttachmentInfo::RemoveType, CZuAttachmentInfo::ZUAI_TYPE},
};

TEST(AttachmentInfo, NewRecordHasNoTagsAndEveryGetFails) {
    CZuAttachmentInfo record;
    EXPECT_EQ(0u, Count(record));
    for (const TextAccessor& accessor : kTextAccessors) {
        SCOPED_TRACE(accessor.tagName);
        // A failed get must leave the caller's variable alone, so it starts with a text that can
        // be recognized afterwards.
        const char* value = "untouched";
        EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, (record.*accessor.get)(&value));
        EXPECT_STREQ("untouched", value);
        EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, (record.*accessor.remove)());
    }
    ZuULong date = 5;
    ZuLong size = 6;
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, record.GetDateTime(&date));
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, record.GetSize(&size));
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, record.RemoveDateTime());
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, record.RemoveSize());
    EXPECT_EQ(5u, date);
    EXPECT_EQ(6, size);
    const char* name = nullptr;
    const char* value = nullptr;
    // The walk reports its end with E_FAIL, not with the TYPE_E_ELEMENTNOTFOUND of the lookups
    // above.
    EXPECT_EQ(E_FAIL, record.GetNextTag(&name, &value));
}

TEST(AttachmentInfo, TextAccessorsReachTheirNamedTags) {
    for (const TextAccessor& accessor : kTextAccessors) {
        SCOPED_TRACE(accessor.tagName);
        CZuAttachmentInfo record;
        ASSERT_EQ(S_OK, (record.*accessor.set)("first"));
        const char* value = nullptr;
        ASSERT_EQ(S_OK, record.GetTag(accessor.tagName, &value));
        EXPECT_STREQ("first", value);
        // Writing by name over a tag set through the accessor must replace it: both later reads
        // give "second" and the count stays 1.
        ASSERT_EQ(S_OK, record.AddTag(accessor.tagName, "second"));
        ASSERT_EQ(S_OK, (record.*accessor.get)(&value));
        EXPECT_STREQ("second", value);
        ASSERT_EQ(S_OK, record.GetTag(accessor.id, &value));
        EXPECT_STREQ("second", value);
        EXPECT_EQ(1u, Count(record));
        // A refused null leaves the stored tag in place, which is why the remove below still
        // succeeds.
        EXPECT_EQ(E_POINTER, (record.*accessor.set)(nullptr));
        EXPECT_EQ(E_POINTER, (record.*accessor.get)(nullptr));
        ASSERT_EQ(S_OK, (record.*accessor.remove)());
        EXPECT_EQ(0u, Count(record));
    }
}

TEST(AttachmentInfo, NumbersOfDateAndSize) {
    CZuAttachmentInfo record;
    ASSERT_EQ(S_OK, record.SetSize(-1));
    const char* text = nullptr;
    ASSERT_EQ(S_OK, record.GetTag("X-ZU-Content-Size", &text));
    EXPECT_STREQ("-1", text);
    ZuLong size = 0;
    ASSERT_EQ(S_OK, record.GetSize(&size));
    EXPECT_EQ(-1, size);

    // The largest 32-bit unsigned value; formatted as a signed number it would read "-1", the text
    // that the size above gives.
    ASSERT_EQ(S_OK, record.SetDateTime(4294967295u));
    ASSERT_EQ(S_OK, record.GetTag("X-ZU-Content-Date", &text));
    EXPECT_STREQ("4294967295", text);
    ZuULong date = 0;
    ASSERT_EQ(S_OK, record.GetDateTime(&date));
    EXPECT_EQ(4294967295u, date);

    // Reading a number takes the leading digits and stops at the first other character, so "12kB"
    // gives 12.
    ASSERT_EQ(S_OK, record.AddTag("X-ZU-Content-Size", "12kB"));
    ASSERT_EQ(S_OK, record.GetSize(&size));
    EXPECT_EQ(12, size);
    ASSERT_EQ(S_OK, record.AddTag("X-ZU-Content-Size", "large"));
    // With no leading digits the getter still returns S_OK but does not write, so 77 survives. A
    // caller can't tell this from a real value by the result alone.
    size = 77;
    EXPECT_EQ(S_OK, record.GetSize(&size));
    EXPECT_EQ(77, size);

    // The generic forms by id write and read the same texts.
    ASSERT_EQ(S_OK, record.AddTag(CZuAttachmentInfo::ZUAI_SIZE, ZuLong{-2147483647 - 1}));
    ASSERT_EQ(S_OK, record.GetTag(CZuAttachmentInfo::ZUAI_SIZE, &size));
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so its negation would
    // not be an int constant.
    EXPECT_EQ(-2147483647 - 1, size);
    ASSERT_EQ(S_OK, record.AddTag(CZuAttachmentInfo::ZUAI_DATE_TIME, ZuULong{17}));
    ASSERT_EQ(S_OK, record.GetTag(CZuAttachmentInfo::ZUAI_DATE_TIME, &date));
    EXPECT_EQ(17u, date);
}

TEST(AttachmentInfo, NumberGettersCheckThePointerFirst) {
    CZuAttachmentInfo record;
    EXPECT_EQ(E_POINTER, record.GetSize(nullptr));
    EXPECT_EQ(E_POINTER, record.GetDateTime(nullptr));
    // Id 6 names no tag, yet the result is E_POINTER: the getters look at the pointer before the
    // id. The casts choose between the overloads.
    EXPECT_EQ(E_POINTER, record.GetTag(static_cast<Ids>(6), static_cast<ZuLong*>(nullptr)));
    EXPECT_EQ(E_POINTER, record.GetTag(static_cast<Ids>(6), static_cast<ZuULong*>(nullptr)));
}

TEST(AttachmentInfo, IdsBeyondTheSixAreUnbound) {
    CZuAttachmentInfo record;
    const Ids unbound = static_cast<Ids>(6);
    const char* value = nullptr;
    ZuLong number = 0;
    EXPECT_EQ(E_UNEXPECTED, record.GetTag(unbound, &value));
    EXPECT_EQ(E_UNEXPECTED, record.GetTag(unbound, &number));
    EXPECT_EQ(E_UNEXPECTED, record.AddTag(unbound, "v"));
    // Adding works the other way round from getting: the id is checked first, so a null text under
    // an unbound id gives E_UNEXPECTED, and E_POINTER appears only with a bound id, as below.
    EXPECT_EQ(E_UNEXPECTED, record.AddTag(unbound, static_cast<const char*>(nullptr)));
    EXPECT_EQ(E_UNEXPECTED, record.AddTag(unbound, ZuLong{1}));
    EXPECT_EQ(E_UNEXPECTED, record.AddTag(unbound, ZuULong{1}));
    EXPECT_EQ(E_UNEXPECTED, record.RemoveTag(unbound));
    EXPECT_EQ(E_POINTER,
              record.AddTag(CZuAttachmentInfo::ZUAI_TYPE, static_cast<const char*>(nullptr)));
    EXPECT_EQ(0u, Count(record));
}

TEST(AttachmentInfo, LowerCaseNameIsAFreeTag) {
    CZuAttachmentInfo record;
    ASSERT_EQ(S_OK, record.SetType("text/plain"));
    // Tag names compare with case, so this adds a second tag instead of replacing the type.
    ASSERT_EQ(S_OK, record.AddTag("content-type", "image/png"));
    EXPECT_EQ(2u, Count(record));
    const char* value = nullptr;
    ASSERT_EQ(S_OK, record.GetType(&value));
    EXPECT_STREQ("text/plain", value);
}

TEST(AttachmentInfo, WalksPredefinedAndFreeTagsInByteOrder) {
    CZuAttachmentInfo record;
    ASSERT_EQ(S_OK, record.AddTag("x-lower", "l"));
    ASSERT_EQ(S_OK, record.SetLocalName("C:\\tmp\\a.txt"));
    ASSERT_EQ(S_OK, record.SetSize(3));
    ASSERT_EQ(S_OK, record.SetDateTime(4u));
    ASSERT_EQ(S_OK, record.SetType("text/plain"));
    ASSERT_EQ(S_OK, record.AddTag("X-Free", "f"));
    ASSERT_EQ(S_OK, record.SetAttachmentID("<id>"));
    ASSERT_EQ(S_OK, record.SetDisplayName("a.txt"));
    // Byte order puts capitals before small letters, so "x-lower" comes last although it was added
    // first, and "X-Free" precedes the "X-ZU-" names because F sorts before Z.
    const Tags expected = {{"Content-Description", "a.txt"},
                           {"Content-ID", "<id>"},
                           {"Content-Type", "text/plain"},
                           {"X-Free", "f"},
                           {"X-ZU-Content-Date", "4"},
                           {"X-ZU-Content-Size", "3"},
                           {"X-ZU-Local-Name", "C:\\tmp\\a.txt"},
                           {"x-lower", "l"}};
    ASSERT_EQ(S_OK, record.ResetTagIterator());
    EXPECT_EQ(expected, TagsOf(record));
}

TEST(AttachmentInfo, RemoveAllTagsKeepsTheBindings) {
    CZuAttachmentInfo record;
    ASSERT_EQ(S_OK, record.SetDisplayName("a"));
    ASSERT_EQ(S_OK, record.AddTag("Free", "f"));
    ASSERT_EQ(S_OK, record.RemoveAllTags());
    EXPECT_EQ(0u, Count(record));
    // Succeeds only if clearing the tags kept the tie between the predefined id and its name.
    ASSERT_EQ(S_OK, record.SetDisplayName("b"));
    const char* value = nullptr;
    ASSERT_EQ(S_OK, record.GetDisplayName(&value));
    EXPECT_STREQ("b", value);
}

// Four tags, a number the self-assignment test counts on. The display name is longer than the
// usual inline buffer of std::string, so its text lives on the heap and a shallow copy would share
// it.
CZuAttachmentInfo MakeSample() {
    CZuAttachmentInfo record;
    record.SetAttachmentID("<part1@example.org>");
    record.SetDisplayName("a rather long display name for the heap.pdf");
    record.SetSize(100);
    record.AddTag("X-Free", "free");
    return record;
}

// Replaces, removes and adds a tag in the copy, then looks for each change in the source. The
// source must still be as MakeSample left it, and the copy is no longer equal to it afterwards.
void ExpectIndependentCopy(CZuAttachmentInfo& source, CZuAttachmentInfo& copy) {
    EXPECT_EQ(TagsOf(source), TagsOf(copy));
    const char* value = nullptr;
    ASSERT_EQ(S_OK, copy.GetAttachmentID(&value));
    EXPECT_STREQ("<part1@example.org>", value);
    ZuLong size = 0;
    ASSERT_EQ(S_OK, copy.GetSize(&size));
    EXPECT_EQ(100, size);
    ASSERT_EQ(S_OK, copy.SetDisplayName("changed"));
    ASSERT_EQ(S_OK, copy.RemoveTag("X-Free"));
    ASSERT_EQ(S_OK, copy.SetType("text/plain"));
    ASSERT_EQ(S_OK, source.GetDisplayName(&value));
    EXPECT_STREQ("a rather long display name for the heap.pdf", value);
    ASSERT_EQ(S_OK, source.GetTag("X-Free", &value));
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, source.GetType(&value));
}

TEST(AttachmentInfo, CopyConstructionIsDeep) {
    CZuAttachmentInfo source = MakeSample();
    CZuAttachmentInfo copy(source);
    ExpectIndependentCopy(source, copy);
}

TEST(AttachmentInfo, AssignmentIsDeepAndRewindsOnlyTheCopy) {
    CZuAttachmentInfo source = MakeSample();
    const char* name = nullptr;
    const char* value = nullptr;
    // Both cursors are moved past their first tag before the assignment. Afterwards the copy
    // starts over at "Content-Description", while the source goes on to its second tag,
    // "Content-ID". The copy's earlier local name must be gone, since assignment replaces all
    // tags.
    ASSERT_EQ(S_OK, source.GetNextTag(&name, &value));
    CZuAttachmentInfo copy;
    ASSERT_EQ(S_OK, copy.SetLocalName("gone"));
    ASSERT_EQ(S_OK, copy.GetNextTag(&name, &value));
    EXPECT_EQ(&copy, &(copy = source));
    ASSERT_EQ(S_OK, copy.GetNextTag(&name, &value));
    EXPECT_STREQ("Content-Description", name);
    ASSERT_EQ(S_OK, source.GetNextTag(&name, &value));
    EXPECT_STREQ("Content-ID", name);
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, copy.GetLocalName(&value));
    ExpectIndependentCopy(source, copy);
}

TEST(AttachmentInfo, SelfAssignmentChangesNothing) {
    CZuAttachmentInfo record = MakeSample();
    const char* held = nullptr;
    ASSERT_EQ(S_OK, record.GetDisplayName(&held));
    const char* name = nullptr;
    const char* value = nullptr;
    ASSERT_EQ(S_OK, record.GetNextTag(&name, &value));
    CZuAttachmentInfo& alias = record;
    // Unlike assignment from another record, this must not rewind the walk, and the text pointer
    // taken before it must still read the same.
    record = alias;
    ASSERT_EQ(S_OK, record.GetNextTag(&name, &value));
    EXPECT_STREQ("Content-ID", name);
    EXPECT_STREQ("a rather long display name for the heap.pdf", held);
    EXPECT_EQ(4u, Count(record));
}

TEST(AttachmentInfo, Version) {
    CZuAttachmentInfo record;
    ZuULong version = 0;
    ASSERT_EQ(S_OK, record.GetVersion(&version));
    EXPECT_EQ(1u, version);
    EXPECT_EQ(E_POINTER, record.GetVersion(nullptr));
}

}  // namespace
