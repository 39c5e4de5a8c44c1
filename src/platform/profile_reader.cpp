#include "platform/profile_reader.h"

#include <algorithm>
#include <cstring>

#include "util/ascii_case.h"
#include "util/unicode_text.h"

namespace zuattach::platform {
namespace {

bool IsProfileSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\x1A';
}

std::string_view TrimStart(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsProfileSpace(s[i])) {
        ++i;
    }
    return s.substr(i);
}

std::string_view TrimEnd(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && IsProfileSpace(s[n - 1])) {
        --n;
    }
    return s.substr(0, n);
}

std::string_view Trim(std::string_view s) {
    return TrimEnd(TrimStart(s));
}

std::string_view CutAtNul(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

bool IsQuoted(std::string_view value) {
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
           value.back() == value.front();
}

// Hands out the lines of a text: a CR or an LF ends each. The next CR and the next LF are
// looked for with find (memchr) and kept until passed, which keeps long files cheap to read.
class LineReader {
  public:
    explicit LineReader(std::string_view text)
        : m_text(text),
          m_nextCr(std::min(text.find('\r'), text.size())),
          m_nextLf(std::min(text.find('\n'), text.size())) {}

    bool Next(std::string_view& line) {
        if (m_pos >= m_text.size()) {
            return false;
        }
        const std::size_t end = std::min(NextOf('\r', m_nextCr), NextOf('\n', m_nextLf));
        line = m_text.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        return true;
    }

  private:
    // The position of the next `c` at or after m_pos (the text's size if none), from `cached`.
    std::size_t NextOf(char c, std::size_t& cached) {
        if (cached < m_pos) {
            cached = std::min(m_text.find(c, m_pos), m_text.size());
        }
        return cached;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_nextCr;
    std::size_t m_nextLf;
};

// One line of a settings file that is not empty once trimmed: a section header, or a key
// with its value (empty for a key without '=').
struct ProfileLine {
    bool isSection;
    std::string_view name;
    std::string_view value;
};

// Calls `visit(const ProfileLine&)` for each line by the rules of the header, until it returns
// false.
template <typename Visit>
void ForEachProfileLine(std::string_view text, Visit visit) {
    LineReader lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        line = Trim(line);
        if (line.empty()) {
            continue;
        }
        const std::size_t close = line.front() == '[' ? line.rfind(']') : std::string_view::npos;
        ProfileLine read{};
        if (close != std::string_view::npos) {
            read.isSection = true;
            read.name = CutAtNul(Trim(line.substr(1, close - 1)));
        } else {
            const std::size_t equals = line.find('=');
            read.name =
                CutAtNul(equals == std::string_view::npos ? line : TrimEnd(line.substr(0, equals)));
            if (equals != std::string_view::npos) {
                read.value = CutAtNul(TrimStart(line.substr(equals + 1)));
            }
        }
        if (!visit(read)) {
            return;
        }
    }
}

std::string_view FindInText(std::string_view text, std::string_view section, std::string_view key) {
    section = Trim(section);
    key = Trim(key);
    // The lines before the first header form the section with the empty name.
    bool inSection = section.empty();
    std::string_view found;
    ForEachProfileLine(text, [&](const ProfileLine& line) {
        if (line.isSection) {
            if (inSection) {
                return false;  // only the first section of the name is read
            }
            inSection = util::EqualsIgnoringAsciiCase(line.name, section);
            return true;
        }
        if (!inSection || !util::EqualsIgnoringAsciiCase(line.name, key)) {
            return true;
        }
        found = line.value;
        return false;
    });
    return found;
}

}  // namespace

std::string FindProfileValue(std::string_view file, std::string_view section,
                             std::string_view key) {
    std::string decoded;
    if (util::DecodeMarkedUnicode(file, decoded)) {
        return std::string(FindInText(decoded, section, key));
    }
    return std::string(FindInText(file, section, key));
}

std::size_t CopyProfileValue(std::string_view value, char* buffer, std::size_t capacity) {
    const bool quoted = IsQuoted(value);
    if (quoted) {
        value.remove_prefix(1);  // the closing quote stays until the copy is made
    }
    std::size_t n = value.size() < capacity - 1 ? value.size() : capacity - 1;
    if (n > 0) {
        std::memcpy(buffer, value.data(), n);
    }
    // The Win32 reader cuts the last byte of the copy whenever the buffer reached the closing
    // quote's place, whether the quote itself fitted or not.
    if (quoted && capacity >= value.size() && n > 0) {
        --n;
    }
    buffer[n] = '\0';
    return n;
}

void ProfileIndex::Read(std::string_view file) {
    m_sections.clear();
    std::string decoded;
    if (util::DecodeMarkedUnicode(file, decoded)) {
        file = decoded;
    }
    // The keys of the section being read, null while it is a later one of a name already seen.
    Keys* keys = &m_sections[std::string()];
    ForEachProfileLine(file, [&](const ProfileLine& line) {
        if (line.isSection) {
            const auto added = m_sections.emplace(util::LowerAsciiCopy(line.name), Keys());
            keys = added.second ? &added.first->second : nullptr;
        } else if (keys != nullptr) {
            keys->emplace(util::LowerAsciiCopy(line.name), std::string(line.value));
        }
        return true;
    });
}

std::string_view ProfileIndex::Find(std::string_view section, std::string_view key) const {
    const auto keys = m_sections.find(util::LowerAsciiCopy(Trim(section)));
    if (keys == m_sections.end()) {
        return {};
    }
    const auto value = keys->second.find(util::LowerAsciiCopy(Trim(key)));
    return value == keys->second.end() ? std::string_view() : std::string_view(value->second);
}

}  // namespace zuattach::platform
