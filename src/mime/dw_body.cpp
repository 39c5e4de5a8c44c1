#include "mime/dw_body.h"

#include "mime/dw_entity.h"

DwBody::DwBody() = default;

DwBody::DwBody(const DwBody& src) : mText(src.mText) {
    mParts.reserve(src.mParts.size());
    for (const std::unique_ptr<DwBodyPart>& part : src.mParts) {
        mParts.push_back(std::make_unique<DwBodyPart>(*part));
    }
}

DwBody& DwBody::operator=(const DwBody& src) {
    if (this != &src) {
        DwBody copy(src);
        mParts.swap(copy.mParts);
        mText.swap(copy.mText);
    }
    return *this;
}

DwBody::~DwBody() = default;

void DwBody::AddBodyPart(DwBodyPart* part) {
    std::unique_ptr<DwBodyPart> owned(part);
    mParts.push_back(std::move(owned));
}

DwBodyPart* DwBody::RemoveBodyPartAt(size_t index) {
    DwBodyPart* part = mParts[index].release();
    mParts.erase(mParts.begin() + static_cast<std::ptrdiff_t>(index));
    return part;
}
