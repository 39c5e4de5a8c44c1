// The settings-file reader over arbitrary text: the first byte gives the length of the section
// name, the second that of the key name, both taken from the bytes that follow; the rest is the
// file's text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "module/profile_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t sectionLength = static_cast<unsigned char>(input[0]) % 32;
    const std::size_t keyLength = static_cast<unsigned char>(input[1]) % 32;
    input.remove_prefix(2);
    // The reader's callers pass NUL-terminated names.
    const std::string section(input.substr(0, sectionLength));
    input.remove_prefix(section.size());
    const std::string key(input.substr(0, keyLength));
    input.remove_prefix(key.size());
    const std::string text(input);

    const std::string_view value =
        zuattach_module::FindProfileValue(text, section.c_str(), key.c_str());
    // The answer is a piece of the text, holds no NUL, and is cut as the Win32 reader cuts it.
    if (!value.empty() &&
        (value.data() < text.data() || value.data() + value.size() > text.data() + text.size() ||
         value.find('\0') != std::string_view::npos)) {
        std::abort();
    }
    char buffer[8];
    const std::size_t copied = zuattach_module::CopyProfileValue(value, buffer, sizeof buffer);
    if (copied != std::min(value.size(), sizeof buffer - 1) || buffer[copied] != '\0') {
        std::abort();
    }
    return 0;
}
