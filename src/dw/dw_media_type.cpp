#include "dw/dw_media_type.h"

#include <string_view>
#include <utility>
#include <vector>

#include "mime/mime_text.h"

namespace zuattach::dw {

namespace {

// An RFC 2045 token can stand unquoted; anything else is quoted.
bool NeedsQuotes(const DwString& value) {
    if (value.empty()) {
        return true;
    }
    for (char c : value) {
        if (!mime::IsTokenByte(c)) {
            return true;
        }
    }
    return false;
}

void AppendParameter(DwString& out, const DwString& name, const DwString& value) {
    out += name;
    out += '=';
    if (!NeedsQuotes(value)) {
        out += value;
        return;
    }
    out += '"';
    for (char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
}

}  // namespace

void DwMediaType::Parse() {
    m_parameters.Read(m_string, mime::ParameterMode::kLenient);
    const std::string& value = m_parameters.Value();
    const size_t slash = value.find('/');
    if (slash != std::string::npos && value.find('/', slash + 1) == std::string::npos) {
        m_type = value.substr(0, slash);
        m_subtype = value.substr(slash + 1);
    } else {
        m_type.clear();
        m_subtype.clear();
    }
}

bool DwMediaType::IsReadable() const {
    if (m_parameters.RunsUnclosed()) {
        return false;
    }
    const mime::ParameterValue boundary = m_parameters.Find("boundary");
    const bool given = boundary.hasValue || boundary.hasExtended;
    const bool repeated = boundary.valueCount > 1 || boundary.sectionRepeated ||
                          (boundary.hasValue && boundary.hasExtended);
    return !repeated && !(given && Boundary().empty());
}

void DwMediaType::SetType(DwMediaTypeCode code) {
    switch (code) {
        case kTypeMultipart:
            m_type = "multipart";
            break;
    }
    Rebuild(ParametersBut(nullptr));
}

void DwMediaType::SetSubtype(DwMediaSubtypeCode code) {
    switch (code) {
        case kSubtypeMixed:
            m_subtype = "mixed";
            break;
    }
    Rebuild(ParametersBut(nullptr));
}

bool DwMediaType::IsMultipart() const {
    return m_type == "multipart";
}

DwString DwMediaType::Boundary() const {
    const mime::ParameterValue found = m_parameters.Find("boundary");
    DwString boundary = found.hasValue ? found.value : found.extended;
    // RFC 2046: a boundary may not end in white space.
    while (!boundary.empty() && mime::IsWhiteSpace(boundary.back())) {
        boundary.pop_back();
    }
    return boundary;
}

void DwMediaType::SetBoundary(const DwString& boundary) {
    Parameters kept = ParametersBut("boundary");
    if (kept.size() != m_parameters.Spans().size()) {
        kept.emplace_back("boundary", boundary);
        Rebuild(kept);
        return;
    }
    // Only a parameter is added: the text stays as it was before it, but for the white space,
    // the ';' and the folds at its end, whose line breaks would end the field if left alone.
    while (!m_string.empty() && (mime::IsWhiteSpace(m_string.back()) || m_string.back() == ';' ||
                                 m_string.back() == '\r' || m_string.back() == '\n')) {
        m_string.pop_back();
    }
    m_string += "; ";
    AppendParameter(m_string, "boundary", boundary);
    Parse();
}

DwMediaType::Parameters DwMediaType::ParametersBut(const char* lowerName) const {
    Parameters parameters;
    for (const mime::ParameterSpan& span : m_parameters.Spans()) {
        const std::string_view name = m_parameters.NameOf(span);
        if (lowerName == nullptr || !mime::EqualsNoCase(name.data(), name.size(), lowerName)) {
            parameters.emplace_back(DwString(name), m_parameters.ValueOf(span));
        }
    }
    return parameters;
}

void DwMediaType::Rebuild(const Parameters& parameters) {
    m_string = m_type;
    m_string += '/';
    m_string += m_subtype;
    for (const auto& [name, value] : parameters) {
        m_string += "; ";
        AppendParameter(m_string, name, value);
    }
    Parse();
}

}  // namespace zuattach::dw
