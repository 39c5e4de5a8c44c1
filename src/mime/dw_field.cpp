#include "mime/dw_field.h"

#include <cstring>
#include <utility>

namespace {

// An empty name and an empty body, each followed by a NUL.
const char kEmptyText[2] = {'\0', '\0'};

}  // namespace

DwField::DwField() : mName(kEmptyText), mBody(kEmptyText + 1) {}

DwField::DwField(const DwField& src) : mName(kEmptyText), mBody(kEmptyText + 1) {
    Hold(src.FieldNameStr(), std::string_view(src.mBody, src.mBodyLength));
    if (src.mMediaType) {
        mMediaType = std::make_unique<DwMediaType>(*src.mMediaType);
    }
    if (src.mVersion) {
        mVersion = std::make_unique<DwText>(*src.mVersion);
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
    return mMediaType ? std::string_view(mMediaType->AsString())
                      : std::string_view(mVersion->AsString());
}

void DwField::SetFieldNameStr(std::string_view name) {
    Hold(name, std::string_view(mBody, mBodyLength));
}

void DwField::SetFieldBodyStr(std::string_view body) {
    Hold(FieldNameStr(), body);
    mMediaType.reset();
    mVersion.reset();
}

void DwField::Refer(const char* name, size_t nameLength, const char* body, size_t bodyLength) {
    mText.reset();
    mName = name;
    mBody = body;
    mNameLength = nameLength;
    mBodyLength = bodyLength;
}

void DwField::Hold(std::string_view name, std::string_view body) {
    // Either view may point into the text being replaced, so the new text comes first.
    std::unique_ptr<char[]> text(new char[name.size() + body.size() + 2]);
    std::memcpy(text.get(), name.data(), name.size());
    text[name.size()] = '\0';
    std::memcpy(text.get() + name.size() + 1, body.data(), body.size());
    text[name.size() + 1 + body.size()] = '\0';
    mName = text.get();
    mBody = text.get() + name.size() + 1;
    mNameLength = name.size();
    mBodyLength = body.size();
    mText = std::move(text);
}
