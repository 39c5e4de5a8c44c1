#include "mime/dw_field.h"

DwField::DwField() = default;

DwField::DwField(const DwField& src)
    : mName(src.mName),
      mBody(src.mBody),
      mMediaType(src.mMediaType ? std::make_unique<DwMediaType>(*src.mMediaType) : nullptr) {}

DwField& DwField::operator=(const DwField& src) {
    if (this != &src) {
        mName = src.mName;
        mBody = src.mBody;
        mMediaType = src.mMediaType ? std::make_unique<DwMediaType>(*src.mMediaType) : nullptr;
    }
    return *this;
}

DwField::~DwField() = default;

const DwString& DwField::FieldBodyStr() const {
    return mMediaType ? mMediaType->AsString() : mBody.AsString();
}

void DwField::SetFieldBodyStr(DwString body) {
    mBody.FromString(std::move(body));
    mMediaType.reset();
}
