#include "base/byte_escape.h"

#include "util/hex_digit.h"
#include "util/utf8_sequence.h"

namespace zuattach::cli {
namespace {

const char kHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, unsigned char byte) {
    out.push_back(kHexDigits[byte >> 4]);
    out.push_back(kHexDigits[byte & 0x0F]);
}

}  // namespace

bool UnescapeBytes(std::string_view text, std::string& bytes) {
    bytes.clear();
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size()) {
            return false;
        }
        const int high = util::HexValue(text[i + 1]);
        const int low = util::HexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

std::string Printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const util::Utf8Sequence sequence = util::ReadUtf8(bytes, i);
        if (!sequence.valid || byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            AppendHexByte(out, byte);
            ++i;
        } else {
            out.append(bytes.substr(i, sequence.length));
            i += sequence.length;
        }
    }
    return out;
}

}  // namespace zuattach::cli
