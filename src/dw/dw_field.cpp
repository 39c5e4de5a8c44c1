#include "dw/dw_field.h"

#include <cstring>
#include <utility>

namespace zuattach::dw {

namespace {

// An empty name and an empty body, each followed by a NUL.
const char kEmptyText[2] = {'\0', '\0'};

}  // namespace

DwField::DwField() : m_name(kEmptyText), m_body(kEmptyText + 1) {}

DwField::DwField(const DwField& src) : m_name(kEmptyText), m_body(kEmptyText + 1) {
    Hold(src.FieldNameStr(), std::string_view(src.m_body, src.m_bodyLength));
    if (src.m_mediaType) {
        m_mediaType = std::make_unique<DwMediaType>(*src.m_mediaType);
    }
    if (src.m_version) {
        m_version = std::make_unique<DwText>(*src.m_version);
    }
}

// Own text is a heap block that does not move with the field.
DwField::DwField(DwField&& src) noexcept = default;

DwField& DwField::operator=(const DwField& src) {
    if (this != &src) {
        DwField copy(src);
        *this = std::move(copy);
    }
    return *this;
}

DwField& DwField::operator=(DwField&& src) noexcept = default;

DwField::~DwField() = default;

std::string_view DwField::StructuredBody() const {
    return m_mediaType ? std::string_view(m_mediaType->AsString())
                       : std::string_view(m_version->AsString());
}

void DwField::SetFieldNameStr(std::string_view name) {
    Hold(name, std::string_view(m_body, m_bodyLength));
}

void DwField::SetFieldBodyStr(std::string_view body) {
    Hold(FieldNameStr(), body);
    m_mediaType.reset();
    m_version.reset();
}

void DwField::Refer(const char* name, size_t nameLength, const char* body, size_t bodyLength) {
    m_text.reset();
    m_name = name;
    m_body = body;
    m_nameLength = nameLength;
    m_bodyLength = bodyLength;
}

void DwField::Hold(std::string_view name, std::string_view body) {
    // Either view may point into the text being replaced, so the new text comes first.
    std::unique_ptr<char[]> text(new char[name.size() + body.size() + 2]);
    std::memcpy(text.get(), name.data(), name.size());
    text[name.size()] = '\0';
    std::memcpy(text.get() + name.size() + 1, body.data(), body.size());
    text[name.size() + 1 + body.size()] = '\0';
    m_name = text.get();
    m_body = text.get() + name.size() + 1;
    m_nameLength = name.size();
    m_bodyLength = body.size();
    m_text = std::move(text);
}

}  // namespace zuattach::dw
