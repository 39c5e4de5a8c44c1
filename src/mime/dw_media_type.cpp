#include "mime/dw_media_type.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "mime/mime_text.h"

namespace zuattach::mime {

namespace {

void Trim(const char*& begin, const char*& end) {
    while (begin < end && IsWhiteSpace(*begin)) {
        ++begin;
    }
    while (end > begin && IsWhiteSpace(end[-1])) {
        --end;
    }
}

// The end of the parameter that starts at `begin`: the next ';' outside a quoted string.
const char* ParameterEnd(const char* begin, const char* end) {
    bool quoted = false;
    for (const char* p = begin; p < end; ++p) {
        if (quoted && *p == '\\' && p + 1 < end) {
            ++p;
        } else if (*p == '"') {
            quoted = !quoted;
        } else if (*p == ';' && !quoted) {
            return p;
        }
    }
    return end;
}

// A value in quotes loses them and its backslash escapes; any other value is taken as it is.
DwString Unquote(const char* begin, const char* end) {
    if (end - begin < 2 || *begin != '"' || end[-1] != '"') {
        return DwString(begin, end);
    }
    DwString value;
    for (const char* p = begin + 1; p < end - 1; ++p) {
        if (*p == '\\' && p + 1 < end - 1) {
            ++p;
        }
        value += *p;
    }
    return value;
}

// RFC 2045 tspecials, space and controls cannot stand in a token.
bool NeedsQuotes(const DwString& value) {
    if (value.empty()) {
        return true;
    }
    for (char c : value) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 32 || u >= 127 || std::strchr("()<>@,;:\\\"/[]?=", c) != nullptr) {
            return true;
        }
    }
    return false;
}

// RFC 2231: `name*` or the sections `name*0`, `name*1*`, ... joined in number order. A section
// whose name ends in '*' is percent-encoded, and the joined value of such sections begins with
// charset'language', which is dropped: bytes are kept as they are.
template <typename Parameters>
DwString ExtendedValue(const Parameters& parameters, const char* lowerName) {
    struct Section {
        unsigned long number;
        bool encoded;
        const DwString* value;
    };
    const size_t prefixLength = std::strlen(lowerName) + 1;
    std::vector<Section> sections;
    for (const auto& parameter : parameters) {
        const DwString& name = parameter.name;
        if (name.size() < prefixLength || name[prefixLength - 1] != '*' ||
            !EqualsNoCase(name.data(), prefixLength - 1, lowerName)) {
            continue;
        }
        DwString rest = name.substr(prefixLength);
        bool encoded = rest.empty() || rest.back() == '*';
        if (!rest.empty() && rest.back() == '*') {
            rest.pop_back();
        }
        if (!rest.empty() &&
            (rest.size() > 9 || rest.find_first_not_of("0123456789") != DwString::npos)) {
            continue;
        }
        sections.push_back({rest.empty() ? 0 : std::stoul(rest), encoded, &parameter.value});
    }
    std::stable_sort(sections.begin(), sections.end(),
                     [](const Section& a, const Section& b) { return a.number < b.number; });
    DwString value;
    bool anyEncoded = false;
    for (const Section& section : sections) {
        if (section.encoded) {
            AppendHexEscapesDecoded(*section.value, '%', value);
            anyEncoded = true;
        } else {
            value += *section.value;
        }
    }
    if (anyEncoded) {
        size_t first = value.find('\'');
        size_t second = first == DwString::npos ? first : value.find('\'', first + 1);
        if (second != DwString::npos) {
            value.erase(0, second + 1);
        }
    }
    return value;
}

}  // namespace

void DwMediaType::Parse() {
    m_type.clear();
    m_subtype.clear();
    m_parameters.clear();
    const char* begin = m_string.data();
    const char* end = begin + m_string.size();

    const char* typeEnd = static_cast<const char*>(std::memchr(begin, ';', m_string.size()));
    if (typeEnd == nullptr) {
        typeEnd = end;
    }
    const char* slash =
        static_cast<const char*>(std::memchr(begin, '/', static_cast<size_t>(typeEnd - begin)));
    if (slash != nullptr &&
        std::memchr(slash + 1, '/', static_cast<size_t>(typeEnd - slash - 1)) == nullptr) {
        const char* typeBegin = begin;
        const char* typeLast = slash;
        Trim(typeBegin, typeLast);
        const char* subtypeBegin = slash + 1;
        const char* subtypeEnd = typeEnd;
        Trim(subtypeBegin, subtypeEnd);
        m_type.assign(typeBegin, typeLast);
        m_subtype.assign(subtypeBegin, subtypeEnd);
    }

    const char* p = typeEnd;
    while (p < end) {
        const char* parameterBegin = p + 1;
        const char* parameterEnd = ParameterEnd(parameterBegin, end);
        const char* equals = static_cast<const char*>(
            std::memchr(parameterBegin, '=', static_cast<size_t>(parameterEnd - parameterBegin)));
        if (equals != nullptr) {
            const char* nameBegin = parameterBegin;
            const char* nameEnd = equals;
            Trim(nameBegin, nameEnd);
            const char* valueBegin = equals + 1;
            const char* valueEnd = parameterEnd;
            Trim(valueBegin, valueEnd);
            if (nameBegin < nameEnd) {
                m_parameters.push_back(
                    {DwString(nameBegin, nameEnd), Unquote(valueBegin, valueEnd)});
            }
        }
        p = parameterEnd;
    }
}

void DwMediaType::SetType(DwMediaTypeCode code) {
    switch (code) {
        case kTypeMultipart:
            m_type = "multipart";
            break;
    }
    Rebuild();
}

void DwMediaType::SetSubtype(DwMediaSubtypeCode code) {
    switch (code) {
        case kSubtypeMixed:
            m_subtype = "mixed";
            break;
    }
    Rebuild();
}

bool DwMediaType::IsMultipart() const {
    return EqualsNoCase(m_type, "multipart");
}

DwString DwMediaType::Boundary() const {
    DwString boundary;
    bool found = false;
    for (const Parameter& parameter : m_parameters) {
        if (EqualsNoCase(parameter.name, "boundary")) {
            boundary = parameter.value;
            found = true;
            break;
        }
    }
    if (!found) {
        boundary = ExtendedValue(m_parameters, "boundary");
    }
    // RFC 2046: a boundary may not end in white space.
    while (!boundary.empty() && IsWhiteSpace(boundary.back())) {
        boundary.pop_back();
    }
    return boundary;
}

void DwMediaType::SetBoundary(const DwString& boundary) {
    std::vector<Parameter> kept;
    for (Parameter& parameter : m_parameters) {
        if (!EqualsNoCase(parameter.name, "boundary")) {
            kept.push_back(std::move(parameter));
        }
    }
    const bool hadBoundary = kept.size() != m_parameters.size();
    kept.push_back({"boundary", boundary});
    m_parameters = std::move(kept);
    if (hadBoundary) {
        Rebuild();
        return;
    }
    // Only a parameter is added: the text stays as it was before it.
    while (!m_string.empty() && (IsWhiteSpace(m_string.back()) || m_string.back() == ';')) {
        m_string.pop_back();
    }
    m_string += "; ";
    AppendParameter(m_string, m_parameters.back());
}

void DwMediaType::Rebuild() {
    m_string = m_type;
    m_string += '/';
    m_string += m_subtype;
    for (const Parameter& parameter : m_parameters) {
        m_string += "; ";
        AppendParameter(m_string, parameter);
    }
}

void DwMediaType::AppendParameter(DwString& out, const Parameter& parameter) {
    out += parameter.name;
    out += '=';
    if (!NeedsQuotes(parameter.value)) {
        out += parameter.value;
        return;
    }
    out += '"';
    for (char c : parameter.value) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
}

}  // namespace zuattach::mime
