// An arena for the text of header fields: blocks that never move and go together with the
// arena, so that fields can refer to their text without holding a copy. Each block begins
// with the address of the block made before it; text of a known bound costs one allocation.
#ifndef ZUATTACH_DW_TEXT_ARENA_H
#define ZUATTACH_DW_TEXT_ARENA_H

#include <cstddef>

namespace zuattach::dw {

class TextArena {
  public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;
    TextArena(TextArena&& other) noexcept;
    TextArena& operator=(TextArena&& other) noexcept;
    ~TextArena();

    // `length` bytes that stay where they are until the arena is cleared or goes.
    char* Take(size_t length) {
        Reserve(length);
        char* taken = m_next;
        m_next += length;
        return taken;
    }
    // Makes the next `length` bytes taken come from one block.
    void Reserve(size_t length) {
        if (static_cast<size_t>(m_end - m_next) < length) {
            AddBlock(length);
        }
    }
    // Gives up all text taken; the newest block, the largest, is kept for the text taken next.
    void Clear() noexcept;

  private:
    // The first block holds two short fields; each further one is twice the size of the one
    // before, or as large as the text that needs it, so that many fields need few blocks.
    static constexpr size_t kFirstBlockSize = 64;

    void AddBlock(size_t length);
    // Frees the blocks made before the newest one.
    void ReleaseOlder() noexcept;

    char* m_last = nullptr;  // the newest block
    char* m_next = nullptr;  // what it has left: [m_next, m_end)
    char* m_end = nullptr;
};

}  // namespace zuattach::dw

#endif  // ZUATTACH_DW_TEXT_ARENA_H
