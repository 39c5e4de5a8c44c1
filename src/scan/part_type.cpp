#include "scan/part_type.h"

#include "mime/mime_text.h"
#include "scan/part_header.h"

namespace zuattach::scan {
namespace {

// The end of the white space and comments at `i` in `text`.
std::size_t SkipGap(std::string_view text, std::size_t i) {
    std::size_t depth = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') {
            ++depth;
        } else if (depth > 0 && c == ')') {
            --depth;
        } else if (depth > 0 && c == '\\') {
            ++i;
        } else if (depth == 0 && c != ' ' && c != '\t') {
            break;
        }
    }
    return i;
}

std::size_t SkipToken(std::string_view text, std::size_t i) {
    while (i < text.size() && mime::IsTokenByte(text[i])) {
        ++i;
    }
    return i;
}

// The end of the type/subtype that `text` begins with, when a gap (white space or a comment)
// and more text other than ';' follow it; 0 otherwise.
std::size_t TypeEndBeforeGap(std::string_view text) {
    std::size_t i = SkipGap(text, 0);
    std::size_t end = SkipToken(text, i);
    if (end == i) {
        return 0;
    }
    i = SkipGap(text, end);
    if (i == text.size() || text[i] != '/') {
        return 0;
    }
    i = SkipGap(text, i + 1);
    end = SkipToken(text, i);
    if (end == i) {
        return 0;
    }
    i = SkipGap(text, end);
    return i > end && i < text.size() && text[i] != ';' ? end : 0;
}

}  // namespace

bool IsValidMediaType(std::string_view type) {
    const std::size_t slash = type.find('/');
    if (slash == 0 || slash == std::string_view::npos || slash + 1 == type.size()) {
        return false;
    }
    for (std::size_t i = 0; i < type.size(); ++i) {
        if (i != slash && !mime::IsTokenByte(type[i])) {
            return false;
        }
    }
    return true;
}

PartType ReadPartType(std::string_view field, std::string_view fallback,
                      mime::FieldParameters& parameters) {
    PartType part;
    if (field.data() == nullptr) {
        part.type = fallback;
        return part;
    }
    parameters.Read(field, mime::ParameterMode::kLenient, kMaxFieldParameters);
    // Read leniently, such a value runs on to the next ';' and is either no type or a wrong one
    // ("application/pdfjunk").
    const std::string& text = parameters.Text();
    const std::size_t end = TypeEndBeforeGap(text);
    if (end > 0) {
        std::string mended = text.substr(0, end);
        mended += ';';
        mended.append(text, end, std::string::npos);
        parameters.Read(mended, mime::ParameterMode::kLenient, kMaxFieldParameters);
        part.repaired = true;
    }
    part.type = parameters.Value();
    if (!IsValidMediaType(part.type)) {
        part.type = "text/plain";
    }
    return part;
}

}  // namespace zuattach::scan
