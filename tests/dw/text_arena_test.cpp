// The arena that the fields of the Dw model refer to: where its text goes and how long it stays.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dw/text_arena.h"

namespace zuattach::dw {
namespace {

// Takes a text of `length` bytes and fills it, so that a later overlap shows.
char* Put(TextArena& arena, size_t length, char fill) {
    char* text = arena.Take(length);
    std::memset(text, fill, length);
    return text;
}

// Texts small and larger than any block so far keep their bytes while more are taken, and
// after the arena moves.
TEST(TextArena, TakenTextStaysWhereItIs) {
    TextArena arena;
    std::vector<std::pair<char*, std::string>> taken;
    for (size_t i = 0; i < 200; ++i) {
        const size_t length = i % 40 == 39 ? 3000 + i : 1 + i % 9;
        const char fill = static_cast<char>('a' + i % 26);
        taken.emplace_back(Put(arena, length, fill), std::string(length, fill));
    }
    TextArena moved(std::move(arena));
    TextArena assigned;
    Put(assigned, 10, 'z');
    assigned = std::move(moved);
    for (const auto& text : taken) {
        ASSERT_EQ(text.second, std::string(text.first, text.second.size()));
    }
}

// What a parse reserves comes from one block, whatever was taken before.
TEST(TextArena, ReservedTextIsOneBlock) {
    for (size_t before : {0, 1, 63, 64, 65, 500}) {
        SCOPED_TRACE(before);
        TextArena arena;
        if (before > 0) {
            Put(arena, before, 'x');
        }
        arena.Reserve(1000);
        const char* first = Put(arena, 400, 'a');
        const char* second = Put(arena, 600, 'b');
        EXPECT_EQ(first + 400, second);
    }
}

// Cleared, the arena hands out its newest block again from its start, large enough for what
// it held; a text larger than that block takes a new one.
TEST(TextArena, ClearReusesTheNewestBlock) {
    TextArena arena;
    Put(arena, 10, 'a');
    const char* newest = Put(arena, 5000, 'b');
    arena.Clear();
    EXPECT_EQ(newest, Put(arena, 5000, 'c'));
    arena.Clear();
    arena.Reserve(4000);
    EXPECT_EQ(newest, Put(arena, 4000, 'd'));
    arena.Clear();
    arena.Reserve(20000);
    const char* larger = Put(arena, 20000, 'e');
    EXPECT_NE(newest, larger);
    arena.Clear();
    EXPECT_EQ(larger, Put(arena, 1, 'f'));
}

}  // namespace
}  // namespace zuattach::dw
