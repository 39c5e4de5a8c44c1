// The header fields of an entity, in text order.
#ifndef ZUATTACH_MIME_DW_HEADERS_H
#define ZUATTACH_MIME_DW_HEADERS_H

#include <cstddef>
#include <memory>
#include <vector>

#include "mime/dw_field.h"

class DwHeaders {
  public:
    DwHeaders();
    DwHeaders(const DwHeaders& src);
    DwHeaders& operator=(const DwHeaders& src);
    ~DwHeaders();

    size_t NumFields() const { return mFields.size(); }
    DwField& FieldAt(size_t index) const { return *mFields[index]; }
    // Appends `field`, a heap object that the headers own from now on.
    void AddField(DwField* field);

    // Fields are found by name without regard to case; the first of a name counts.
    bool HasMimeVersion() const;
    // The body of "MIME-Version", the field appended first when missing.
    DwText& MimeVersion();
    // The body of "Content-Type" as a media type, the field appended first when missing.
    DwMediaType& ContentType();
    // The media type of the first "Content-Type", or null when there is none.
    const DwMediaType* FindContentType();

    // Reads the fields at the start of [begin, end) and returns where the body starts.
    const char* Parse(const char* begin, const char* end);
    // Appends the fields as "Name: body" lines and the empty line that ends them.
    void AssembleTo(DwString& out) const;
    // Bytes AssembleTo appends.
    size_t AssembledLength() const;

  private:
    DwField* FindField(const char* name) const;
    DwField& FindOrAddField(const char* name);

    std::vector<std::unique_ptr<DwField>> mFields;
};

#endif  // ZUATTACH_MIME_DW_HEADERS_H
