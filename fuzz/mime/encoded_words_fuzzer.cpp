// Encoded words in any header text: the result is valid UTF-8, and a text without "=?" comes
// out as its own UTF-8 repair.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mime/encoded_words.h"
#include "util/utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string decoded = zuattach::mime::DecodeEncodedWords(text);
    if (!zuattach::util::IsValidUtf8(decoded)) {
        std::abort();
    }
    if (text.find("=?") == std::string_view::npos) {
        std::string repaired;
        zuattach::util::AppendValidUtf8(text, repaired);
        if (decoded != repaired) {
            std::abort();
        }
    }
    return 0;
}
