// The JSON form: any text is read without crashing, and a list that reads writes back to a
// text that reads as the same list, byte escapes included.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "byte_escape.h"
#include "json_form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zuattach::cli::ListModel list;
    std::string problem;
    if (zuattach::cli::ReadJson(text, list, problem)) {
        zuattach::cli::ListModel back;
        if (!zuattach::cli::ReadJson(zuattach::cli::WriteJson(list), back, problem) ||
            !(back == list)) {
            std::abort();
        }
    } else if (problem.empty()) {
        std::abort();  // every refusal says why
    }

    // The escapes alone: any bytes come back.
    std::string bytes;
    if (!zuattach::cli::UnescapeBytes(zuattach::cli::EscapeBytes(text), bytes) || bytes != text) {
        std::abort();
    }
    return 0;
}
