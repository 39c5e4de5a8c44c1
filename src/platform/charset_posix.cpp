// POSIX side of charset conversion: iconv, one conversion descriptor per call, so that calls on
// several threads share nothing.
#include <iconv.h>

#include <cerrno>

#include "platform/charset.h"
#include "util/utf8_text.h"

namespace zuattach::platform {

bool AppendPlatformUtf8(const KnownCharset& charset, std::string_view bytes, std::string& utf8) {
    iconv_t converter = iconv_open("UTF-8", charset.iconvName);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    char buffer[4096];
    // iconv's interface takes the input as char* although it does not write to it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        utf8.append(buffer, static_cast<std::size_t>(out - buffer));
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG) {
            continue;
        }
        utf8 += util::kReplacementUtf8;
        if (errno == EILSEQ) {
            ++in;  // no character starts at this byte
            --inLeft;
        } else {
            inLeft = 0;  // EINVAL: a character cut short by the end of the text
        }
    }
    // What a stateful charset (ISO-2022-JP) still holds, back to its initial state.
    for (;;) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter, nullptr, nullptr, &out, &outLeft);
        utf8.append(buffer, static_cast<std::size_t>(out - buffer));
        if (result != static_cast<std::size_t>(-1) || errno != E2BIG) {
            break;
        }
    }
    iconv_close(converter);
    return true;
}

}  // namespace zuattach::platform
