// The header fields of an entity, in text order.
#ifndef ZUATTACH_DW_DW_HEADERS_H
#define ZUATTACH_DW_DW_HEADERS_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "dw/dw_field.h"
#include "dw/text_arena.h"
#include "mime/multipart.h"

namespace zuattach::dw {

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
    // Appends the field. A copy holds its own text; a field moved out of other headers still
    // refers to the text they refer to.
    void AddField(DwField field);
    // Appends a field with this name and body, as AddField does with a new field set to them;
    // the text goes into an arena the headers keep for it, so the field holds no copy.
    void AddField(std::string_view name, std::string_view body);

    // Fields are found by name without regard to case; the first of a name counts.
    bool HasMimeVersion() const;
    // The body of "MIME-Version", the field appended first when missing.
    DwText& MimeVersion();
    // The body of "Content-Type" as a media type, the field appended first when missing.
    DwMediaType& ContentType();
    // The media type of the first "Content-Type", or null when there is none.
    DwMediaType* FindContentType();

    // Reads the fields at the start of [begin, end), their names and bodies copied into `text`
    // with a NUL after each, and returns where the body starts. The fields refer to `text`, so
    // it must outlive them. They take no more than end - begin + 2 bytes of it.
    const char* Parse(const char* begin, const char* end, TextArena& text);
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
    // The text of fields added by name and body.
    TextArena m_addedText;
};

}  // namespace zuattach::dw

#endif  // ZUATTACH_DW_DW_HEADERS_H
