/*
 * Checks Merge, which first removes the link tag from this list's records and then takes the other
 * list's records in order. Each source is paired with the first record that has the same display
 * name and no link yet, and that record gets the source's attachment id as its link. Without such
 * a record, a copy of the source is appended with the id moved to the link tag. The fixed cases
 * compare lists as Shape values through EXPECT_SHAPES; the last test runs random lists through
 * both Merge and ReferenceMerge and compares results, contents and cursors.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/list_support.h"
#include "zuattach/attachment_info_list.h"

namespace {

using zuattach::test::ContentOf;

// Not a predefined name, so linking under it leaves alone the display names and attachment ids
// that Merge reads.
const char kLink[] = "X-Link";

// One record as the tests describe it: display name, attachment id and link tag, each absent
// when null.
struct Shape {
    const char* displayName;
    const char* attachmentId;
    const char* link;
    // Compares texts, not addresses, and lets null equal only null, so an absent tag differs from
    // an empty one.
    bool operator==(const Shape& other) const {
        auto same = [](const char* a, const char* b) {
            return (a == nullptr && b == nullptr) ||
                   (a != nullptr && b != nullptr && std::string(a) == b);
        };
        return same(displayName, other.displayName) && same(attachmentId, other.attachmentId) &&
               same(link, other.link);
    }
};

std::ostream& operator<<(std::ostream& out, const Shape& shape) {
    // An absent tag prints as "-", which keeps it apart from an empty text in a failure message.
    auto show = [](const char* text) { return text == nullptr ? std::string("-") : text; };
    return out << "{" << show(shape.displayName) << ", " << show(shape.attachmentId) << ", "
               << show(shape.link) << "}";
}

// Null leaves the tag out, while "" stores an empty one; Merge treats the two quite differently.
CZuAttachmentInfo Record(const char* displayName, const char* attachmentId) {
    CZuAttachmentInfo record;
    if (displayName != nullptr) {
        record.SetDisplayName(displayName);
    }
    if (attachmentId != nullptr) {
        record.SetAttachmentID(attachmentId);
    }
    return record;
}

// A failed ASSERT returns from this helper only, so the calling test carries on after it.
void Add(CZuAttachmentInfoList& list, const char* displayName, const char* attachmentId) {
    ASSERT_EQ(S_OK, list.AddAttachment(Record(displayName, attachmentId), nullptr));
}

// The shapes point into storage, which must outlive them. A deque is needed because appending to
// it leaves the earlier strings in place; a growing vector would move them, and the pointers to
// short texts would dangle.
std::vector<Shape> Describe(CZuAttachmentInfoList& list, std::deque<std::string>& storage) {
    std::vector<Shape> shapes;
    ZuULong count = 0;
    EXPECT_EQ(S_OK, list.GetNumAttachmentItems(&count));
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        EXPECT_EQ(S_OK, list.GetAttachment(i, &record));
        // Each read stores a copy of the value, or gives null when the tag is absent.
        auto keep = [&](ZuLong result, const char* const& value) -> const char* {
            // Goes by the result and not by the pointer, because a failed read leaves the text of
            // the previous tag in value.
            if (result != S_OK) {
                return nullptr;
            }
            storage.emplace_back(value);
            return storage.back().c_str();
        };
        const char* value = nullptr;
        ZuLong result = record->GetDisplayName(&value);
        const char* displayName = keep(result, value);
        result = record->GetAttachmentID(&value);
        const char* attachmentId = keep(result, value);
        result = record->GetTag(kLink, &value);
        const char* link = keep(result, value);
        shapes.push_back({displayName, attachmentId, link});
    }
    return shapes;
}

// The shapes contain commas, which the preprocessor takes for argument separators, so they arrive
// as variable arguments and are put together again here. The storage lives in the same block as
// the comparison that reads from it.
#define EXPECT_SHAPES(list, ...)                                               \
    do {                                                                       \
        std::deque<std::string> storage;                                       \
        EXPECT_EQ((std::vector<Shape>{__VA_ARGS__}), Describe(list, storage)); \
    } while (false)

TEST(Merge, NullOtherChangesNothing) {
    CZuAttachmentInfoList list;
    Add(list, "a", "c1");
    CZuAttachmentInfo* record = nullptr;
    ASSERT_EQ(S_OK, list.GetAttachment(0, &record));
    ASSERT_EQ(S_OK, record->AddTag(kLink, "old"));
    EXPECT_EQ(E_INVALIDARG, list.Merge(nullptr, kLink));
    EXPECT_EQ(E_INVALIDARG, list.Merge(nullptr, nullptr));
    // The old link is still there, so the null check comes before the step that clears links.
    EXPECT_SHAPES(list, {"a", "c1", "old"});
}

TEST(Merge, EmptyOtherOnlyClearsLinks) {
    CZuAttachmentInfoList list;
    Add(list, "a", "c1");
    Add(list, "b", "c2");
    CZuAttachmentInfo* record = nullptr;
    ASSERT_EQ(S_OK, list.GetAttachment(1, &record));
    ASSERT_EQ(S_OK, record->AddTag(kLink, "old"));
    ASSERT_EQ(S_OK, list.SetReferenceID_Native("<m>"));
    CZuAttachmentInfoList other;
    // With no source to pair or append, clearing the old link is the only effect; the list's own
    // reference id stays.
    EXPECT_EQ(S_OK, list.Merge(&other, kLink));
    EXPECT_SHAPES(list, {"a", "c1", nullptr}, {"b", "c2", nullptr});
    const char* value = nullptr;
    ASSERT_EQ(S_OK, list.GetReferenceID_Native(&value));
    EXPECT_STREQ("<m>", value);
}

TEST(Merge, IntoAnEmptyListAppendsEveryRecordWithoutItsId) {
    CZuAttachmentInfoList list;
    CZuAttachmentInfoList other;
    Add(other, "a", "c1");
    Add(other, "b", "c2");
    CZuAttachmentInfo* source = nullptr;
    ASSERT_EQ(S_OK, other.GetAttachment(0, &source));
    ASSERT_EQ(S_OK, source->SetSize(42));
    ASSERT_EQ(S_OK, source->AddTag("X-Free", "f"));
    EXPECT_EQ(S_OK, list.Merge(&other, kLink));
    EXPECT_SHAPES(list, {"a", nullptr, "c1"}, {"b", nullptr, "c2"});
    // Every other tag of the source came along.
    CZuAttachmentInfo* appended = nullptr;
    ASSERT_EQ(S_OK, list.GetAttachment(0, &appended));
    ZuLong size = 0;
    ASSERT_EQ(S_OK, appended->GetSize(&size));
    EXPECT_EQ(42, size);
    const char* value = nullptr;
    ASSERT_EQ(S_OK, appended->GetTag("X-Free", &value));
    EXPECT_STREQ("f", value);
    ZuULong tags = 0;
    ASSERT_EQ(S_OK, appended->GetNumTags(&tags));
    // The four are the display name, the size, "X-Free" and the link. The attachment id would be a
    // fifth, but its text has moved to the link tag.
    EXPECT_EQ(4u, tags);
}

TEST(Merge, PairsByDisplayNameAndAppendsTheRest) {
    CZuAttachmentInfoList list;
    Add(list, "a.txt", "l1");
    Add(list, "b.txt", "l2");
    CZuAttachmentInfoList other;
    Add(other, "b.txt", "c2");
    Add(other, "c.txt", "c3");
    EXPECT_EQ(S_OK, list.Merge(&other, kLink));
    // The records keep their own ids l1 and l2; only the link tag tells of the other list. No
    // source is named "a.txt", so that record ends without a link.
    EXPECT_SHAPES(list, {"a.txt", "l1", nullptr}, {"b.txt", "l2", "c2"}, {"c.txt", nullptr, "c3"});
}

TEST(Merge, PairsByOrderWithinADisplayName) {
    CZuAttachmentInfoList list;
    Add(list, "a.txt", "l1");
    CZuAttachmentInfoList other;
    Add(other, "a.txt", "c1");
    Add(other, "a.txt", "c2");
    Add(other, "a.txt", "c3");
    EXPECT_EQ(S_OK, list.Merge(&other, kLink));
    // The appended copies carry their link tag, so later sources never pair with them.
    EXPECT_SHAPES(list, {"a.txt", "l1", "c1"}, {"a.txt", nullptr, "c2"}, {"a.txt", nullptr, "c3"});
}

TEST(Merge, DisplayNamesPairOnlyWhenEqualByteForByte) {
    CZuAttachmentInfoList list;
    Add(list, "A.txt", "l1");
    Add(list, "a.txt ", "l2");
    // An empty display name is still a name: it pairs with another empty one, where a missing one
    // would stop the merge.
    Add(list, "", "l3");
    CZuAttachmentInfoList other;
    Add(other, "a.txt", "c1");
    Add(other, "", "c2");
    EXPECT_EQ(S_OK, list.Merge(&other, kLink));
    EXPECT_SHAPES(list, {"A.txt", "l1", nullptr}, {"a.txt ", "l2", nullptr}, {"", "l3", "c2"},
                  {"a.txt", nullptr, "c1"});
}

TEST(Merge, OtherIsOnlyRead) {
    CZuAttachmentInfoList list;
    Add(list, "a", "l1");
    CZuAttachmentInfoList other;
    Add(other, "a", "c1");
    Add(other, "b", "c2");
    ASSERT_EQ(S_OK, other.SetReferenceID_Native("<other>"));
    CZuAttachmentInfo* walked = nullptr;
    ASSERT_EQ(S_OK, other.GetNextAttachment(&walked));
    const char* name = nullptr;
    const char* value = nullptr;
    // Moves the attachment cursor past "a" and that record's tag cursor past
    // "Content-Description", so a rewind of either would show below.
    ASSERT_EQ(S_OK, walked->GetNextTag(&name, &value));
    ASSERT_EQ(S_OK, list.Merge(&other, kLink));
    // Describe reads by index and by tag name, which moves neither cursor, so this check can stand
    // before the cursor checks.
    EXPECT_SHAPES(other, {"a", "c1", nullptr}, {"b", "c2", nullptr});
    // Both cursors of other stayed where they were.
    ASSERT_EQ(S_OK, other.GetNextAttachment(&walked));
    const char* displayName = nullptr;
    ASSERT_EQ(S_OK, walked->GetDisplayName(&displayName));
    EXPECT_STREQ("b", displayName);
    ASSERT_EQ(S_OK, other.GetAttachment(0, &walked));
    ASSERT_EQ(S_OK, walked->GetNextTag(&name, &value));
    EXPECT_STREQ("Content-ID", name);
    // This list's tags are untouched too.
    ZuULong tags = 9;
    ASSERT_EQ(S_OK, list.GetNumTags(&tags));
    EXPECT_EQ(0u, tags);
}

TEST(Merge, SourceWithoutDisplayNameStopsTheMerge) {
    for (bool thisListEmpty : {true, false}) {
        SCOPED_TRACE(thisListEmpty ? "empty list" : "list with a record");
        CZuAttachmentInfoList list;
        if (!thisListEmpty) {
            Add(list, "z", "l1");
        }
        CZuAttachmentInfoList other;
        Add(other, "a", "c1");
        Add(other, nullptr, "c2");
        Add(other, "b", "c3");
        // Merge does not undo earlier work: "a" was appended before the source without a name was
        // met and stays, while "b" behind it is not reached.
        EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, list.Merge(&other, kLink));
        if (thisListEmpty) {
            EXPECT_SHAPES(list, {"a", nullptr, "c1"});
        } else {
            EXPECT_SHAPES(list, {"z", "l1", nullptr}, {"a", nullptr, "c1"});
        }
    }
}

TEST(Merge, SourceWithoutAttachmentIdStopsTheMerge) {
    CZuAttachmentInfoList list;
    Add(list, "a", "l1");
    CZuAttachmentInfoList other;
    Add(other, "a", nullptr);
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, list.Merge(&other, kLink));
    // The partner "a" exists but gets no link, since the source's id is read before anything is
    // stored for it.
    EXPECT_SHAPES(list, {"a", "l1", nullptr});
}

TEST(Merge, RecordOfThisListWithoutDisplayNameFailsWhenReached) {
    CZuAttachmentInfoList list;
    Add(list, "a", "l1");
    Add(list, nullptr, "l2");
    CZuAttachmentInfo* record = nullptr;
    ASSERT_EQ(S_OK, list.GetAttachment(1, &record));
    // Shows that links are cleared in the whole list before the first source is handled: this one
    // is gone at the end, although the pairing of "a" stops before reaching this record.
    ASSERT_EQ(S_OK, record->AddTag(kLink, "old"));
    CZuAttachmentInfoList other;
    Add(other, "a", "c1");  // pairs with the first record, never reaching the second
    Add(other, "b", "c2");  // reaches the record without a display name
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, list.Merge(&other, kLink));
    // The link tags removed and stored before the failure stay so; nothing is appended.
    EXPECT_SHAPES(list, {"a", "l1", "c1"}, {nullptr, "l2", nullptr});
}

TEST(Merge, NullNameFailsAtTheFirstStore) {
    CZuAttachmentInfoList list;
    Add(list, "a", "l1");
    CZuAttachmentInfoList other;
    Add(other, "a", "c1");
    // A null name gets through the clearing step without an error, and no record counts as linked
    // under it. The partner is therefore found, and the error comes from storing the link.
    EXPECT_EQ(E_POINTER, list.Merge(&other, nullptr));
    EXPECT_SHAPES(list, {"a", "l1", nullptr});
    CZuAttachmentInfoList unpaired;
    Add(unpaired, "b", "c2");
    // The same error on the appending path: the store into the copy fails before the copy joins
    // the list.
    EXPECT_EQ(E_POINTER, list.Merge(&unpaired, nullptr));
    EXPECT_SHAPES(list, {"a", "l1", nullptr});
    CZuAttachmentInfoList empty;
    EXPECT_EQ(S_OK, list.Merge(&empty, nullptr));
    // A missing display name is met before the store.
    CZuAttachmentInfoList nameless;
    Add(nameless, nullptr, "c3");
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, list.Merge(&nameless, nullptr));
}

TEST(Merge, AppendingRewindsTheCursorAndPairingDoesNot) {
    CZuAttachmentInfoList list;
    Add(list, "a", "l1");
    Add(list, "b", "l2");
    CZuAttachmentInfo* walked = nullptr;
    ASSERT_EQ(S_OK, list.GetNextAttachment(&walked));
    CZuAttachmentInfoList pairing;
    Add(pairing, "a", "c1");
    ASSERT_EQ(S_OK, list.Merge(&pairing, kLink));
    // Pairing only changes a tag, so the walk goes on to its second record.
    ASSERT_EQ(S_OK, list.GetNextAttachment(&walked));
    const char* displayName = nullptr;
    ASSERT_EQ(S_OK, walked->GetDisplayName(&displayName));
    EXPECT_STREQ("b", displayName);

    CZuAttachmentInfoList appending;
    Add(appending, "c", "c3");
    ASSERT_EQ(S_OK, list.Merge(&appending, kLink));
    ASSERT_EQ(S_OK, list.GetNextAttachment(&walked));
    ASSERT_EQ(S_OK, walked->GetDisplayName(&displayName));
    // Without the rewind the walk would go on to the appended "c", as "a" and "b" had already been
    // passed.
    EXPECT_STREQ("a", displayName);
}

TEST(Merge, RecordPointersStayValidAcrossAMerge) {
    CZuAttachmentInfoList list;
    Add(list, "a", "l1");
    CZuAttachmentInfo* held = nullptr;
    ASSERT_EQ(S_OK, list.GetAttachment(0, &held));
    CZuAttachmentInfoList other;
    // None of these names equals "a", so all are appended and the list grows from 1 record to 101.
    // The storage must not move existing records while it grows.
    for (int i = 0; i < 100; ++i) {
        Add(other, ("n" + std::to_string(i)).c_str(), "c");
    }
    ASSERT_EQ(S_OK, list.Merge(&other, kLink));
    const char* displayName = nullptr;
    ASSERT_EQ(S_OK, held->GetDisplayName(&displayName));
    EXPECT_STREQ("a", displayName);
}

TEST(Merge, WithItselfLinksEveryRecordToItsOwnId) {
    CZuAttachmentInfoList list;
    Add(list, "a", "c1");
    Add(list, "b", "c2");
    Add(list, "c", "c3");
    // Each record is the first one of its name without a link when its turn comes, so it pairs
    // with itself and nothing is appended to the list being read.
    EXPECT_EQ(S_OK, list.Merge(&list, kLink));
    EXPECT_SHAPES(list, {"a", "c1", "c1"}, {"b", "c2", "c2"}, {"c", "c3", "c3"});
    EXPECT_EQ(S_OK, list.Merge(&list, kLink));
    EXPECT_SHAPES(list, {"a", "c1", "c1"}, {"b", "c2", "c2"}, {"c", "c3", "c3"});
}

TEST(Merge, WithItselfSharingDisplayNames) {
    // The second "a" pairs with the first free "a": the first record linked itself already,
    // so the second pairs with itself too.
    CZuAttachmentInfoList list;
    Add(list, "a", "c1");
    Add(list, "a", "c2");
    EXPECT_EQ(S_OK, list.Merge(&list, kLink));
    EXPECT_SHAPES(list, {"a", "c1", "c1"}, {"a", "c2", "c2"});
}

TEST(Merge, WithItselfUnderAPredefinedNameFails) {
    // Linking by the attachment id's own name: step 2 removes every "Content-ID", so the first
    // read of an attachment id fails.
    CZuAttachmentInfoList list;
    Add(list, "a", "c1");
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, list.Merge(&list, "Content-ID"));
    EXPECT_SHAPES(list, {"a", nullptr, nullptr});

    // Linking under the display name's own name: every display name goes in step 2.
    CZuAttachmentInfoList second;
    Add(second, "a", "c1");
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, second.Merge(&second, "Content-Description"));
    EXPECT_SHAPES(second, {nullptr, "c1", nullptr});
}

TEST(Merge, WithItselfStopsAtARecordWithoutDisplayName) {
    // The records before it are linked to themselves and stay so.
    CZuAttachmentInfoList list;
    Add(list, "a", "c1");
    Add(list, "b", "c2");
    Add(list, nullptr, "c3");
    // The first two searches end at their own record, so the nameless one is met only when its
    // turn as a source comes.
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, list.Merge(&list, kLink));
    EXPECT_SHAPES(list, {"a", "c1", "c1"}, {"b", "c2", "c2"}, {nullptr, "c3", nullptr});
}

TEST(Merge, SecondMergeGivesTheSameResult) {
    CZuAttachmentInfoList list;
    Add(list, "a.txt", "l1");
    Add(list, "b.txt", "l2");
    CZuAttachmentInfoList other;
    Add(other, "b.txt", "c2");
    Add(other, "c.txt", "c3");
    Add(other, "c.txt", "c4");
    ASSERT_EQ(S_OK, list.Merge(&other, kLink));
    // The two "c.txt" copies appended by the first merge lose their links at the start of the
    // second and are then paired in order, c3 with the first and c4 with the second. The list
    // stays at four records.
    ASSERT_EQ(S_OK, list.Merge(&other, kLink));
    EXPECT_SHAPES(list, {"a.txt", "l1", nullptr}, {"b.txt", "l2", "c2"}, {"c.txt", nullptr, "c3"},
                  {"c.txt", nullptr, "c4"});
}

TEST(Merge, LinkUnderTheAttachmentIdNameReplacesIt) {
    // A different list: this list's own ids go in step 2, partners then get the source's id.
    CZuAttachmentInfoList list;
    Add(list, "a", "l1");
    Add(list, "b", "l2");
    CZuAttachmentInfoList other;
    Add(other, "a", "c1");
    Add(other, "c", "c3");
    // The ids l1 and l2 are cleared as links. Then "a" receives c1, "b" finds no source and stays
    // without an id, and the appended "c" gets c3 back under the same name.
    ASSERT_EQ(S_OK, list.Merge(&other, "Content-ID"));
    std::deque<std::string> storage;
    const std::vector<Shape> shapes = Describe(list, storage);
    ASSERT_EQ(3u, shapes.size());
    EXPECT_STREQ("c1", shapes[0].attachmentId);
    EXPECT_EQ(nullptr, shapes[1].attachmentId);
    EXPECT_STREQ("c3", shapes[2].attachmentId);
}

// The reference: the contract's steps, with the search for a partner as the linear scan it
// describes, through the public operations only.
ZuLong ReferenceMerge(CZuAttachmentInfoList& list, CZuAttachmentInfoList* other, const char* name) {
    if (other == nullptr) {
        return E_INVALIDARG;
    }
    ZuULong own = 0;
    list.GetNumAttachmentItems(&own);
    for (ZuULong i = 0; i < own; ++i) {
        CZuAttachmentInfo* record = nullptr;
        list.GetAttachment(i, &record);
        // The result is ignored on purpose: a record without the link is no error here, and a null
        // name only fails later, when a link is stored.
        record->RemoveTag(name);
    }
    // Read once before the loop, so records appended on the way could not become sources, even
    // with the list merged into itself.
    ZuULong count = 0;
    other->GetNumAttachmentItems(&count);
    for (ZuULong index = 0; index < count; ++index) {
        CZuAttachmentInfo* source = nullptr;
        other->GetAttachment(index, &source);
        const char* displayName = nullptr;
        // Both texts of the source are read before this list is searched, so a source that lacks
        // either one changes nothing itself.
        ZuLong result = source->GetDisplayName(&displayName);
        if (ZU_FAILED(result)) {
            return result;
        }
        const char* attachmentId = nullptr;
        result = source->GetAttachmentID(&attachmentId);
        if (ZU_FAILED(result)) {
            return result;
        }
        bool paired = false;
        ZuULong current = 0;
        // Read anew for each source, because copies appended for earlier sources belong to the
        // search too.
        list.GetNumAttachmentItems(&current);
        for (ZuULong t = 0; t < current && !paired; ++t) {
            CZuAttachmentInfo* candidate = nullptr;
            list.GetAttachment(t, &candidate);
            const char* candidateName = nullptr;
            // A candidate without a display name ends the merge, but only if the search gets that
            // far; a partner found earlier hides it.
            result = candidate->GetDisplayName(&candidateName);
            if (ZU_FAILED(result)) {
                return result;
            }
            const char* link = nullptr;
            // A failed lookup of the link is what marks a record as free, and it is tried only
            // once the names agree.
            if (std::strcmp(candidateName, displayName) == 0 &&
                ZU_FAILED(candidate->GetTag(name, &link))) {
                result = candidate->AddTag(name, attachmentId);
                if (ZU_FAILED(result)) {
                    return result;
                }
                paired = true;
            }
        }
        if (paired) {
            continue;
        }
        CZuAttachmentInfo copy(*source);
        // Must come before the link is stored: if the link name is "Content-ID", the opposite
        // order would delete the new link.
        result = copy.RemoveAttachmentID();
        if (ZU_FAILED(result)) {
            return result;
        }
        // The id's text belongs to the source and not to the copy, so removing the copy's id above
        // leaves the pointer usable.
        result = copy.AddTag(name, attachmentId);
        if (ZU_FAILED(result)) {
            return result;
        }
        list.AddAttachment(copy, nullptr);
    }
    return S_OK;
}

// The index of the record the attachment cursor yields next, -1 at the end.
long NextIndex(CZuAttachmentInfoList& list) {
    CZuAttachmentInfo* next = nullptr;
    // Asking moves the cursor on by one record, so two lists under comparison must be asked
    // equally often.
    if (list.GetNextAttachment(&next) != S_OK) {
        return -1;
    }
    ZuULong count = 0;
    list.GetNumAttachmentItems(&count);
    for (ZuULong i = 0; i < count; ++i) {
        CZuAttachmentInfo* record = nullptr;
        list.GetAttachment(i, &record);
        // Compares addresses, which works because both calls hand out pointers to the records
        // stored in the list.
        if (record == next) {
            return static_cast<long>(i);
        }
    }
    // Differs from -1, so a record that the walk yields but the list does not hold isn't mistaken
    // for the end.
    return -2;
}

// Moves the cursor of `copy`, a rewound copy of `list`, to where that of `list` is; both then
// stand one record further on.
void MatchCursor(CZuAttachmentInfoList& list, CZuAttachmentInfoList& copy) {
    const long at = NextIndex(list);
    ZuULong steps = 0;
    copy.GetNumAttachmentItems(&steps);
    if (at >= 0) {
        // If the list yields index 2, its cursor now stands before index 3, so the copy needs 3
        // steps. At the end of the list the count itself remains, which takes the copy to its end.
        steps = static_cast<ZuULong>(at) + 1;
    }
    for (; steps > 0; --steps) {
        NextIndex(copy);
    }
}

// Records with repeated display names, some without a display name or an attachment id, some
// with an old link tag; the cursor left somewhere in the list.
void FillRandom(std::mt19937& random, CZuAttachmentInfoList& list, const char* link) {
    const char* const names[] = {"a", "b", "a.txt", "A", ""};
    // With 1 kind every display name is "a", so pairs and repeats are frequent; the empty name
    // comes up only with all 5.
    const std::size_t kinds = 1 + random() % 5;
    const std::size_t count = random() % 14;
    for (std::size_t i = 0; i < count; ++i) {
        CZuAttachmentInfo record;
        if (random() % 12 != 0) {
            record.SetDisplayName(names[random() % kinds]);
        }
        if (random() % 12 != 0) {
            record.SetAttachmentID(("c" + std::to_string(random() % 6)).c_str());
        }
        if (link != nullptr && random() % 4 == 0) {
            record.AddTag(link, "old");
        }
        if (random() % 3 == 0) {
            record.AddTag("X-Free", std::to_string(i).c_str());
        }
        list.AddAttachment(record, nullptr);
    }
    // Between 0 and count + 1 steps, so the cursor may stay at the start, stop within the list or
    // be pushed past the end.
    for (std::size_t steps = random() % (count + 2); steps > 0; --steps) {
        CZuAttachmentInfo* record = nullptr;
        list.GetNextAttachment(&record);
    }
}

// Thousands of random merges, a list with itself among them, under ordinary and predefined
// link names and a null one: the same result, the same tags on every record (the partial
// changes of a failed merge included), the same cursor, and OTHER unchanged.
TEST(Merge, MatchesTheContractsScanOnRandomLists) {
    const char* const links[] = {kLink,          kLink, kLink,  "Content-ID", "Content-Description",
                                 "Content-Type", "",    nullptr};
    // A fixed seed makes each run use the same lists, so a trial number from a failure can be
    // found again.
    std::mt19937 random(1234);
    for (int trial = 0; trial < 5000; ++trial) {
        // The 8 must match the number of entries in links; the three kLink entries make the
        // ordinary case come up more often.
        const char* link = links[random() % 8];
        const bool itself = random() % 5 == 0;
        CZuAttachmentInfoList list;
        CZuAttachmentInfoList other;
        FillRandom(random, list, link);
        FillRandom(random, other, link);
        // The expected lists must be copied before the merge, while both still hold the same
        // records.
        CZuAttachmentInfoList expected(list);
        CZuAttachmentInfoList expectedOther(other);
        // Copies start with their cursors rewound; move them on to where the originals are.
        MatchCursor(list, expected);
        MatchCursor(other, expectedOther);
        SCOPED_TRACE("trial " + std::to_string(trial) + ", link " +
                     (link == nullptr ? std::string("null") : "'" + std::string(link) + "'") +
                     (itself ? ", with itself" : ""));

        const ZuLong result = list.Merge(itself ? &list : &other, link);
        // In a self-merge the reference must also read from the list it is changing, so it gets
        // its own copy as the source and not the list already merged.
        const ZuLong expectedResult =
            ReferenceMerge(expected, itself ? &expected : &expectedOther, link);
        EXPECT_EQ(result, expectedResult);
        // Compared as indexes, because the two lists hold separate records and their addresses
        // would differ.
        EXPECT_EQ(NextIndex(list), NextIndex(expected));
        EXPECT_EQ(ContentOf(list), ContentOf(expected));
        EXPECT_EQ(NextIndex(other), NextIndex(expectedOther));
        EXPECT_EQ(ContentOf(other), ContentOf(expectedOther));
    }
}

}  // namespace
