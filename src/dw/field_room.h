// Room for the text of header fields that headers make themselves: blocks that never move and
// go together with the room. Each block begins with the address of the block made before it,
// so headers of one block, the usual case, cost one allocation.
#ifndef ZUATTACH_DW_FIELD_ROOM_H
#define ZUATTACH_DW_FIELD_ROOM_H

#include <cstddef>

namespace zuattach::dw {

class FieldRoom {
  public:
    FieldRoom() = default;
    FieldRoom(const FieldRoom&) = delete;
    FieldRoom& operator=(const FieldRoom&) = delete;
    FieldRoom(FieldRoom&& other) noexcept;
    FieldRoom& operator=(FieldRoom&& other) noexcept;
    ~FieldRoom();

    // `length` bytes that stay where they are until the room goes.
    char* Take(size_t length);

  private:
    // The first block holds two short fields; each further one is twice the size of the one
    // before, or as large as the text that needs it, so that many fields need few blocks.
    static constexpr size_t kFirstBlockSize = 64;

    void Release() noexcept;

    char* m_last = nullptr;  // the newest block
    size_t m_lastSize = 0;   // its room, without the address at its start
    char* m_next = nullptr;
    char* m_end = nullptr;
};

}  // namespace zuattach::dw

#endif  // ZUATTACH_DW_FIELD_ROOM_H
