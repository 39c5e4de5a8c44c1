#include "scan/part_selection.h"

#include <algorithm>

#include "util/utf8_sequence.h"

namespace zuattach::cli {
namespace {

// One character of a UTF-8 text, folded: ASCII and Latin-1 capitals to small letters.
char32_t Fold(char32_t code) {
    if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7)) {
        return code + 0x20;
    }
    return code;
}

// The character at `at` (a byte that is not UTF-8 is one character of its own), and its length.
char32_t Next(std::string_view text, std::size_t at, std::size_t& length) {
    const util::Utf8Sequence sequence = util::ReadUtf8(text, at);
    if (!sequence.valid) {
        length = 1;
        return 0xDC00 + static_cast<unsigned char>(text[at]);  // never a folded character
    }
    length = sequence.length;
    return sequence.code;
}

// Whether the set at pattern[at] ('[' there) holds `code`; `end` is set after its ']', or to
// npos when it does not close, when the '[' stands for itself.
bool SetHolds(std::string_view pattern, std::size_t at, char32_t code, std::size_t& end) {
    std::size_t i = at + 1;
    bool negated = false;
    if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^')) {
        negated = true;
        ++i;
    }
    bool held = false;
    bool first = true;
    while (i < pattern.size() && (pattern[i] != ']' || first)) {
        first = false;
        std::size_t length = 0;
        const char32_t low = Fold(Next(pattern, i, length));
        i += length;
        char32_t high = low;
        if (i + 1 < pattern.size() && pattern[i] == '-' && pattern[i + 1] != ']') {
            high = Fold(Next(pattern, i + 1, length));
            i += 1 + length;
        }
        held = held || (code >= low && code <= high);
    }
    if (i >= pattern.size()) {
        end = std::string_view::npos;
        return false;
    }
    end = i + 1;
    return held != negated;
}

}  // namespace

bool GlobMatches(std::string_view pattern, std::string_view text) {
    // The classic walk with one point to go back to: the last '*' and where the text stood.
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starT = 0;
    while (t < text.size()) {
        std::size_t textLength = 0;
        const char32_t code = Fold(Next(text, t, textLength));
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starT = t;
            continue;
        }
        bool matched = false;
        std::size_t after = p;
        if (p < pattern.size()) {
            std::size_t length = 0;
            if (pattern[p] == '?') {
                matched = true;
                after = p + 1;
            } else if (pattern[p] == '[') {
                std::size_t end = 0;
                const bool held = SetHolds(pattern, p, code, end);
                // A '[' that no ']' closes stands for itself.
                matched = end != std::string_view::npos ? held : code == '[';
                after = end != std::string_view::npos ? end : p + 1;
            } else {
                std::size_t at = p;
                if (pattern[at] == '\\' && at + 1 < pattern.size()) {
                    ++at;
                }
                matched = Fold(Next(pattern, at, length)) == code;
                after = at + length;
            }
        }
        if (matched) {
            p = after;
            t += textLength;
        } else if (starP != std::string_view::npos) {
            p = starP;
            std::size_t skipped = 0;
            Next(text, starT, skipped);
            starT += skipped;
            t = starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

bool PartSelection::Selects(const SelectablePart& part) const {
    const auto any = [](const std::vector<std::string>& globs, const std::string& text) {
        return globs.empty() || std::any_of(globs.begin(), globs.end(), [&](const std::string& g) {
                   return GlobMatches(g, text);
               });
    };
    if (!paths.empty() && std::find(paths.begin(), paths.end(), part.path) == paths.end()) {
        return false;
    }
    if (!any(names, part.name) || !any(types, part.type)) {
        return false;
    }
    if (attachmentsOnly &&
        (part.disposition == "inline" || (part.inRelated && part.disposition != "attachment"))) {
        return false;
    }
    return true;
}

}  // namespace zuattach::cli
