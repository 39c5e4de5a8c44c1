// Running out of memory leaves the operation as std::bad_alloc; the object it was called on
// keeps what it held. Every allocation of the program goes through the failing allocator of
// the test support.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "support/failing_allocator.h"
#include "support/list_support.h"
#include "zuattach/attachment_info_list.h"

namespace {

// How many allocations the operation under test may make before one fails.
long g_budget = -1;

using zuattach::test::Tags;
using zuattach::test::TagsOf;

// Runs `operation` with the n-th allocation inside its Attempt failing, for n = 0, 1, ...
// until it gets through without a failure. Returns how many runs ended in bad_alloc.
int RunWithEachAllocationFailing(const std::function<void(bool& threw)>& operation) {
    int failures = 0;
    for (long n = 0;; ++n) {
        bool threw = false;
        g_budget = n;
        operation(threw);
        if (!threw) {
            return failures;
        }
        ++failures;
    }
}

// Runs the operation under test with the allocation budget armed.
template <typename Call>
void Attempt(bool& threw, Call call) {
    try {
        zuattach::test::ArmedAllocations armed(g_budget);
        call();
    } catch (const std::bad_alloc&) {
        threw = true;
    }
}

// Where the library has an allocator of its own (a DLL with its own runtime), the replaced
// operator new of this program does not see its allocations; the test links the library
// statically for that reason.
bool LibraryAllocationsAreCounted() {
    bool threw = false;
    g_budget = 0;
    Attempt(threw, [] { CZuTagList tags; });
    g_budget = -1;
    return threw;
}

class AllocationFailure : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(LibraryAllocationsAreCounted())
            << "the library's allocations do not go through this program's operator new";
    }
};

TEST_F(AllocationFailure, ReplacingAddTagKeepsTheOldValue) {
    for (int extraTags : {0, 3, 20}) {  // the inline form and the tree form
        SCOPED_TRACE(extraTags);
        const std::string oldValue(60, 'o');
        const std::string newValue(70, 'n');
        const int failures = RunWithEachAllocationFailing([&](bool& threw) {
            CZuTagList tags;
            ASSERT_EQ(S_OK, tags.SetTagName(0, "A"));
            ASSERT_EQ(S_OK, tags.AddTag("A", oldValue.c_str()));
            for (int i = 0; i < extraTags; ++i) {
                ASSERT_EQ(S_OK, tags.AddTag(("X" + std::to_string(i)).c_str(), "x"));
            }
            const Tags before = TagsOf(tags);
            ASSERT_EQ(S_OK, tags.ResetIterator());
            const char* name = nullptr;
            const char* value = nullptr;
            ASSERT_EQ(S_OK, tags.GetNextTag(&name, &value));
            Attempt(threw, [&] { tags.AddTag(ZuLong{0}, newValue.c_str()); });
            if (threw) {
                // The cursor did not move: it still stands after "A".
                const ZuLong next = tags.GetNextTag(&name, &value);
                if (extraTags == 0) {
                    EXPECT_EQ(E_FAIL, next);
                } else {
                    ASSERT_EQ(S_OK, next);
                    EXPECT_STREQ("X0", name);
                }
                EXPECT_EQ(before, TagsOf(tags));
            } else {
                const char* stored = nullptr;
                ASSERT_EQ(S_OK, tags.GetTag("A", &stored));
                EXPECT_EQ(newValue, stored);
            }
        });
        EXPECT_GT(failures, 0);
    }
}

TEST_F(AllocationFailure, GrowingPastTheInlineTagsKeepsEveryTag) {
    const int failures = RunWithEachAllocationFailing([&](bool& threw) {
        CZuTagList tags;
        for (int i = 0; i < 10; ++i) {
            ASSERT_EQ(S_OK, tags.AddTag(("T" + std::to_string(i)).c_str(), "t"));
        }
        const Tags before = TagsOf(tags);
        Attempt(threw, [&] { tags.AddTag("T99", "the eleventh tag"); });
        if (threw) {
            EXPECT_EQ(before, TagsOf(tags));
        } else {
            EXPECT_EQ(11u, TagsOf(tags).size());
        }
    });
    EXPECT_GT(failures, 0);
}

TEST_F(AllocationFailure, TagListAssignmentAndRebindingChangeNothing) {
    CZuTagList source;
    source.SetTagName(1, "S");
    for (int i = 0; i < 15; ++i) {
        source.AddTag(("S" + std::to_string(i)).c_str(), "s");
    }
    const int failures = RunWithEachAllocationFailing([&](bool& threw) {
        CZuTagList target;
        ASSERT_EQ(S_OK, target.SetTagName(0, "T"));
        ASSERT_EQ(S_OK, target.AddTag("T", "t"));
        CZuTagList sharer(target);  // shares the name table, so SetTagName must copy it
        Attempt(threw, [&] {
            target = source;
            target.SetTagName(2, "another binding");
        });
        const char* value = nullptr;
        if (threw) {
            const Tags walked = TagsOf(target);
            // Either nothing happened yet, or the assignment went through whole.
            if (walked.size() == 1) {
                EXPECT_EQ(S_OK, target.GetTag(ZuLong{0}, &value));
                EXPECT_EQ(E_UNEXPECTED, target.GetTag(ZuLong{1}, &value));
            } else {
                EXPECT_EQ(TagsOf(source), walked);
                EXPECT_EQ(E_UNEXPECTED, target.GetTag(ZuLong{2}, &value));
            }
        }
        EXPECT_EQ(S_OK, sharer.GetTag(ZuLong{0}, &value));
        EXPECT_EQ(E_UNEXPECTED, sharer.GetTag(ZuLong{2}, &value));
    });
    EXPECT_GT(failures, 0);
}

CZuAttachmentInfo Record(int i) {
    CZuAttachmentInfo record;
    record.SetDisplayName(("name-" + std::to_string(i)).c_str());
    record.SetAttachmentID(("<id-" + std::to_string(i) + "@example.org>").c_str());
    return record;
}

TEST_F(AllocationFailure, AddAttachmentChangesNothing) {
    const CZuAttachmentInfo extra = Record(99);
    const int failures = RunWithEachAllocationFailing([&](bool& threw) {
        CZuAttachmentInfoList list;
        ASSERT_EQ(S_OK, list.AddAttachment(Record(0), nullptr));
        ASSERT_EQ(S_OK, list.AddAttachment(Record(1), nullptr));
        CZuAttachmentInfo* walked = nullptr;
        ASSERT_EQ(S_OK, list.GetNextAttachment(&walked));
        Attempt(threw, [&] { list.AddAttachment(extra, nullptr); });
        ZuULong count = 0;
        ASSERT_EQ(S_OK, list.GetNumAttachmentItems(&count));
        EXPECT_EQ(threw ? 2u : 3u, count);
        ASSERT_EQ(S_OK, list.GetNextAttachment(&walked));
        const char* displayName = nullptr;
        ASSERT_EQ(S_OK, walked->GetDisplayName(&displayName));
        // A failed append leaves the cursor after record 0; a successful one rewinds it.
        EXPECT_STREQ(threw ? "name-1" : "name-0", displayName);
    });
    EXPECT_GT(failures, 0);
}

TEST_F(AllocationFailure, ListAssignmentChangesNothing) {
    CZuAttachmentInfoList source;
    for (int i = 0; i < 5; ++i) {
        source.AddAttachment(Record(i), nullptr);
    }
    source.SetReferenceID_Native("<m>");
    const int failures = RunWithEachAllocationFailing([&](bool& threw) {
        CZuAttachmentInfoList list;
        ASSERT_EQ(S_OK, list.AddAttachment(Record(7), nullptr));
        ASSERT_EQ(S_OK, list.SetReferenceID_POP3("pop"));
        CZuAttachmentInfo* held = nullptr;
        ASSERT_EQ(S_OK, list.GetAttachment(0, &held));
        const Tags heldTags = TagsOf(*held);
        Attempt(threw, [&] { list = source; });
        ZuULong count = 0;
        ASSERT_EQ(S_OK, list.GetNumAttachmentItems(&count));
        const char* value = nullptr;
        if (threw) {
            EXPECT_EQ(1u, count);
            EXPECT_EQ(heldTags, TagsOf(*held));  // still the list's record, still valid
            EXPECT_EQ(S_OK, list.GetReferenceID_POP3(&value));
            EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, list.GetReferenceID_Native(&value));
        } else {
            EXPECT_EQ(5u, count);
            EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, list.GetReferenceID_POP3(&value));
        }
    });
    EXPECT_GT(failures, 0);
}

}  // namespace
