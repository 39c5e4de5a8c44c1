// Copies share stored tags and name tables behind the scenes; lists on different threads must
// still be independent.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "zuattach/attachment_info_list.h"

namespace {

TEST(AttachConcurrency, CopiesOnDifferentThreadsAreIndependent) {
    CZuAttachmentInfoList original;
    for (int i = 0; i < 20; ++i) {
        CZuAttachmentInfo record;
        const std::string n = std::to_string(i);
        record.SetDisplayName(("file-" + n + ".txt").c_str());
        record.SetAttachmentID(("<" + n + "@example.org>").c_str());
        // Gives 0, 8 or 16 extra tags by turns, so records hold 2, 10 or 18 tags in all.
        for (int t = 0; t < (i % 3) * 8; ++t) {  // some records in the tree form
            record.AddTag(("X-Extra-" + std::to_string(t)).c_str(), "extra");
        }
        original.AddAttachment(record, nullptr);
    }
    original.SetReferenceID_Native("<message@example.org>");

    constexpr int kThreads = 4;
    // All copies are made before the first thread starts, so whatever they share with the original
    // is already shared when the threads run.
    std::vector<CZuAttachmentInfoList> copies(kThreads, original);
    // Each thread writes only its own element, so no lock is needed; the totals are read after the
    // joins.
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing its own
        // variable.
        threads.emplace_back([&copies, &failures, t] {
            CZuAttachmentInfoList& mine = copies[t];
            for (int round = 0; round < 200; ++round) {
                CZuAttachmentInfoList local(mine);
                CZuAttachmentInfo* record = nullptr;
                local.GetAttachment(static_cast<ZuULong>(round % 20), &record);
                record->SetDisplayName("changed");
                record->RemoveAttachmentID();
                CZuAttachmentInfo fresh;  // shares the records' name table
                fresh.SetSize(round);
                local.AddAttachment(fresh, nullptr);
                local.RemoveAttachment(0);
                // The only change made to the thread's own list; the edits above go to the local
                // copy.
                mine.SetReferenceID_POP3(std::to_string(round).c_str());
            }
            const char* value = nullptr;
            for (ZuULong i = 0; i < 20; ++i) {
                CZuAttachmentInfo* record = nullptr;
                // After 200 rounds of renaming records in local copies, the list they were copied
                // from must still hold the first names.
                if (mine.GetAttachment(i, &record) != S_OK ||
                    record->GetDisplayName(&value) != S_OK ||
                    std::string(value) != "file-" + std::to_string(i) + ".txt") {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(0, failures[t]) << "thread " << t;
    }
    // Only the copies were given this id, so finding it here would mean that a write had passed
    // through to the original.
    const char* value = nullptr;
    EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, original.GetReferenceID_POP3(&value));
}

}  // namespace
