// One scanner shared by threads that scan at the same time (the fallback names look Mimes.ini
// up under the module's lock): every thread gets the list one thread alone gets.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "scan/scan_test_support.h"

namespace {

using zuattach::test::MixedMessage;
using zuattach::test::ScannedList;
using zuattach::test::ToScanned;

TEST(ScannerConcurrency, ThreadsShareOneScanner) {
    const std::vector<std::string> messages = {
        MixedMessage({"Content-Type: application/pdf\n\n%PDF", "Content-Type: image/png\n\nPNG",
                      "Content-Type: message/rfc822\n\nSubject: x\nContent-Type: "
                      "application/zip\n\nPK"}),
        MixedMessage({"Content-Type: image/jpeg; name=a.jpg\nContent-Transfer-Encoding: "
                      "base64\n\n/9j/4AAQ",
                      "Content-Type: text/calendar\n\nBEGIN:VCALENDAR"}),
    };
    const ZuULong options =
        CZuMessageScanner::ZUMS_CONTENT_HASHES | CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES;
    const CZuMessageScanner scanner;
    std::vector<ScannedList> expected;
    for (const std::string& message : messages) {
        CZuAttachmentInfoList list;
        ASSERT_EQ(scanner.Scan(message.data(), message.size(), options, &list), S_OK);
        expected.push_back(ToScanned(S_OK, list));
    }
    constexpr int kThreads = 8;
    constexpr int kRounds = 50;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                const std::size_t which = static_cast<std::size_t>(round + t) % messages.size();
                CZuAttachmentInfoList list;
                const ZuLong result =
                    scanner.Scan(messages[which].data(), messages[which].size(), options, &list);
                ScannedList scanned = ToScanned(result, list);
                if (scanned.result != S_OK || scanned.records != expected[which].records ||
                    scanned.listTags != expected[which].listTags) {
                    ++mismatches[static_cast<std::size_t>(t)];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
    // The lists carry names made from Mimes.ini, so the lookup was part of every scan.
    EXPECT_EQ(expected[0].records[0].at("Content-Description"), "part-1.pdf");
}

}  // namespace
