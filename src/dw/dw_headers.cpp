#include "dw/dw_headers.h"

#include <cstring>
#include <memory>
#include <utility>

#include "mime/header_fields.h"
#include "mime/mime_text.h"

namespace zuattach::dw {

DwHeaders::DwHeaders() = default;

// Copied fields hold their own text, so a copy needs none of the arena of the source.
DwHeaders::DwHeaders(const DwHeaders& src) : m_fields(src.m_fields) {}

DwHeaders& DwHeaders::operator=(const DwHeaders& src) {
    if (this != &src) {
        DwHeaders copy(src);
        *this = std::move(copy);
    }
    return *this;
}

DwHeaders::DwHeaders(DwHeaders&& src) noexcept = default;
DwHeaders& DwHeaders::operator=(DwHeaders&& src) noexcept = default;
DwHeaders::~DwHeaders() = default;

void DwHeaders::AddField(DwField field) {
    m_fields.push_back(std::move(field));
}

void DwHeaders::AddField(std::string_view name, std::string_view body) {
    const size_t length = name.size() + body.size() + 2;
    char* text = m_addedText.Take(length);
    std::memcpy(text, name.data(), name.size());
    text[name.size()] = '\0';
    std::memcpy(text + name.size() + 1, body.data(), body.size());
    text[length - 1] = '\0';
    m_fields.emplace_back();
    m_fields.back().Refer(text, name.size(), text + name.size() + 1, body.size());
}

bool DwHeaders::HasMimeVersion() const {
    return FindField("mime-version") != nullptr;
}

DwText& DwHeaders::MimeVersion() {
    DwField& field = FindOrAddField("MIME-Version", "mime-version");
    if (!field.m_version) {
        auto version = std::make_unique<DwText>();
        version->FromString(DwString(field.FieldBodyStr()));
        field.m_version = std::move(version);
    }
    return *field.m_version;
}

DwMediaType& DwHeaders::ContentType() {
    DwField& field = FindOrAddField("Content-Type", "content-type");
    if (!field.m_mediaType) {
        auto type = std::make_unique<DwMediaType>(DwString(field.FieldBodyStr()));
        type->Parse();
        field.m_mediaType = std::move(type);
    }
    return *field.m_mediaType;
}

DwMediaType* DwHeaders::FindContentType() {
    return FindField("content-type") != nullptr ? &ContentType() : nullptr;
}

DwField* DwHeaders::FindField(const char* lowerName) {
    for (DwField& field : m_fields) {
        std::string_view name = field.FieldNameStr();
        if (mime::EqualsNoCase(name.data(), name.size(), lowerName)) {
            return &field;
        }
    }
    return nullptr;
}

const DwField* DwHeaders::FindField(const char* lowerName) const {
    return const_cast<DwHeaders*>(this)->FindField(lowerName);
}

DwField& DwHeaders::FindOrAddField(const char* name, const char* lowerName) {
    if (DwField* field = FindField(lowerName)) {
        return *field;
    }
    m_fields.emplace_back();
    m_fields.back().SetFieldNameStr(name);
    return m_fields.back();
}

const char* DwHeaders::Parse(const char* begin, const char* end, TextArena& text) {
    m_fields.clear();
    mime::HeaderReader reader(begin, end);
    mime::RawField raw;
    while (reader.Next(raw)) {
        const size_t nameLength = raw.name.size();
        const size_t bodyLength = mime::UnfoldedLength(raw.body);
        char* out = text.Take(nameLength + bodyLength + 2);
        char* name = out;
        std::memcpy(out, raw.name.data(), nameLength);
        out += nameLength;
        *out++ = '\0';
        char* body = out;
        out = mime::CopyUnfolded(raw.body, out);
        *out = '\0';
        m_fields.emplace_back();
        m_fields.back().Refer(name, nameLength, body, bodyLength);
    }
    return reader.BodyStart();
}

std::vector<mime::TextRange> DwHeaders::SplitBody(const char* begin, const char* end) {
    const DwMediaType* type = FindContentType();
    const DwString boundary =
        type != nullptr && type->IsMultipart() ? type->Boundary() : DwString();
    if (boundary.empty()) {
        return std::vector<mime::TextRange>();
    }
    return mime::SplitMultipart(begin, end, boundary);
}

size_t DwHeaders::AssembledLength() const {
    size_t length = 2;
    for (const DwField& field : m_fields) {
        length += field.FieldNameStr().size() + field.FieldBodyStr().size() + 4;
    }
    return length;
}

char* DwHeaders::AssembleInto(char* out) const {
    for (const DwField& field : m_fields) {
        const std::string_view name = field.FieldNameStr();
        const std::string_view body = field.FieldBodyStr();
        std::memcpy(out, name.data(), name.size());
        out += name.size();
        *out++ = ':';
        *out++ = ' ';
        std::memcpy(out, body.data(), body.size());
        out += body.size();
        *out++ = '\r';
        *out++ = '\n';
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

void DwHeaders::OwnFields() {
    for (DwField& field : m_fields) {
        field.Own();
    }
}

}  // namespace zuattach::dw
