#include "scan/local_name.h"

#include <cstring>

#include "util/ascii_case.h"
#include "util/utf8_text.h"

namespace zuattach::scan {
namespace {

bool IsForbiddenByte(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F || std::strchr("/\\<>:\"|?*", c) != nullptr;
}

// U+0080 to U+009F: the C1 controls, among them the one-byte CSI (U+009B), which a terminal may
// read as the start of an escape sequence.
bool IsC1Control(char32_t code) {
    return code >= 0x80 && code <= 0x9F;
}

bool IsBidiControl(char32_t code) {
    return code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The length of the longest start of `text` that has at most `maxBytes` bytes and does not cut
// a UTF-8 sequence (the text is valid UTF-8).
std::size_t CharacterBoundary(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text.size();
    }
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return cut;
}

void TrimDotsAndBlanks(std::string& name) {
    // Blanks go at the start too: a value never begins with white space, and ". notes" would
    // leave one once its dot is gone.
    std::size_t begin = 0;
    while (begin < name.size() && (name[begin] == '.' || IsBlank(name[begin]))) {
        ++begin;
    }
    name.erase(0, begin);
    while (!name.empty() && (name.back() == '.' || IsBlank(name.back()))) {
        name.pop_back();
    }
}

// CON, PRN, AUX, NUL, COM0-9, LPT0-9, COM¹²³, LPT¹²³ before the first '.', blanks at the end
// of that part ignored.
bool IsReservedDeviceName(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && IsBlank(base.back())) {
        base.remove_suffix(1);
    }
    const std::string lower = util::LowerAsciiCopy(base);
    if (lower == "con" || lower == "prn" || lower == "aux" || lower == "nul") {
        return true;
    }
    if (lower.size() < 4 || (lower.compare(0, 3, "com") != 0 && lower.compare(0, 3, "lpt") != 0)) {
        return false;
    }
    const std::string_view number = std::string_view(lower).substr(3);
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

}  // namespace

std::string_view LastExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return {};
    }
    return name.substr(dot);
}

std::string CutName(std::string_view name, std::size_t maxBytes) {
    if (name.size() <= maxBytes) {
        return std::string(name);
    }
    const std::string_view extension = LastExtension(name);
    if (!extension.empty() && extension.size() <= maxBytes / 2) {
        const std::string_view stem = name.substr(0, name.size() - extension.size());
        std::string cut(stem.substr(0, CharacterBoundary(stem, maxBytes - extension.size())));
        // A stem cut to nothing would leave the extension's dot first (a few bytes of room
        // and a character longer than them).
        if (!cut.empty()) {
            cut += extension;
            return cut;
        }
    }
    return std::string(name.substr(0, CharacterBoundary(name, maxBytes)));
}

std::string MakeLocalName(std::string_view displayName) {
    std::string valid;
    util::AppendValidUtf8(displayName, valid);
    std::string safe;
    safe.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size();) {
        const util::Utf8Sequence sequence = util::ReadUtf8(valid, i);
        if ((sequence.length == 1 && IsForbiddenByte(valid[i])) || IsC1Control(sequence.code) ||
            IsBidiControl(sequence.code)) {
            safe += '_';
        } else {
            safe.append(valid, i, sequence.length);
        }
        i += sequence.length;
    }
    std::string name = CutName(safe, kMaxLocalNameBytes);
    TrimDotsAndBlanks(name);
    if (IsReservedDeviceName(name)) {
        name.insert(0, 1, '_');
        if (name.size() > kMaxLocalNameBytes) {
            name = CutName(name, kMaxLocalNameBytes);
            TrimDotsAndBlanks(name);
        }
    }
    if (name.empty()) {
        name = kFallbackLocalName;
    }
    return name;
}

}  // namespace zuattach::scan
