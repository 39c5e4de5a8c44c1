#include "mime/dw_entity.h"

#include <cstring>
#include <string_view>

#include "mime/multipart.h"

DwEntity::DwEntity(bool splitsParts) : mSplitsParts(splitsParts) {}

DwEntity::DwEntity(DwString text, bool splitsParts)
    : DwMessageComponent(std::move(text)), mSplitsParts(splitsParts) {}

// Copied fields and parts hold their own text, so a copy needs no field store.
DwEntity::DwEntity(const DwEntity& src)
    : DwMessageComponent(src),
      mHeaders(src.mHeaders),
      mBody(src.mBody),
      mSplitsParts(src.mSplitsParts) {}

DwEntity& DwEntity::operator=(const DwEntity& src) {
    if (this != &src) {
        DwHeaders headers(src.mHeaders);
        DwBody body(src.mBody);
        mString = src.mString;
        mHeaders = std::move(headers);
        mBody = std::move(body);
        mFieldStore.reset();
        mSplitsParts = src.mSplitsParts;
    }
    return *this;
}

DwEntity::DwEntity(DwEntity&& src) noexcept = default;
DwEntity& DwEntity::operator=(DwEntity&& src) noexcept = default;
DwEntity::~DwEntity() = default;

void DwEntity::Parse() {
    mHeaders = DwHeaders();
    mBody = DwBody();
    // Each field takes no more room than its text, plus one NUL for the last field of a text
    // that ends without a line end; a field that still does not fit keeps its own copy.
    const size_t room = mString.size() + 2;
    mFieldStore.reset(new char[room]);
    zumime::FieldStore store{mFieldStore.get(), mFieldStore.get() + room};
    ParseText(mString.data(), mString.data() + mString.size(), store);
}

void DwEntity::ParseText(const char* begin, const char* end, zumime::FieldStore& store) {
    const char* bodyBegin = mHeaders.Parse(begin, end, store);
    const DwMediaType* type = mSplitsParts ? mHeaders.FindContentType() : nullptr;
    DwString boundary = type != nullptr && type->IsMultipart() ? type->Boundary() : DwString();
    if (!boundary.empty()) {
        std::vector<zumime::TextRange> ranges = zumime::SplitMultipart(bodyBegin, end, boundary);
        mBody.mParts.reserve(ranges.size());
        for (const zumime::TextRange& range : ranges) {
            mBody.mParts.emplace_back();
            mBody.mParts.back().ParseText(range.begin, range.end, store);
        }
        if (!ranges.empty()) {
            return;
        }
    }
    // Not multipart, or no delimiter found: the body stays text.
    mBody.mText.assign(bodyBegin, end);
}

namespace {

char* Put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

}  // namespace

void DwEntity::Assemble() {
    DwMediaType* type = mSplitsParts ? mHeaders.FindContentType() : nullptr;
    // Without parts there is nothing to delimit and the body stays text.
    const bool multipart = type != nullptr && type->IsMultipart() && !mBody.mParts.empty();
    DwString boundary;
    if (multipart) {
        boundary = type->Boundary();
        if (boundary.empty()) {
            boundary = MakeBoundary();
            type->SetBoundary(boundary);
        }
    }

    size_t length = mHeaders.AssembledLength();
    if (multipart) {
        // Per part "--boundary" CRLF, its text, CRLF; then "--boundary--" CRLF.
        length += (mBody.mParts.size() + 1) * (boundary.size() + 6);
        for (const DwBodyPart& part : mBody.mParts) {
            length += part.mHeaders.AssembledLength() + part.mBody.mText.size();
        }
    } else {
        length += mBody.mText.size();
    }
    DwString out(length, '\0');
    char* p = mHeaders.AssembleInto(&out[0]);
    if (multipart) {
        for (const DwBodyPart& part : mBody.mParts) {
            p = Put(p, "--");
            p = Put(p, boundary);
            p = Put(p, "\r\n");
            p = part.mHeaders.AssembleInto(p);
            p = Put(p, part.mBody.mText);
            p = Put(p, "\r\n");
        }
        p = Put(p, "--");
        p = Put(p, boundary);
        p = Put(p, "--\r\n");
    } else {
        p = Put(p, mBody.mText);
    }
    mString = std::move(out);
}

DwString DwEntity::MakeBoundary() const {
    zumime::BoundaryMaker maker;
    for (const DwBodyPart& part : mBody.mParts) {
        for (size_t i = 0; i < part.mHeaders.NumFields(); ++i) {
            const DwField& field = part.mHeaders.FieldAt(i);
            maker.AddField(field.FieldNameStr(), field.FieldBodyStr());
        }
        maker.AddText(part.mBody.mText);
        maker.EndPart();
    }
    return maker.Make();
}
