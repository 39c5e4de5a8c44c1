// The JSON form: any text is read without crashing, and a list that reads writes back, in
// either layout, to a text that reads as the same list. Base64 alone: any bytes come back, and
// a text that decodes is the one the encoder writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "forms/base64.h"
#include "forms/json_form.h"

namespace {

void CheckRoundTrip(const zuattach::cli::ListModel& list, zuattach::cli::JsonLayout layout) {
    zuattach::cli::ListModel back;
    std::string problem;
    if (!zuattach::cli::ReadJson(zuattach::cli::WriteJson(list, layout), back, problem) ||
        !(back == list)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zuattach::cli::ListModel list;
    std::string problem;
    if (zuattach::cli::ReadJson(text, list, problem)) {
        CheckRoundTrip(list, zuattach::cli::JsonLayout::kIndented);
        CheckRoundTrip(list, zuattach::cli::JsonLayout::kOneLine);
    } else if (problem.empty()) {
        std::abort();  // every refusal says why
    }

    std::string bytes;
    if (!zuattach::cli::DecodeBase64(zuattach::cli::EncodeBase64(text), bytes) || bytes != text) {
        std::abort();
    }
    if (zuattach::cli::DecodeBase64(text, bytes) && zuattach::cli::EncodeBase64(bytes) != text) {
        std::abort();
    }
    return 0;
}
