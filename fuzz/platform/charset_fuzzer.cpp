// Charset conversion of any bytes: the first byte picks the charset (a name from the table, or
// for the highest values a name taken from the input), the rest is the text. What comes out is
// valid UTF-8, and nothing comes out for a charset the table does not know.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/charset.h"
#include "util/utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    static const char* const kNames[] = {
        "utf-8",        "us-ascii",     "iso-8859-1",  "iso-8859-2", "iso-8859-7",  "iso-8859-16",
        "windows-1252", "windows-1251", "koi8-r",      "shift_jis",  "euc-jp",      "iso-2022-jp",
        "gbk",          "gb18030",      "big5",        "euc-kr",     "iso-2022-kr", "utf-7",
        "macintosh",    "ibm866",       "windows-874", "x-unknown"};
    constexpr std::size_t kNameCount = sizeof kNames / sizeof kNames[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string name;
    if (data[0] < kNameCount) {
        name = kNames[data[0]];
    } else {
        const std::size_t length = std::min<std::size_t>(data[0] % 16, text.size());
        name.assign(text.substr(0, length));
        text.remove_prefix(length);
    }
    std::string out;
    const auto result = zuattach::platform::AppendAsUtf8(name, text, out);
    if (!zuattach::util::IsValidUtf8(out)) {
        std::abort();
    }
    if (result == zuattach::platform::CharsetConversion::kUnknownCharset && !out.empty()) {
        std::abort();
    }
    if (result == zuattach::platform::CharsetConversion::kUnknownCharset &&
        zuattach::platform::FindCharset(name) != nullptr) {
        std::abort();
    }
    return 0;
}
