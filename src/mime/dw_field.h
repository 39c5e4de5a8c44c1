// One header field: a name and a body, kept apart and unchanged (RFC 5322).
#ifndef ZUATTACH_MIME_DW_FIELD_H
#define ZUATTACH_MIME_DW_FIELD_H

#include <memory>

#include "mime/dw_media_type.h"
#include "mime/dw_text.h"

class DwField {
  public:
    DwField();
    DwField(const DwField& src);
    DwField& operator=(const DwField& src);
    ~DwField();

    const DwString& FieldNameStr() const { return mName; }
    // For a field whose body is taken as a media type (DwHeaders::ContentType), the media
    // type's text.
    const DwString& FieldBodyStr() const;
    void SetFieldNameStr(DwString name) { mName = std::move(name); }
    void SetFieldBodyStr(DwString body);

  private:
    friend class DwHeaders;

    DwString mName;
    DwText mBody;
    std::unique_ptr<DwMediaType> mMediaType;
};

#endif  // ZUATTACH_MIME_DW_FIELD_H
