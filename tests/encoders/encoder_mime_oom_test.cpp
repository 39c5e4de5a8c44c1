// Running out of memory inside the MIME steps of Encode and Decode returns E_FAIL and writes
// nothing; inside the validation after the text is written it leaves the call as
// std::bad_alloc. Every allocation of the program goes through the failing allocator of the
// test support.
#include <gtest/gtest.h>

#include <zuattach/encoder_mime.h>

#include <new>
#include <string>
#include <vector>

#include "support/failing_allocator.h"
#include "support/list_support.h"

namespace {

using zuattach::test::ContentOf;
using zuattach::test::Fill;
using zuattach::test::ListContent;

const ListContent kContent = {
    {{"Message-ID", "<m1@example.com>"}, {"X-ZU-ReferenceID_IMAP4", "a long reference id value"}},
    {{{"Content-Description", "first attachment.pdf"}, {"Content-ID", "<c1@example.com>"}},
     {{"Content-Description", "second attachment.doc"}, {"Content-ID", "<c2@example.com>"}}}};

// Runs `call(n)`, which arms the n-th allocation of its operation to fail, for n = 0, 1, ...
// until a run makes no allocation fail; `check` sees each run's result. A failed allocation
// may also be one that its caller can do without (a nothrow one), so success stays possible.
template <typename Call, typename Check>
void ForEachFailingAllocation(Call call, Check check) {
    for (long n = 0;; ++n) {
        bool threw = false;
        ZuLong result = S_OK;
        try {
            result = call(n);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        const bool failed = zuattach::test::LastArmedScopeFailed();
        check(n, failed, threw, result);
        if (!failed) {
            return;
        }
    }
}

TEST(MimeOutOfMemory, ListEncodeReturnsEFailOrThrowsFromTheValidation) {
    CZuAttachmentInfoList list;
    Fill(list, kContent);
    CZuEncoderMIME encoder;
    std::vector<char> expected(4096);
    ZuULong expectedSize = static_cast<ZuULong>(expected.size());
    ASSERT_EQ(S_OK, encoder.Encode(&list, &expectedSize, expected.data()));

    std::vector<char> buffer(4096);
    ZuULong size = 0;
    int failures = 0;
    ForEachFailingAllocation(
        [&](long n) {
            buffer.assign(buffer.size(), '#');
            size = static_cast<ZuULong>(buffer.size());
            zuattach::test::ArmedAllocations armed(n);
            return encoder.Encode(&list, &size, buffer.data());
        },
        [&](long n, bool failed, bool threw, ZuLong result) {
            if (!threw && result == S_OK) {
                EXPECT_STREQ(expected.data(), buffer.data()) << n;
                return;
            }
            EXPECT_TRUE(failed) << n;
            ++failures;
            if (threw) {
                // Only the validation lets the allocation failure out, after the text.
                EXPECT_STREQ(expected.data(), buffer.data()) << n;
                EXPECT_EQ(expectedSize, size) << n;
            } else {
                EXPECT_EQ(E_FAIL, result) << n;
                EXPECT_EQ('#', buffer[0]) << n;
                EXPECT_EQ(buffer.size(), size) << n;
            }
        });
    EXPECT_GT(failures, 3);
}

TEST(MimeOutOfMemory, ListDecodeReturnsEFailAndKeepsWhatItStored) {
    std::vector<char> text(4096);
    {
        CZuAttachmentInfoList list;
        Fill(list, kContent);
        CZuEncoderMIME encoder;
        ZuULong size = static_cast<ZuULong>(text.size());
        ASSERT_EQ(S_OK, encoder.Encode(&list, &size, text.data()));
    }
    CZuEncoderMIME encoder;
    int failures = 0;
    ForEachFailingAllocation(
        [&](long n) {
            CZuAttachmentInfoList list;
            ZuULong size = 1;
            ZuLong result;
            {
                zuattach::test::ArmedAllocations armed(n);
                result = encoder.Decode(&size, text.data(), &list);
            }
            // What was stored before the failure is a beginning of the whole: no more
            // records than the text has.
            ZuULong count = 0;
            list.GetNumAttachmentItems(&count);
            EXPECT_LE(count, 2u);
            return result;
        },
        [&](long n, bool failed, bool threw, ZuLong result) {
            EXPECT_FALSE(threw) << n;
            if (failed && result != S_OK) {
                ++failures;
                EXPECT_EQ(E_FAIL, result) << n;
            }
        });
    EXPECT_GT(failures, 3);
}

TEST(MimeOutOfMemory, RecordEncodeAndDecode) {
    CZuAttachmentInfo record = zuattach::test::MakeRecord(kContent.records[0]);
    CZuEncoderMIME encoder;
    std::vector<char> buffer(1024);
    ZuULong size = 0;
    ForEachFailingAllocation(
        [&](long n) {
            buffer.assign(buffer.size(), '#');
            size = static_cast<ZuULong>(buffer.size());
            zuattach::test::ArmedAllocations armed(n);
            return encoder.Encode(&record, &size, buffer.data());
        },
        [&](long n, bool, bool threw, ZuLong result) {
            EXPECT_FALSE(threw) << n;
            if (result != S_OK) {
                EXPECT_EQ(E_FAIL, result) << n;
                EXPECT_EQ('#', buffer[0]) << n;
                EXPECT_EQ(buffer.size(), size) << n;
            }
        });
    const std::string text = "Content-ID: c9\r\nX-Long-Name-Of-A-Field: a value of some length\r\n";
    ForEachFailingAllocation(
        [&](long n) {
            ZuULong one = 1;
            zuattach::test::ArmedAllocations armed(n);
            return encoder.Decode(&one, text.c_str(), &record);
        },
        [&](long n, bool failed, bool threw, ZuLong result) {
            EXPECT_FALSE(threw) << n;
            if (result != S_OK) {
                EXPECT_EQ(E_FAIL, result) << n;
                EXPECT_TRUE(failed) << n;
            }
        });
}

}  // namespace
