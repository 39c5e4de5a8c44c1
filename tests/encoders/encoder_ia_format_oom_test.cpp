// FormatForTIF turns a failed allocation of its working array into E_OUTOFMEMORY. The array is
// taken with the non-throwing array new, which this test program replaces so that it can fail
// on demand.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "encoders/ia_test_support.h"

namespace {
bool g_failArrayNew = false;
}  // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (g_failArrayNew) {
        return nullptr;
    }
    // The throwing form, so that the ordinary delete[] matches it.
    try {
        return ::operator new[](size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

using zuattach::test::EncoderIAWithoutLookup;

TEST(EncoderIAFormatForTIF, AFailedWorkingArrayIsOutOfMemory) {
    const std::string encoded =
        "001000002001002019Content-Description001b010Content-ID002c1"
        "001002019Content-Description001a010Content-ID002c2";
    EncoderIAWithoutLookup encoder;
    char buffer[32] = "untouched";
    ZuULong size = sizeof buffer;
    g_failArrayNew = true;
    const ZuLong result =
        encoder.FormatForTIF(static_cast<ZuULong>(encoded.size()), encoded.c_str(), &size, buffer);
    g_failArrayNew = false;
    EXPECT_EQ(result, E_OUTOFMEMORY);
    EXPECT_EQ(size, sizeof buffer);
    EXPECT_STREQ(buffer, "untouched");

    EXPECT_EQ(
        encoder.FormatForTIF(static_cast<ZuULong>(encoded.size()), encoded.c_str(), &size, buffer),
        S_OK);
    EXPECT_STREQ(buffer, "a,b");
}

}  // namespace
