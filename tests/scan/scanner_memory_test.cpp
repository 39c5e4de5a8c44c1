// What a scan holds beside the list it makes: counted by a replacement of the global operator
// new, on a message of very many tiny parts, where the records fill the memory. The scan's
// own records and names go as the list is made, so its peak stays near the list's size.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <gtest/gtest.h>
#include <zuattach/zuattach.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

// Each block keeps its size in a header of the largest alignment before it.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = size;
    const std::size_t live = g_live += size;
    std::size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void Free(void* pointer) {
    if (pointer != nullptr) {
        void* block = static_cast<char*>(pointer) - kHeader;
        g_live -= *static_cast<std::size_t*>(block);
        std::free(block);
    }
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* pointer) noexcept {
    Free(pointer);
}
void operator delete[](void* pointer) noexcept {
    Free(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    Free(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    Free(pointer);
}

namespace {

TEST(ScannerMemory, AScanHoldsLittleBesideTheListItMakes) {
    constexpr int kParts = 20000;
    std::string message =
        "Subject: tiny\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n";
    for (int i = 0; i < kParts; ++i) {
        message += "--b\nContent-Type: a/b\n\nxxxxxxxxxxx\n";
    }
    message += "--b--\n";
    CZuAttachmentInfoList list;
    const std::size_t before = g_live.load();
    g_peak = before;
    ASSERT_EQ(CZuMessageScanner().Scan(message.data(), message.size(), 0, &list), S_OK);
    const std::size_t held = g_live.load() - before;
    const std::size_t peak = g_peak.load() - before;
    ZuULong records = 0;
    list.GetNumAttachmentItems(&records);
    ASSERT_EQ(records, static_cast<ZuULong>(kParts));
    // The list itself costs about 270 bytes per record; beside it the scan holds no more than a
    // part's record of its own at a time and its names, well under half a record per part (it
    // once held the scanned records and two lists of names beside the list, 1.8 times).
    EXPECT_LE(peak - held, kParts * std::size_t{128})
        << "peak " << peak << " bytes, list " << held << " bytes";
    EXPECT_LE(held / kParts, 400u) << held / kParts << " bytes per record";
}

}  // namespace
