/*
 * Holds a multipart body's parts by value in one vector: adding moves a part in, and removing
 * moves it out to a heap object that the caller must delete. A reference from BodyPartAt or
 * AddBodyPart may therefore dangle after the next addition or removal.
 */
#include "mime/dw_body.h"

#include <memory>

#include "mime/dw_entity.h"

DwBody::DwBody() = default;
DwBody::DwBody(const DwBody& src) = default;
DwBody::DwBody(DwBody&& src) noexcept = default;
DwBody& DwBody::operator=(const DwBody& src) = default;
DwBody& DwBody::operator=(DwBody&& src) noexcept = default;
DwBody::~DwBody() = default;

size_t DwBody::NumBodyParts() const {
    return mParts.size();
}

DwBodyPart& DwBody::BodyPartAt(size_t index) {
    return mParts[index];
}

void DwBody::AddBodyPart(DwBodyPart* part) {
    // The emptied source object is freed on return, also when push_back throws.
    std::unique_ptr<DwBodyPart> owned(part);
    mParts.push_back(std::move(*owned));
}

DwBodyPart& DwBody::AddBodyPart() {
    mParts.emplace_back();
    return mParts.back();
}

DwBodyPart* DwBody::RemoveBodyPartAt(size_t index) {
    auto part = std::make_unique<DwBodyPart>(std::move(mParts[index]));
    mParts.erase(mParts.begin() + static_cast<std::ptrdiff_t>(index));
    // The part leaves the message whose text its fields refer to.
    part->Headers().OwnFields();
    return part.release();
}
