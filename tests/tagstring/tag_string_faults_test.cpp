// ZuTagStringFaults: what CreateTagStringFromList needs, each lookup that fails named with its
// code, and the first one the code the operation answers.
#include <gtest/gtest.h>

#include <zuattach/text.h>
#include <zuattach/zuattach.h>

#include <vector>

#include "support/fault_support.h"
#include "support/list_support.h"

namespace {

using zuattach::test::Fault;

// Each case sends one list through the rule function and through the operation itself, so the two
// cannot drift apart unnoticed.
TEST(TagStringFaults, NamesTheMessageIdAndEachMissingEntryTag) {
    struct Case {
        const char* label;
        zuattach::test::ListContent content;
        std::vector<Fault> faults;
    };
    // Faults are compared in order: the list's own tag first, with record -1, then record by
    // record from 0, Content-ID before Content-Description. A tag with an empty value counts as
    // present.
    const Case cases[] = {
        {"empty values are written as they are",
         {{{"Message-ID", ""}}, {{{"Content-ID", ""}, {"Content-Description", ""}}}},
         {}},
        {"no Message-ID and a record with neither tag",
         {{}, {{{"X-A", "a"}}}},
         {{TYPE_E_ELEMENTNOTFOUND, ZU_FAULT_TAG_MISSING, -1, -1, "Message-ID", "", 0},
          {TYPE_E_ELEMENTNOTFOUND, ZU_FAULT_TAG_MISSING, 0, -1, "Content-ID", "", 0},
          {TYPE_E_ELEMENTNOTFOUND, ZU_FAULT_TAG_MISSING, 0, -1, "Content-Description", "", 0}}},
        {"a record without a description after a whole one",
         {{{"Message-ID", "m"}},
          {{{"Content-ID", "a1"}, {"Content-Description", "a"}}, {{"Content-ID", "a2"}}}},
         {{TYPE_E_ELEMENTNOTFOUND, ZU_FAULT_TAG_MISSING, 1, -1, "Content-Description", "", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CZuAttachmentInfoList list;
        zuattach::test::Fill(list, c.content);
        ZuLong result = E_FAIL;
        EXPECT_EQ(zuattach::test::FaultsOf(ZuTagStringFaults, list, result), c.faults);
        // The function returns S_OK even when it reported faults; they reach the caller through
        // the sink alone.
        EXPECT_EQ(result, S_OK);
        const std::vector<Fault> first =
            zuattach::test::FaultsOf(ZuTagStringFaults, list, result, ZU_FAULTS_STOP);
        // A sink answering ZU_FAULTS_STOP is not called again: the second case has three faults,
        // but one is collected here.
        EXPECT_EQ(first.size(), c.faults.empty() ? 0u : 1u);
        // The operation must fail with the first fault's code, or succeed where there is none.
        EXPECT_EQ(zuattach::CreateTagStringFromList(list).result,
                  c.faults.empty() ? S_OK : c.faults.front().code);
    }
}

}  // namespace
