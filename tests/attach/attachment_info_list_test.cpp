/*
 * Tests the attachment list's three kinds of state: its records, its own tags and the cursor of
 * the record walk. Small helpers build records named after their position and turn results into
 * plain strings and counts, so that a test can state the expected content in one line. Next moves
 * the list's cursor, so the order of its calls matters within a test, while Count and
 * DisplayNameAt leave the cursor where it is. Copies and assignments go through a shared pair of
 * checks: first that the content is equal, then that changing the copy does not reach the source.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/list_support.h"
#include "zuattach/attachment_info_list.h"

namespace {

using ListIds = CZuAttachmentInfoList::ZUAIL_TAG_IDS;
using zuattach::test::Tags;
using zuattach::test::TagsOf;

// The count starts at a number that no test expects, so a call that returned S_OK without writing
// its result would still fail the caller's comparison. EXPECT is used because gtest's ASSERT
// macros cannot return from a function that has a result.
ZuULong Count(CZuAttachmentInfoList& list) {
    ZuULong count = 12345;
    EXPECT_EQ(S_OK, list.GetNumAttachmentItems(&count));
    return count;
}

std::string DisplayName(CZuAttachmentInfo* record) {
    const char* value = nullptr;
    EXPECT_EQ(S_OK, record->GetDisplayName(&value));
    return value == nullptr ? std::string("<none>") : std::string(value);
}

std::string DisplayNameAt(CZuAttachmentInfoList& list, ZuULong index) {
    CZuAttachmentInfo* record = nullptr;
    EXPECT_EQ(S_OK, list.GetAttachment(index, &record));
    return record == nullptr ? std::string("<none>") : DisplayName(record);
}

CZuAttachmentInfo Record(const char* displayName) {
    CZuAttachmentInfo record;
    record.SetDisplayName(displayName);
    record.SetAttachmentID((std::string("<") + displayName + "@example.org>").c_str());
    return record;
}

// A list of records named r0, r1, ...
void Fill(CZuAttachmentInfoList& list, int count) {
    // Numbering starts at r0 on each call, whatever the list already holds. A failed ASSERT here
    // leaves only this helper; the calling test continues with a shorter list.
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(S_OK, list.AddAttachment(Record(("r" + std::to_string(i)).c_str()), nullptr));
    }
}

// The display name that GetNextAttachment yields next, or "<end>".
std::string Next(CZuAttachmentInfoList& list) {
    CZuAttachmentInfo* record = nullptr;
    const ZuLong result = list.GetNextAttachment(&record);
    // E_FAIL is the normal end of the walk and is not recorded as a test failure. Any other result
    // than S_OK is.
    if (result == E_FAIL) {
        return "<end>";
    }
    EXPECT_EQ(S_OK, result);
    return DisplayName(record);
}

// An empty list must answer each query without touching the record pointer: a walk ends at once
// with E_FAIL, while index 0 is already out of range and gives E_INVALIDARG.
TEST(AttachmentInfoList, NewListIsEmpty) {
    CZuAttachmentInfoList list;
    EXPECT_EQ(0u, Count(list));
    ZuULong tags = 5;
    ASSERT_EQ(S_OK, list.GetNumTags(&tags));
    EXPECT_EQ(0u, tags);
    // The address of `tags` serves as a recognisable non-null value and is never dereferenced as a
    // record. Had either failing call written null or anything else, the comparison below would
    // show it.
    CZuAttachmentInfo* record = reinterpret_cast<CZuAttachmentInfo*>(&tags);
    EXPECT_EQ(E_FAIL, list.GetNextAttachment(&record));
    EXPECT_EQ(E_INVALIDARG, list.GetAttachment(0, &record));
    EXPECT_EQ(reinterpret_cast<CZuAttachmentInfo*>(&tags), record);
    const char* value = nullptr;
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, list.GetReferenceID_Native(&value));
}

// The index handed back is the new record's position, counted from 0. Removing index 1 of r0, r1,
// r2 closes the gap, so r2 moves from 2 to 1 and the next record added lands at 2 again.
TEST(AttachmentInfoList, AddGetAndRemoveByIndex) {
    CZuAttachmentInfoList list;
    for (ZuULong i = 0; i < 3; ++i) {
        ZuULong index = 99;
        ASSERT_EQ(S_OK, list.AddAttachment(Record(("r" + std::to_string(i)).c_str()), &index));
        EXPECT_EQ(i, index);
    }
    ASSERT_EQ(S_OK, list.RemoveAttachment(1));
    EXPECT_EQ(2u, Count(list));
    EXPECT_EQ("r0", DisplayNameAt(list, 0));
    EXPECT_EQ("r2", DisplayNameAt(list, 1));
    ASSERT_EQ(S_OK, list.AddAttachment(Record("r3"), nullptr));
    EXPECT_EQ(3u, Count(list));
    EXPECT_EQ("r3", DisplayNameAt(list, 2));
}

// With two records the first invalid index is 2. Where both the index and the pointer are wrong,
// the index error wins, so the order of the checks inside GetAttachment is part of what is tested.
TEST(AttachmentInfoList, ArgumentChecks) {
    CZuAttachmentInfoList list;
    Fill(list, 2);
    CZuAttachmentInfo* record = nullptr;
    EXPECT_EQ(E_INVALIDARG, list.GetAttachment(2, &record));
    EXPECT_EQ(E_INVALIDARG, list.GetAttachment(2, nullptr));  // the index comes first
    EXPECT_EQ(E_POINTER, list.GetAttachment(1, nullptr));
    EXPECT_EQ(nullptr, record);
    EXPECT_EQ(E_POINTER, list.GetNumAttachmentItems(nullptr));
    EXPECT_EQ(E_POINTER, list.GetNextAttachment(nullptr));
    EXPECT_EQ(E_INVALIDARG, list.RemoveAttachment(5));
    // The largest 32-bit index catches a range check that adds one first: the sum would wrap to 0
    // and pass.
    EXPECT_EQ(E_INVALIDARG, list.RemoveAttachment(0xFFFFFFFFu));
    EXPECT_EQ(2u, Count(list));
    EXPECT_EQ(E_POINTER, list.GetVersion(nullptr));
}

// AddAttachment stores a copy, so later changes to the caller's record do not show in the list.
// GetAttachment works the other way: it returns the stored record itself, so a change through that
// pointer is seen by lookup and by the walk, and a second lookup returns the same address.
TEST(AttachmentInfoList, ListKeepsACopyAndHandsOutItsOwnRecord) {
    CZuAttachmentInfoList list;
    CZuAttachmentInfo mine = Record("a");
    ASSERT_EQ(S_OK, list.AddAttachment(mine, nullptr));
    ASSERT_EQ(S_OK, mine.SetDisplayName("changed by the caller"));
    EXPECT_EQ("a", DisplayNameAt(list, 0));

    CZuAttachmentInfo* inside = nullptr;
    ASSERT_EQ(S_OK, list.GetAttachment(0, &inside));
    ASSERT_EQ(S_OK, inside->SetDisplayName("changed inside"));
    EXPECT_EQ("changed inside", DisplayNameAt(list, 0));
    EXPECT_EQ("changed inside", Next(list));
    CZuAttachmentInfo* again = nullptr;
    ASSERT_EQ(S_OK, list.GetAttachment(0, &again));
    EXPECT_EQ(inside, again);
}

// A record keeps its address for as long as it stays in the list, even when its index changes or
// the store grows. Callers may therefore hold a pointer across changes to other records.
TEST(AttachmentInfoList, RecordPointersSurviveRemovalOfOthers) {
    CZuAttachmentInfoList list;
    Fill(list, 4);
    CZuAttachmentInfo* third = nullptr;
    ASSERT_EQ(S_OK, list.GetAttachment(2, &third));
    CZuAttachmentInfo* walked = nullptr;
    // Three steps of the walk reach index 2, and must yield the very pointer that GetAttachment
    // gave.
    ASSERT_EQ(S_OK, list.GetNextAttachment(&walked));
    ASSERT_EQ(S_OK, list.GetNextAttachment(&walked));
    ASSERT_EQ(S_OK, list.GetNextAttachment(&walked));
    EXPECT_EQ(third, walked);

    // The held record starts at index 2 of r0 to r3. This removal moves it to 1, the 200 additions
    // go in behind it, and the second removal moves it to 0, where it is looked up at the end.
    ASSERT_EQ(S_OK, list.RemoveAttachment(0));
    for (int i = 0; i < 200; ++i) {  // enough to grow the store more than once
        ASSERT_EQ(S_OK, list.AddAttachment(Record("more"), nullptr));
    }
    ASSERT_EQ(S_OK, list.RemoveAttachment(0));
    // Reading and changing the held record is safe (AddressSanitizer checks it).
    EXPECT_EQ("r2", DisplayName(third));
    ASSERT_EQ(S_OK, third->SetType("text/plain"));
    CZuAttachmentInfo* atZero = nullptr;
    ASSERT_EQ(S_OK, list.GetAttachment(0, &atZero));
    EXPECT_EQ(third, atZero);
}

// The same promise one level down: the text pointer obtained from a record stays valid while other
// records come and go and while the list's own tags change.
TEST(AttachmentInfoList, TagPointersOfRecordsSurviveOtherRecordChanges) {
    CZuAttachmentInfoList list;
    Fill(list, 3);
    CZuAttachmentInfo* record = nullptr;
    ASSERT_EQ(S_OK, list.GetAttachment(1, &record));
    const char* id = nullptr;
    ASSERT_EQ(S_OK, record->GetAttachmentID(&id));
    ASSERT_EQ(S_OK, list.RemoveAttachment(0));
    ASSERT_EQ(S_OK, list.AddAttachment(Record("x"), nullptr));
    ASSERT_EQ(S_OK, list.SetReferenceID_Native("<m>"));
    EXPECT_STREQ("<r1@example.org>", id);
}

TEST(AttachmentInfoList, WalkRewindsOnEveryChangeOfTheStore) {
    struct Step {
        const char* label;
        bool rewinds;
        void (*action)(CZuAttachmentInfoList&);
    };
    // The actions discard their results, because only their effect on the cursor is checked. Those
    // marked false show what a caller may do in the middle of a walk without losing the place.
    const Step steps[] = {
        {"AddAttachment", true,
         [](CZuAttachmentInfoList& l) { l.AddAttachment(CZuAttachmentInfo(), nullptr); }},
        {"RemoveAttachment", true, [](CZuAttachmentInfoList& l) { l.RemoveAttachment(3); }},
        {"RemoveAttachment with a bad index", true,
         [](CZuAttachmentInfoList& l) { l.RemoveAttachment(50); }},
        {"GetAttachment", false,
         [](CZuAttachmentInfoList& l) {
             CZuAttachmentInfo* r;
             l.GetAttachment(0, &r);
         }},
        {"GetAttachment with a bad index", false,
         [](CZuAttachmentInfoList& l) {
             CZuAttachmentInfo* r;
             l.GetAttachment(50, &r);
         }},
        {"GetNumAttachmentItems", false,
         [](CZuAttachmentInfoList& l) {
             ZuULong n;
             l.GetNumAttachmentItems(&n);
         }},
        {"list tag change", false,
         [](CZuAttachmentInfoList& l) {
             // The list's tags have a walk of their own, so changing them must not disturb the
             // record walk.
             l.SetReferenceID_POP3("p");
             l.RemoveAllTags();
         }},
        {"change through a handed-out record", false,
         [](CZuAttachmentInfoList& l) {
             CZuAttachmentInfo* r;
             l.GetAttachment(0, &r);
             // This alters the content of a record but not which records the list holds, so the
             // cursor stays.
             r->SetType("t");
         }},
        {"GetVersion", false,
         [](CZuAttachmentInfoList& l) {
             ZuULong v;
             l.GetVersion(&v);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        CZuAttachmentInfoList list;
        // Each step gets a fresh list with r0 and r1 already walked. The next name then tells the
        // two outcomes apart: r2 if the cursor was kept, r0 if it was rewound.
        Fill(list, 3);
        EXPECT_EQ("r0", Next(list));
        EXPECT_EQ("r1", Next(list));
        step.action(list);
        EXPECT_EQ(step.rewinds ? "r0" : "r2", Next(list));
    }
}

// The reference ID set before the removal must still read back, so emptying the store leaves the
// list's own tags alone. The walk on the emptied list ends at once, and a record added afterwards
// is yielded first.
TEST(AttachmentInfoList, RemoveAllAttachmentsRewindsAndKeepsListTags) {
    CZuAttachmentInfoList list;
    Fill(list, 3);
    ASSERT_EQ(S_OK, list.SetReferenceID_IMAP4("imap"));
    EXPECT_EQ("r0", Next(list));
    ASSERT_EQ(S_OK, list.RemoveAllAttachments());
    EXPECT_EQ(0u, Count(list));
    EXPECT_EQ("<end>", Next(list));
    Fill(list, 1);
    EXPECT_EQ("r0", Next(list));
    const char* value = nullptr;
    ASSERT_EQ(S_OK, list.GetReferenceID_IMAP4(&value));
    EXPECT_STREQ("imap", value);
}

// Asking again past the end neither wraps round to the first record nor writes to the pointer;
// only the explicit reset starts the walk over here.
TEST(AttachmentInfoList, EndOfWalkRepeatsUntilRewound) {
    CZuAttachmentInfoList list;
    Fill(list, 2);
    EXPECT_EQ("r0", Next(list));
    EXPECT_EQ("r1", Next(list));
    for (int i = 0; i < 3; ++i) {
        CZuAttachmentInfo* record = nullptr;
        EXPECT_EQ(E_FAIL, list.GetNextAttachment(&record));
        EXPECT_EQ(nullptr, record);
    }
    ASSERT_EQ(S_OK, list.ResetAttachmentIterator());
    EXPECT_EQ("r0", Next(list));
}

// The reference-id accessors with their tag names and ids.
struct ReferenceAccessor {
    // The name under which generic GetTag must find the value that the accessor stored.
    const char* tagName;
    ListIds id;
    // Pointers to members let one test body run against each accessor trio, called as
    // (list.*accessor.get)(&value).
    ZuLong (CZuAttachmentInfoList::*get)(const char**);
    ZuLong (CZuAttachmentInfoList::*set)(const char*);
    ZuLong (CZuAttachmentInfoList::*remove)();
};

// The Internet reference ID has no row, as it is reached by ID or name only and has a test of its
// own.
const ReferenceAccessor kReferenceAccessors[] = {
    {"Message-ID", CZuAttachmentInfoList::ZUAIL_REFERENCE_ID_NATIVE,
     &CZuAttachmentInfoList::GetReferenceID_Native, &CZuAttachmentInfoList::SetReferenceID_Native,
     &CZuAttachmentInfoList::RemoveReferenceID_Native},
    {"X-ZU-ReferenceID_IMAP4", CZuAttachmentInfoList::ZUAIL_REFERENCE_ID_IMAP4,
     &CZuAttachmentInfoList::GetReferenceID_IMAP4, &CZuAttachmentInfoList::SetReferenceID_IMAP4,
     &CZuAttachmentInfoList::RemoveReferenceID_IMAP4},
    {"X-ZU-ReferenceID_POP3", CZuAttachmentInfoList::ZUAIL_REFERENCE_ID_POP3,
     &CZuAttachmentInfoList::GetReferenceID_POP3, &CZuAttachmentInfoList::SetReferenceID_POP3,
     &CZuAttachmentInfoList::RemoveReferenceID_POP3},
};

// The dedicated accessors, the numeric ID and the tag name must all address one and the same tag.
// Setting "first" and then "second" therefore leaves a tag count of 1, and removing through the
// accessor makes the lookup by name fail as well.
TEST(AttachmentInfoList, ReferenceIdsAreListTags) {
    for (const ReferenceAccessor& accessor : kReferenceAccessors) {
        SCOPED_TRACE(accessor.tagName);
        CZuAttachmentInfoList list;
        // A failed get must leave the output alone, which the comparison with this text confirms.
        const char* value = "untouched";
        EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, (list.*accessor.get)(&value));
        EXPECT_STREQ("untouched", value);
        EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, (list.*accessor.remove)());
        EXPECT_EQ(E_POINTER, (list.*accessor.set)(nullptr));
        ASSERT_EQ(S_OK, (list.*accessor.set)("first"));
        ASSERT_EQ(S_OK, (list.*accessor.set)("second"));
        ASSERT_EQ(S_OK, list.GetTag(accessor.tagName, &value));
        EXPECT_STREQ("second", value);
        ASSERT_EQ(S_OK, list.GetTag(accessor.id, &value));
        EXPECT_STREQ("second", value);
        ZuULong tags = 0;
        ASSERT_EQ(S_OK, list.GetNumTags(&tags));
        EXPECT_EQ(1u, tags);
        ASSERT_EQ(S_OK, (list.*accessor.remove)());
        EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, list.GetTag(accessor.tagName, &value));
    }
}

// A value added under the Internet ID is found by its tag name, and none of the dedicated getters
// may pick it up.
TEST(AttachmentInfoList, InternetReferenceIdHasOnlyGenericAccess) {
    CZuAttachmentInfoList list;
    const char* value = nullptr;
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND,
              list.GetTag(CZuAttachmentInfoList::ZUAIL_REFERENCE_ID_INTERNET, &value));
    ASSERT_EQ(S_OK, list.AddTag(CZuAttachmentInfoList::ZUAIL_REFERENCE_ID_INTERNET, "<news>"));
    ASSERT_EQ(S_OK, list.GetTag("X-ZU-ReferenceID_Internet", &value));
    EXPECT_STREQ("<news>", value);
    for (const ReferenceAccessor& accessor : kReferenceAccessors) {
        SCOPED_TRACE(accessor.tagName);
        EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, (list.*accessor.get)(&value));
    }
    // Ids 0 to 3 are bound; 4 is not.
    const ListIds unbound = static_cast<ListIds>(4);
    // An ID without a bound name gives E_UNEXPECTED, which is distinct from TYPE_E_ELEMENTNOTFOUND
    // for a bound ID whose tag is not set.
    EXPECT_EQ(E_UNEXPECTED, list.GetTag(unbound, &value));
    EXPECT_EQ(E_UNEXPECTED, list.AddTag(unbound, "v"));
    EXPECT_EQ(E_UNEXPECTED, list.RemoveTag(unbound));
    // A null output is reported ahead of the unbound ID. The casts select the signed and unsigned
    // number overloads, which a bare nullptr would leave ambiguous.
    EXPECT_EQ(E_POINTER, list.GetTag(unbound, static_cast<ZuLong*>(nullptr)));
    EXPECT_EQ(E_POINTER, list.GetTag(unbound, static_cast<ZuULong*>(nullptr)));
}

// The tags go in as POP3, Internet, IMAP4, Message-ID, X-Free and must come out sorted by name.
// "IMAP4" precedes "Internet" because the byte 'M' (77) is lower than 'n' (110).
TEST(AttachmentInfoList, ListTagsWalkInByteOrderAndHoldNumbers) {
    CZuAttachmentInfoList list;
    ASSERT_EQ(S_OK, list.SetReferenceID_POP3("pop"));
    ASSERT_EQ(S_OK, list.AddTag(CZuAttachmentInfoList::ZUAIL_REFERENCE_ID_INTERNET, "net"));
    ASSERT_EQ(S_OK,
              list.AddTag(CZuAttachmentInfoList::ZUAIL_REFERENCE_ID_IMAP4, ZuULong{4294967295u}));
    ASSERT_EQ(S_OK, list.SetReferenceID_Native("<m>"));
    ASSERT_EQ(S_OK, list.AddTag("X-Free", "free"));
    const Tags expected = {{"Message-ID", "<m>"},
                           {"X-Free", "free"},
                           {"X-ZU-ReferenceID_IMAP4", "4294967295"},
                           {"X-ZU-ReferenceID_Internet", "net"},
                           {"X-ZU-ReferenceID_POP3", "pop"}};
    ASSERT_EQ(S_OK, list.ResetTagIterator());
    EXPECT_EQ(expected, TagsOf(list));
    const char* value = nullptr;
    ASSERT_EQ(S_OK, list.GetReferenceID_IMAP4(&value));
    EXPECT_STREQ("4294967295", value);
    ZuULong asNumber = 0;
    ASSERT_EQ(S_OK, list.GetTag(CZuAttachmentInfoList::ZUAIL_REFERENCE_ID_IMAP4, &asNumber));
    EXPECT_EQ(4294967295u, asNumber);
    // Replaces the text "pop" with a negative number, so the sign has to survive being stored and
    // read back.
    ASSERT_EQ(S_OK, list.AddTag(CZuAttachmentInfoList::ZUAIL_REFERENCE_ID_POP3, ZuLong{-5}));
    ZuLong asSigned = 0;
    ASSERT_EQ(S_OK, list.GetTag(CZuAttachmentInfoList::ZUAIL_REFERENCE_ID_POP3, &asSigned));
    EXPECT_EQ(-5, asSigned);
}

// Clearing the tags removes values, not the link between IDs and names: a reference ID set
// afterwards still appears under its full tag name. The records are untouched.
TEST(AttachmentInfoList, RemoveAllTagsKeepsRecordsAndBindings) {
    CZuAttachmentInfoList list;
    Fill(list, 2);
    ASSERT_EQ(S_OK, list.SetReferenceID_Native("<m>"));
    ASSERT_EQ(S_OK, list.AddTag("X-Free", "f"));
    ASSERT_EQ(S_OK, list.RemoveAllTags());
    ZuULong tags = 9;
    ASSERT_EQ(S_OK, list.GetNumTags(&tags));
    EXPECT_EQ(0u, tags);
    EXPECT_EQ(2u, Count(list));
    ASSERT_EQ(S_OK, list.SetReferenceID_POP3("pop"));
    const char* value = nullptr;
    ASSERT_EQ(S_OK, list.GetTag("X-ZU-ReferenceID_POP3", &value));
    EXPECT_STREQ("pop", value);
}

// Three records, a free tag on record 1 and two list tags, so a copy that drops any of these parts
// is noticed. ExpectIndependent relies on record 1 having "X-Free".
CZuAttachmentInfoList MakeSample() {
    CZuAttachmentInfoList list;
    Fill(list, 3);
    CZuAttachmentInfo* record = nullptr;
    list.GetAttachment(1, &record);
    record->AddTag("X-Free", "a free tag with a value long enough for the heap");
    list.SetReferenceID_Native("<message@example.org>");
    list.AddTag("X-List-Free", "lf");
    return list;
}

// Equal counts are asserted first, so that each index is valid in both lists. Records must match
// in their tags but differ in address, which rules out a copy that shares them. Lookups go by
// index, so the record cursors of both lists stay put and callers can check them afterwards.
void ExpectSameContent(CZuAttachmentInfoList& a, CZuAttachmentInfoList& b) {
    ASSERT_EQ(Count(a), Count(b));
    for (ZuULong i = 0; i < Count(a); ++i) {
        CZuAttachmentInfo* ra = nullptr;
        CZuAttachmentInfo* rb = nullptr;
        ASSERT_EQ(S_OK, a.GetAttachment(i, &ra));
        ASSERT_EQ(S_OK, b.GetAttachment(i, &rb));
        EXPECT_NE(ra, rb);
        EXPECT_EQ(TagsOf(*ra), TagsOf(*rb));
    }
    EXPECT_EQ(TagsOf(a), TagsOf(b));
}

// Changes the copy in every part, then compares the source with what was noted before. The copy
// needs at least two records and "X-Free" on its record 1, and is left altered.
void ExpectIndependent(CZuAttachmentInfoList& source, CZuAttachmentInfoList& copy) {
    CZuAttachmentInfoList snapshot;  // a second, untouched description of the source
    for (ZuULong i = 0; i < Count(source); ++i) {
        CZuAttachmentInfo* record = nullptr;
        ASSERT_EQ(S_OK, source.GetAttachment(i, &record));
        ASSERT_EQ(S_OK, snapshot.AddAttachment(*record, nullptr));
    }
    // Kept separately, because the snapshot receives only the records and not the list's own tags.
    const Tags sourceTags = TagsOf(source);

    // Record 1 is edited before record 0 is removed, since the removal would shift it to index 0.
    // The copy ends up as "changed", r2, "new".
    CZuAttachmentInfo* record = nullptr;
    ASSERT_EQ(S_OK, copy.GetAttachment(1, &record));
    ASSERT_EQ(S_OK, record->RemoveTag("X-Free"));
    ASSERT_EQ(S_OK, record->SetDisplayName("changed"));
    ASSERT_EQ(S_OK, copy.RemoveAttachment(0));
    ASSERT_EQ(S_OK, copy.AddAttachment(Record("new"), nullptr));
    ASSERT_EQ(S_OK, copy.SetReferenceID_Native("<other>"));

    ASSERT_EQ(Count(snapshot), Count(source));
    for (ZuULong i = 0; i < Count(source); ++i) {
        CZuAttachmentInfo* original = nullptr;
        CZuAttachmentInfo* kept = nullptr;
        ASSERT_EQ(S_OK, source.GetAttachment(i, &original));
        ASSERT_EQ(S_OK, snapshot.GetAttachment(i, &kept));
        EXPECT_EQ(TagsOf(*kept), TagsOf(*original));
    }
    EXPECT_EQ(sourceTags, TagsOf(source));
}

// The source has already walked past r0. The copy must start at r0 all the same, and copying must
// not move the source's own cursor, which goes on to r1.
TEST(AttachmentInfoList, CopyConstructionIsDeepAndRewound) {
    CZuAttachmentInfoList source = MakeSample();
    EXPECT_EQ("r0", Next(source));
    CZuAttachmentInfoList copy(source);
    ExpectSameContent(source, copy);
    EXPECT_EQ("r0", Next(copy));
    EXPECT_EQ("r1", Next(source));
    ExpectIndependent(source, copy);
}

TEST(AttachmentInfoList, AssignmentReplacesEverythingAndIsDeep) {
    CZuAttachmentInfoList source = MakeSample();
    EXPECT_EQ("r0", Next(source));
    CZuAttachmentInfoList copy;
    // The target starts with more records than the source (5 against 3) and a POP3 tag that the
    // source lacks, so anything left over from before would show. Its cursor is also past r0 and
    // must be rewound.
    Fill(copy, 5);
    ASSERT_EQ(S_OK, copy.SetReferenceID_POP3("gone"));
    EXPECT_EQ("r0", Next(copy));
    EXPECT_EQ(&copy, &(copy = source));
    ExpectSameContent(source, copy);
    const char* value = nullptr;
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, copy.GetReferenceID_POP3(&value));
    EXPECT_EQ("r0", Next(copy));
    EXPECT_EQ("r1", Next(source));
    ExpectIndependent(source, copy);
}

// After the assignment the list has no records or tags, yet its IDs must still be bound. Setting
// one tag through each of the four IDs and counting 4 proves that each has its own name.
TEST(AttachmentInfoList, AssigningAnEmptyListEmptiesAndKeepsBindings) {
    CZuAttachmentInfoList list = MakeSample();
    list = CZuAttachmentInfoList();
    EXPECT_EQ(0u, Count(list));
    ZuULong tags = 9;
    ASSERT_EQ(S_OK, list.GetNumTags(&tags));
    EXPECT_EQ(0u, tags);
    ASSERT_EQ(S_OK, list.AddTag(CZuAttachmentInfoList::ZUAIL_REFERENCE_ID_INTERNET, "i"));
    ASSERT_EQ(S_OK, list.SetReferenceID_Native("n"));
    ASSERT_EQ(S_OK, list.SetReferenceID_IMAP4("m"));
    ASSERT_EQ(S_OK, list.SetReferenceID_POP3("p"));
    ASSERT_EQ(S_OK, list.GetNumTags(&tags));
    EXPECT_EQ(4u, tags);
}

// Unlike an ordinary assignment, this one must not rewind the walk or replace the records: the
// next name is r1, and the pointer held to r2 is still the list's record.
TEST(AttachmentInfoList, SelfAssignmentChangesNothing) {
    CZuAttachmentInfoList list = MakeSample();
    CZuAttachmentInfo* held = nullptr;
    ASSERT_EQ(S_OK, list.GetAttachment(2, &held));
    EXPECT_EQ("r0", Next(list));
    // Assigning through a reference avoids the self-assignment warning that some compilers give
    // for the direct form.
    CZuAttachmentInfoList& alias = list;
    list = alias;
    EXPECT_EQ("r1", Next(list));
    EXPECT_EQ(3u, Count(list));
    EXPECT_EQ("r2", DisplayName(held));
    CZuAttachmentInfo* atTwo = nullptr;
    ASSERT_EQ(S_OK, list.GetAttachment(2, &atTwo));
    EXPECT_EQ(held, atTwo);
}

// The list and a single record must report the same version number.
TEST(AttachmentInfoList, Version) {
    CZuAttachmentInfoList list;
    ZuULong version = 0;
    ASSERT_EQ(S_OK, list.GetVersion(&version));
    EXPECT_EQ(1u, version);
    CZuAttachmentInfo record;
    ZuULong recordVersion = 0;
    ASSERT_EQ(S_OK, record.GetVersion(&recordVersion));
    EXPECT_EQ(recordVersion, version);
}

}  // namespace
