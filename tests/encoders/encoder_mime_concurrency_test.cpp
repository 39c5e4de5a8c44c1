// One CZuEncoderMIME shared by several threads, each with lists of its own: the encoder keeps
// no state, so every thread gets the texts and lists a single thread gets.
#include <gtest/gtest.h>

#include <zuattach/encoder_mime.h>

#include <string>
#include <thread>
#include <vector>

#include "support/list_support.h"

namespace {

using zuattach::test::ContentOf;
using zuattach::test::Fill;
using zuattach::test::ListContent;

// Checks that calls running at once on one encoder do not disturb each other. The main thread
// first encodes each thread's content with a separate encoder, then the workers repeat encoding
// and decoding on the shared one and count differences, which are examined after the joins. The
// content depends only on the thread number, so both sides build the same lists, and text leaking
// between threads would show.
ListContent ContentFor(int thread) {
    ListContent content;
    content.listTags = {{"Message-ID", "<m" + std::to_string(thread) + "@example.com>"}};
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(thread) + "." + std::to_string(i);
        content.records.push_back({{"Content-Description", "file " + n}, {"Content-ID", "c" + n}});
    }
    return content;
}

std::string Encode(CZuEncoderMIME& encoder, const ListContent& content) {
    CZuAttachmentInfoList list;
    Fill(list, content);
    std::vector<char> buffer(1 << 14);
    ZuULong size = static_cast<ZuULong>(buffer.size());
    // Failure becomes the empty text, which cannot match an expected text because those are
    // checked to be non-empty before any thread starts.
    return encoder.Encode(&list, &size, buffer.data()) == S_OK ? buffer.data() : "";
}

TEST(MimeConcurrency, SharedEncoderGivesEveryThreadItsOwnResults) {
    CZuEncoderMIME shared;
    const int threads = 8;
    std::vector<std::string> expected;
    for (int t = 0; t < threads; ++t) {
        CZuEncoderMIME alone;
        expected.push_back(Encode(alone, ContentFor(t)));
        ASSERT_NE(expected.back(), "");
    }
    // Each worker writes only its own int, so no lock is needed; the packed bits of a vector<bool>
    // would be shared between threads.
    std::vector<int> mismatches(threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The thread number is captured by value because the loop goes on changing t.
        workers.emplace_back([&, t] {
            const ListContent content = ContentFor(t);
            for (int round = 0; round < 50; ++round) {
                const std::string text = Encode(shared, content);
                CZuAttachmentInfoList decoded;
                ZuULong size = 1;
                if (text != expected[t] || shared.Decode(&size, text.c_str(), &decoded) != S_OK ||
                    ContentOf(decoded).records != content.records) {
                    ++mismatches[t];
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(std::vector<int>(threads, 0), mismatches);
}

}  // namespace
