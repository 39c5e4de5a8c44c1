// Encoded words in any header text: the result is valid UTF-8, and a text without "=?" comes
// out as it is when it is UTF-8, and otherwise with one character for each of its UTF-8
// characters and for each byte that is not part of one (read as Windows-1252), those
// characters kept as they stand.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "mime/encoded_words.h"
#include "util/utf8_text.h"

namespace {

// The characters of `text`: each UTF-8 character, and each byte that is not part of one. With
// `multiByte`, the UTF-8 characters of more than one byte are added to it.
std::size_t Characters(std::string_view text, std::vector<std::string_view>* multiByte) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const zuattach::util::Utf8Sequence sequence = zuattach::util::ReadUtf8(text, i);
        const std::size_t length = sequence.valid ? sequence.length : 1;
        if (multiByte != nullptr && sequence.valid && sequence.length > 1) {
            multiByte->push_back(text.substr(i, length));
        }
        i += length;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string decoded = zuattach::mime::DecodeEncodedWords(text);
    if (!zuattach::util::IsValidUtf8(decoded)) {
        std::abort();
    }
    if (text.find("=?") != std::string_view::npos) {
        return 0;
    }
    if (zuattach::util::IsValidUtf8(text)) {
        if (decoded != text) {
            std::abort();
        }
        return 0;
    }
    // The multi-byte characters of the text stand in the result, in their order.
    std::vector<std::string_view> multiByte;
    if (Characters(decoded, nullptr) != Characters(text, &multiByte)) {
        std::abort();
    }
    std::size_t at = 0;
    for (std::string_view character : multiByte) {
        at = decoded.find(character, at);
        if (at == std::string::npos) {
            std::abort();
        }
        at += character.size();
    }
    return 0;
}
