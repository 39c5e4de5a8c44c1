// One header field: a name and a body, kept apart and unchanged (RFC 5322).
#ifndef ZUATTACH_DW_DW_FIELD_H
#define ZUATTACH_DW_DW_FIELD_H

#include <cstddef>
#include <memory>
#include <string_view>

#include "dw/dw_media_type.h"
#include "dw/dw_text.h"

namespace zuattach::dw {

// A field that a parse made refers to its text in the parsed entity, and one that headers
// made from a name and a body to an arena of the headers, so neither needs text of its own; a
// field that is made on its own, set or copied holds its own text.
class DwField {
  public:
    DwField();
    DwField(const DwField& src);
    DwField(DwField&& src) noexcept;
    DwField& operator=(const DwField& src);
    DwField& operator=(DwField&& src) noexcept;
    ~DwField();

    // The bytes of both views are followed by a NUL. They stay valid until the field is
    // changed, or the entity it was parsed from is parsed again or destroyed, or the headers
    // that made it are.
    std::string_view FieldNameStr() const { return std::string_view(m_name, m_nameLength); }
    // For a field whose body is taken as a media type (DwHeaders::ContentType) or as the
    // version text (DwHeaders::MimeVersion), that object's text.
    std::string_view FieldBodyStr() const {
        if (m_mediaType || m_version) {
            return StructuredBody();
        }
        return std::string_view(m_body, m_bodyLength);
    }
    void SetFieldNameStr(std::string_view name);
    void SetFieldBodyStr(std::string_view body);

  private:
    friend class DwHeaders;

    // Refers to text that outlives the field (NUL after each).
    void Refer(const char* name, size_t nameLength, const char* body, size_t bodyLength);
    // Makes the field hold its own copy of this name and body.
    void Hold(std::string_view name, std::string_view body);
    // Copies referred text into the field's own.
    void Own() { Hold(FieldNameStr(), std::string_view(m_body, m_bodyLength)); }
    std::string_view StructuredBody() const;

    const char* m_name;
    const char* m_body;
    size_t m_nameLength = 0;
    size_t m_bodyLength = 0;
    // Own text, when the field has any: the name, a NUL, the body, a NUL.
    std::unique_ptr<char[]> m_text;
    std::unique_ptr<DwMediaType> m_mediaType;
    std::unique_ptr<DwText> m_version;
};

}  // namespace zuattach::dw

#endif  // ZUATTACH_DW_DW_FIELD_H
