// The std::bad_alloc that the library lets reach its caller must cross the boundary of
// zuattach.dll and be caught in the program. That holds only when the DLL and the program share
// one unwinder (libgcc_s_dw2-1.dll); with a static libgcc each module unwinds alone, and the
// throw ends the process in std::terminate.
//
// The DLL and the program allocate from the one C runtime heap of the process. The test takes
// every block of the heap down to a size well below one tag value; copying that value inside the
// DLL then fails and throws there, while the small blocks that Wine and the unwinder need are
// left. (Taking the last byte too leaves Wine itself unable to raise anything.)
#include <gtest/gtest.h>
#include <zuattach/tag_list.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kSmallestTakenBlock = std::size_t{64} << 10;
constexpr std::size_t kValueLength = std::size_t{256} << 10;

// Holds every block of at least `smallest` bytes that the heap will still give, largest first.
class HeapExhaustion {
  public:
    explicit HeapExhaustion(std::size_t smallest) : m_smallest(smallest) {
        m_blocks.reserve(kMaxBlocks);
        for (std::size_t size = std::size_t{1} << 30; size >= smallest; size /= 2) {
            while (m_blocks.size() < kMaxBlocks) {
                void* block = std::malloc(size);
                if (block == nullptr) {
                    break;
                }
                m_blocks.push_back(block);
            }
        }
    }
    ~HeapExhaustion() { Release(); }

    // True when no block of the smallest size taken can be had any more.
    bool Complete() {
        void* probe = std::malloc(m_smallest);
        std::free(probe);
        return probe == nullptr;
    }

    void Release() {
        for (void* block : m_blocks) {
            std::free(block);
        }
        m_blocks.clear();
    }

  private:
    static constexpr std::size_t kMaxBlocks = std::size_t{1} << 16;
    std::size_t m_smallest;
    std::vector<void*> m_blocks;
};

TEST(ExceptionBoundary, BadAllocFromTheDllIsCaughtByTheCaller) {
    CZuTagList tags;
    const std::string value(kValueLength, 'v');
    ASSERT_EQ(tags.AddTag("X-Before", value.c_str()), S_OK);

    bool caughtBadAlloc = false;
    bool caughtOther = false;
    bool exhausted = false;
    ZuLong result = S_OK;
    {
        HeapExhaustion heap(kSmallestTakenBlock);
        exhausted = heap.Complete();
        try {
            result = tags.AddTag("X-During", value.c_str());
        } catch (const std::bad_alloc&) {
            caughtBadAlloc = true;
        } catch (...) {
            caughtOther = true;
        }
        heap.Release();
    }

    ASSERT_TRUE(exhausted) << "the heap could not be used up, so the DLL did not run out";
    EXPECT_TRUE(caughtBadAlloc) << "AddTag returned 0x" << std::hex << result;
    EXPECT_FALSE(caughtOther);

    // The library is still usable once memory is back.
    EXPECT_EQ(tags.AddTag("X-After", "1"), S_OK);
    const char* after = nullptr;
    EXPECT_EQ(tags.GetTag("X-After", &after), S_OK);
    EXPECT_STREQ(after, "1");
}

}  // namespace
