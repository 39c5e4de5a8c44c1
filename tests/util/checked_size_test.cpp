// The checked addition of lengths into a 32-bit size and the size rule built on it, at their
// limits.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>

#include "util/checked_size.h"

namespace zuattach::detail {
namespace {

TEST(CheckedSize, AddsUpToTheLargest32BitSizeAndNoFurther) {
    // Where std::size_t is 64 bits wide, far beyond; where it is 32, the largest size itself.
    constexpr std::size_t kHuge = std::numeric_limits<std::size_t>::max();
    struct Case {
        std::size_t total;
        std::size_t length;
        bool added;
        std::size_t after;
    };
    const Case cases[] = {
        {0, 0, true, 0},
        {0, 5, true, 5},
        {0, util::kLargestSize, true, util::kLargestSize},
        {1, util::kLargestSize - 1, true, util::kLargestSize},
        {util::kLargestSize - 1, 1, true, util::kLargestSize},
        {util::kLargestSize, 0, true, util::kLargestSize},
        {1, util::kLargestSize, false, 1},
        {util::kLargestSize - 1, 2, false, util::kLargestSize - 1},
        {util::kLargestSize, 1, false, util::kLargestSize},
        {0x80000000u, 0x80000000u, false, 0x80000000u},
        {7, kHuge, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " + " + std::to_string(c.length));
        std::size_t total = c.total;
        EXPECT_EQ(util::AddToSize(total, c.length), c.added);
        EXPECT_EQ(total, c.after);
    }
}

TEST(CheckedSize, ReportsTheLengthPlusTwoAndWhetherTheTextFits) {
    struct Case {
        std::size_t length;
        ZuULong capacity;
        ZuLong result;
        ZuULong size;
    };
    const Case cases[] = {
        {0, 1, S_OK, 2},
        {0, 0, TYPE_E_BUFFERTOOSMALL, 2},
        {9, 10, S_OK, 11},
        {10, 10, TYPE_E_BUFFERTOOSMALL, 12},
        {util::kLargestSize - 2, 5, TYPE_E_BUFFERTOOSMALL, 0xFFFFFFFFu},
        {util::kLargestSize - 2, 0xFFFFFFFFu, S_OK, 0xFFFFFFFFu},
        {util::kLargestSize - 1, 5, E_OUTOFMEMORY, 5},
        {util::kLargestSize, 0xFFFFFFFFu, E_OUTOFMEMORY, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length) + ", capacity " +
                     std::to_string(c.capacity));
        ZuULong size = c.capacity;
        EXPECT_EQ(util::ReportLengthPlusTwo(c.length, &size), c.result);
        EXPECT_EQ(size, c.size);
    }
}

}  // namespace
}  // namespace zuattach::detail
