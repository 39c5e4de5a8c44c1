// Running out of memory anywhere in a scan returns E_OUTOFMEMORY and leaves the list as it
// was; no exception leaves the scanner. Every allocation of the program goes through the
// failing allocator of the test support.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "scan/scan_test_support.h"
#include "support/failing_allocator.h"

namespace {

using zuattach::test::MixedMessage;
using zuattach::test::Multipart;
using zuattach::test::ScannedList;
using zuattach::test::ToScanned;

// Covers many forms in one message, so that allocations can fail in many places: a nested
// multipart, an extended name, a date, an encoded subject and a base64 message. The last decodes
// to a GIF part with the three bytes "GIF", which has the path 4.1.
const std::string kMessage =
    MixedMessage({"Content-Type: multipart/alternative; boundary=a\n\n" +
                      Multipart("a", {"Content-Type: text/plain\n\nHi",
                                      "Content-Type: image/png; "
                                      "name=a.png\n\nPNG"}),
                  "Content-Type: application/pdf; name*=utf-8''%C3%84.pdf\n"
                  "Content-Disposition: attachment; modification-date=\"1 Jan 2024 00:00 +0000\"\n"
                  "Content-Transfer-Encoding: base64\n\nJVBERi0xLjQK",
                  "Content-Type: application/zip\n\nPK",
                  "Content-Type: message/rfc822\nContent-Transfer-Encoding: base64\n\n"
                  "Q29udGVudC1UeXBlOiBpbWFnZS9naWYKCkdJRg=="},
                 "Message-ID: <m@x>\nSubject: =?utf-8?q?caf=C3=A9?=\n");

// Only adds to the size_t behind the context and allocates nothing, so a failing allocation is not
// one of the sink's own.
ZuLong ZUATTACH_CALL CountingSink(void* context, const char*, size_t length) {
    *static_cast<size_t*>(context) += length;
    return S_OK;
}

// Gives all records the same counter, so it sums the bytes of the whole pass.
ZuLong ZUATTACH_CALL CountingOpener(void* context, ZuULong, const char*, ZuContentSink* sink,
                                    void** sinkContext) {
    *sink = CountingSink;
    *sinkContext = context;
    return S_OK;
}

// Runs `scan(list)` with the n-th allocation failing, for n = 0, 1, ... until one runs through.
template <typename ScanCall>
void ExpectEachFailureLeavesTheList(ScanCall scan) {
    // An unarmed run comes first, so a call that fails even with enough memory is reported here
    // and not taken for an allocation failure.
    CZuAttachmentInfoList expected;
    expected.SetReferenceID_IMAP4("kept");
    ASSERT_EQ(scan(expected), S_OK);
    int failures = 0;
    // Needs no upper bound: if a scan makes 50 allocations, n = 0 to 49 each fail one and n = 50
    // runs through and ends the loop.
    for (long n = 0;; ++n) {
        CZuAttachmentInfoList list;
        // Set before the allocator is armed, so the allocations of the setup are not counted.
        list.SetReferenceID_IMAP4("kept");
        // Starts as a failure, so a call that throws cannot pass for one that returned S_OK.
        ZuLong result = E_FAIL;
        bool threw = false;
        try {
            // Lives only in this block: the checks below allocate memory themselves and must not
            // run armed.
            zuattach::test::ArmedAllocations armed(n);
            result = scan(list);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        const bool failed = zuattach::test::LastArmedScopeFailed();
        EXPECT_EQ(threw, false) << "allocation " << n;
        if (!failed) {
            EXPECT_EQ(result, S_OK);
            break;
        }
        if (result == S_OK) {
            continue;  // an allocation the scanner could do without
        }
        ++failures;
        EXPECT_EQ(result, E_OUTOFMEMORY) << n;
        ScannedList left = ToScanned(S_OK, list);
        EXPECT_EQ(left.records.size(), 0u) << n;
        EXPECT_EQ(left.listTags, (zuattach::test::TagMap{{"X-ZU-ReferenceID_IMAP4", "kept"}})) << n;
    }
    // Without this the test would pass if the allocator never failed anything, since the loop
    // would end at n = 0.
    EXPECT_GT(failures, 20);
}

TEST(ScannerOutOfMemory, ScanReturnsEOutOfMemoryAndLeavesTheList) {
    const CZuMessageScanner scanner;
    ExpectEachFailureLeavesTheList([&](CZuAttachmentInfoList& list) {
        return scanner.Scan(
            kMessage.data(), kMessage.size(),
            CZuMessageScanner::ZUMS_CONTENT_HASHES | CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES,
            &list);
    });
}

TEST(ScannerOutOfMemory, ScanWithContentToo) {
    const CZuMessageScanner scanner;
    // Runs on over all attempts, failed ones included, so its value is not compared.
    size_t handed = 0;
    ExpectEachFailureLeavesTheList([&](CZuAttachmentInfoList& list) {
        return scanner.ScanWithContent(kMessage.data(), kMessage.size(),
                                       CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES, &list,
                                       CountingOpener, &handed);
    });
}

TEST(ScannerOutOfMemory, ReadContentReturnsEOutOfMemory) {
    const CZuMessageScanner scanner;
    int failures = 0;
    for (long n = 0;; ++n) {
        // Starts at 0 in each round, because an attempt that fails may already have handed over
        // bytes.
        size_t handed = 0;
        ZuLong result = E_FAIL;
        {
            zuattach::test::ArmedAllocations armed(n);
            // Path 4.1 lies inside the base64 message, so that message has to be decoded before
            // the part is found.
            result = scanner.ReadContent(kMessage.data(), kMessage.size(),
                                         CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES, "4.1",
                                         CountingSink, &handed);
        }
        if (!zuattach::test::LastArmedScopeFailed()) {
            EXPECT_EQ(result, S_OK);
            EXPECT_EQ(handed, 3u);
            break;
        }
        if (result != S_OK) {
            ++failures;
            EXPECT_EQ(result, E_OUTOFMEMORY) << n;
        }
    }
    EXPECT_GT(failures, 5);
}

}  // namespace
