// SHA-256 through the platform: the FIPS 180-4 known answers, whole and in pieces.
#include <gtest/gtest.h>

#include <string>

#include "platform/sha256.h"

namespace {

using zuattach::platform::Sha256;
using zuattach::platform::Sha256Hex;

// The digest of `text` fed in pieces of `piece` bytes (0: all at once).
std::string HexOf(const std::string& text, std::size_t piece) {
    // Runs one hasher through its whole life: Ready, then Update for the data, then Finish. The
    // result must not depend on `piece`, which is what the callers compare.
    Sha256 hasher;
    EXPECT_EQ(hasher.Ready(), true);
    // All at once still means one Update call for an empty text, with size 0. With a piece size,
    // an empty text makes no Update call at all; both must give the digest of no bytes.
    if (piece == 0) {
        EXPECT_EQ(hasher.Update(text.data(), text.size()), true);
    }
    // The test for 0 has to be in the loop condition: a step of 0 would never move `i` forward.
    for (std::size_t i = 0; piece != 0 && i < text.size(); i += piece) {
        // The last piece is shortened to what is left. For the 56-byte text in pieces of 3, 18
        // full pieces reach i = 54 and the last one has 2 bytes.
        EXPECT_EQ(hasher.Update(text.data() + i, std::min(piece, text.size() - i)), true);
    }
    Sha256::Digest digest;
    EXPECT_EQ(hasher.Finish(digest), true);
    return Sha256Hex(digest);
}

TEST(Sha256, KnownAnswers) {
    const struct {
        const char* what;
        // A std::string with its length, since the row of binary bytes begins with a NUL.
        std::string text;
        const char* hex;
    } cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"896 bits",
         "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqr"
         "lmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {"a million a", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"binary bytes", std::string("\0\xFF\x80", 3),
         "f742b965f156c10374bc23aea96e3a8aff8facd6fc079defeaa30219ad86f211"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HexOf(c.text, 0), c.hex);
        // Pieces that cut the 64-byte blocks at odd places.
        for (std::size_t piece : {1, 3, 63, 65, 1000}) {
            if (piece == 1 && c.text.size() > 1000) {
                continue;  // a million calls say nothing that 3-byte pieces do not
            }
            SCOPED_TRACE(piece);
            EXPECT_EQ(HexOf(c.text, piece), c.hex);
        }
    }
}

// Finish closes the hasher. The first call works even without any Update and gives the digest of
// the empty text; after it, both Finish and Update report failure.
TEST(Sha256, FinishesOnce) {
    Sha256 hasher;
    Sha256::Digest digest;
    EXPECT_EQ(hasher.Finish(digest), true);
    EXPECT_EQ(Sha256Hex(digest),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hasher.Finish(digest), false);
    EXPECT_EQ(hasher.Update("x", 1), false);
}

TEST(Sha256, HexIsLowerCase) {
    Sha256::Digest digest;
    for (std::size_t i = 0; i < Sha256::kDigestSize; ++i) {
        // The values step by 8 from 0x0A, so the first byte checks that a small value keeps its
        // leading zero. The last, i = 31, is 258, which the cast reduces to 0x02, another value
        // below 0x10.
        digest[i] = static_cast<unsigned char>(i * 8 + 0x0A);
    }
    EXPECT_EQ(Sha256Hex(digest),
              "0a121a222a323a424a525a626a727a828a929aa2aab2bac2cad2dae2eaf2fa02");
}

}  // namespace
