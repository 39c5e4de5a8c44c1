// The tool's loop over the library's caller-buffer protocol.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "buffer_call.h"

namespace zuattach::cli {
namespace {

// An operation that writes `text` when it fits with its NUL, as the encoders do, and reports
// what it needs (or nothing) otherwise.
struct FakeOperation {
    std::string text;
    // When false, a refused call leaves *size at the capacity it was given.
    bool reportsSize = true;
    std::vector<ZuULong> capacities;

    ZuLong operator()(ZuULong* size, char* buffer) {
        capacities.push_back(*size);
        // Equal sizes are refused as well because the NUL needs a byte: 100 characters take 101.
        if (text.size() >= *size) {
            if (reportsSize) {
                *size = static_cast<ZuULong>(text.size() + 1);
            }
            return TYPE_E_BUFFERTOOSMALL;
        }
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return S_OK;
    }
};

TEST(BufferCall, GrowsToTheReportedSizeOnce) {
    FakeOperation op;
    op.text = std::string(100, 'x');
    std::string text;
    // std::ref makes the calls run on `op` itself, so the capacities they record can be checked
    // afterwards.
    EXPECT_EQ(CallWithBuffer(10, TYPE_E_BUFFERTOOSMALL, std::ref(op), text), S_OK);
    EXPECT_EQ(text, op.text);
    EXPECT_EQ(op.capacities, (std::vector<ZuULong>{10, 101}));
}

TEST(BufferCall, DoublesWhenTheOperationReportsNothing) {
    FakeOperation op;
    op.text = std::string(100, 'x');
    op.reportsSize = false;
    std::string text;
    EXPECT_EQ(CallWithBuffer(0, TYPE_E_BUFFERTOOSMALL, std::ref(op), text), S_OK);
    EXPECT_EQ(text, op.text);
    // A first capacity of 0 is raised to 1, as doubling 0 would never grow. 64 is still too small
    // for 101 bytes and 128 is the first that fits.
    EXPECT_EQ(op.capacities, (std::vector<ZuULong>{1, 2, 4, 8, 16, 32, 64, 128}));
}

TEST(BufferCall, ReturnsOtherResultsWithWhatTheBufferHolds) {
    std::string text = "old";
    // Any result other than the given "too small" code ends the loop at once, and the buffer's
    // text replaces "old" even though the call failed.
    const ZuLong result = CallWithBuffer(
        8, TYPE_E_BUFFERTOOSMALL,
        [](ZuULong*, char* buffer) {
            std::memcpy(buffer, "abc", 4);
            return TYPE_E_DUPLICATEID;
        },
        text);
    EXPECT_EQ(result, TYPE_E_DUPLICATEID);
    EXPECT_EQ(text, "abc");
}

}  // namespace
}  // namespace zuattach::cli
