// Windows side of charset conversion: MultiByteToWideChar into UTF-16, which is written out as
// UTF-8 here, so that a lone surrogate becomes U+FFFD the same way on every Windows version.
#include <windows.h>

#include <vector>

#include "platform/charset.h"
#include "util/utf8_text.h"

namespace zuattach::platform {
namespace {

// Larger texts are not handed to the API, whose lengths are int.
constexpr std::size_t kMaxText = 0x3FFFFFFF;

// Code pages whose conversion refuses MB_ERR_INVALID_CHARS (the stateful ones and UTF-7).
bool TakesInvalidCharsFlag(unsigned codePage) {
    return codePage != 50220 && codePage != 50221 && codePage != 50222 && codePage != 50225 &&
           codePage != 50227 && codePage != 50229 && codePage != 65000 && codePage != 42 &&
           !(codePage >= 57002 && codePage <= 57011);
}

void AppendUtf16(const std::vector<wchar_t>& units, std::string& utf8) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = static_cast<char16_t>(units[i]);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size()) {
            const char32_t low = static_cast<char16_t>(units[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                util::AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), utf8);
                ++i;
                continue;
            }
        }
        if (unit >= 0xD800 && unit < 0xE000) {
            utf8 += util::kReplacementUtf8;
        } else {
            util::AppendUtf8(unit, utf8);
        }
    }
}

// Converts [data, data + size) into `units`; false when the code page refuses the bytes.
bool ToUtf16(unsigned codePage, DWORD flags, const char* data, int size,
             std::vector<wchar_t>& units) {
    const int needed = MultiByteToWideChar(codePage, flags, data, size, nullptr, 0);
    if (needed <= 0) {
        return false;
    }
    units.resize(static_cast<std::size_t>(needed));
    return MultiByteToWideChar(codePage, flags, data, size, units.data(), needed) == needed;
}

// For text the code page refuses as a whole: character by character, each one the shortest
// run of bytes that converts, and U+FFFD for a byte where none starts.
void AppendByCharacter(unsigned codePage, unsigned maxCharSize, std::string_view bytes,
                       std::string& utf8) {
    std::vector<wchar_t> units;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t length = 1;
        bool converted = false;
        for (; length <= maxCharSize && i + length <= bytes.size(); ++length) {
            if (ToUtf16(codePage, MB_ERR_INVALID_CHARS, bytes.data() + i, static_cast<int>(length),
                        units)) {
                converted = true;
                break;
            }
        }
        if (converted) {
            AppendUtf16(units, utf8);
            i += length;
        } else {
            utf8 += util::kReplacementUtf8;
            ++i;
        }
    }
}

}  // namespace

bool AppendPlatformUtf8(const KnownCharset& charset, std::string_view bytes, std::string& utf8) {
    CPINFO info;
    if (bytes.size() > kMaxText || !IsValidCodePage(charset.codePage) ||
        !GetCPInfo(charset.codePage, &info)) {
        return false;
    }
    const bool checks = TakesInvalidCharsFlag(charset.codePage);
    std::vector<wchar_t> units;
    if (ToUtf16(charset.codePage, checks ? MB_ERR_INVALID_CHARS : 0, bytes.data(),
                static_cast<int>(bytes.size()), units)) {
        AppendUtf16(units, utf8);
    } else if (checks) {
        AppendByCharacter(charset.codePage, info.MaxCharSize, bytes, utf8);
    } else {
        utf8 += util::kReplacementUtf8;
    }
    return true;
}

}  // namespace zuattach::platform
