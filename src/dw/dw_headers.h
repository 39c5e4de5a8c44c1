// The header fields of an entity, in text order.
#ifndef ZUATTACH_DW_DW_HEADERS_H
#define ZUATTACH_DW_DW_HEADERS_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "dw/dw_field.h"
#include "dw/field_room.h"
#include "mime/multipart.h"

namespace zuattach::dw {

// Room that a parse copies field names and bodies into, each followed by a NUL. The fields
// refer to it, so it lives as long as the entity that was parsed.
struct FieldStore {
    char* next;
    char* end;
};

class DwHeaders {
  public:
    DwHeaders();
    DwHeaders(const DwHeaders& src);
    DwHeaders(DwHeaders&& src) noexcept;
    DwHeaders& operator=(const DwHeaders& src);
    DwHeaders& operator=(DwHeaders&& src) noexcept;
    ~DwHeaders();

    size_t NumFields() const { return m_fields.size(); }
    DwField& FieldAt(size_t index) { return m_fields[index]; }
    const DwField& FieldAt(size_t index) const { return m_fields[index]; }
    // Appends the field: the headers take it over, and `field`, a heap object, is released.
    void AddField(DwField* field);
    // Appends a field with this name and body, as AddField does with a new field set to them;
    // the text goes into room the headers keep for it, so no heap field is needed.
    void AddField(std::string_view name, std::string_view body);

    // Fields are found by name without regard to case; the first of a name counts.
    bool HasMimeVersion() const;
    // The body of "MIME-Version", the field appended first when missing.
    DwText& MimeVersion();
    // The body of "Content-Type" as a media type, the field appended first when missing.
    DwMediaType& ContentType();
    // The media type of the first "Content-Type", or null when there is none.
    DwMediaType* FindContentType();

    // Reads the fields at the start of [begin, end) into `store` and returns where the body
    // starts. A field that does not fit the store keeps its own copy.
    const char* Parse(const char* begin, const char* end, FieldStore& store);
    // The body parts of a message with these fields whose body is [begin, end): the ranges
    // between the delimiters of the boundary of its multipart type. None when the type is not
    // multipart or has no boundary, or no delimiter is found.
    std::vector<mime::TextRange> SplitBody(const char* begin, const char* end);
    // Writes the fields as "Name: body" lines and the empty line that ends them, and returns
    // where the text ends; `out` has room for AssembledLength() bytes.
    char* AssembleInto(char* out) const;
    size_t AssembledLength() const;
    // Makes every field hold its own text, for headers that outlive the parsed text.
    void OwnFields();

  private:
    DwField* FindField(const char* lowerName);
    const DwField* FindField(const char* lowerName) const;
    DwField& FindOrAddField(const char* name, const char* lowerName);

    std::vector<DwField> m_fields;
    // Room for the text of fields added by name and body.
    FieldRoom m_room;
};

}  // namespace zuattach::dw

#endif  // ZUATTACH_DW_DW_HEADERS_H
