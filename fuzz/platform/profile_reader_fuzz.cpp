// The settings-file reader over arbitrary files, Unicode ones included: the first byte gives
// the length of the section name, the second that of the key name, both taken from the bytes
// that follow; the rest is the file's text. The index of the file answers as the reader does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/profile_reader.h"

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

    const std::string value = zuattach::platform::FindProfileValue(text, section, key);
    // The index kept between lookups answers as the reader.
    zuattach::platform::ProfileIndex index;
    index.Read(text);
    if (index.Find(section, key) != value) {
        std::abort();
    }
    // The answer holds no NUL and is copied out within the buffer, cut as the Win32 reader
    // cuts it: never longer than the value, nor than the buffer allows.
    if (value.find('\0') != std::string::npos) {
        std::abort();
    }
    for (std::size_t capacity :
         {std::size_t{1}, std::size_t{2}, std::size_t{8}, value.size() + 2}) {
        std::unique_ptr<char[]> buffer(new char[capacity]);
        const std::size_t copied =
            zuattach::platform::CopyProfileValue(value, buffer.get(), capacity);
        if (copied > value.size() || copied >= capacity || buffer[copied] != '\0') {
            std::abort();
        }
    }
    return 0;
}
