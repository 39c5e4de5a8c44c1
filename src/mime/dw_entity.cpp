#include "mime/dw_entity.h"

#include "mime/multipart.h"

void DwEntity::Parse() {
    ParseText(mString.data(), mString.data() + mString.size());
}

void DwEntity::ParseText(const char* begin, const char* end) {
    mBody.mParts.clear();
    mBody.mText.clear();
    const char* bodyBegin = mHeaders.Parse(begin, end);
    const DwMediaType* type = mSplitsParts ? mHeaders.FindContentType() : nullptr;
    DwString boundary = type != nullptr && type->IsMultipart() ? type->Boundary() : DwString();
    if (!boundary.empty()) {
        std::vector<zumime::TextRange> ranges = zumime::SplitMultipart(bodyBegin, end, boundary);
        mBody.mParts.reserve(ranges.size());
        for (const zumime::TextRange& range : ranges) {
            mBody.mParts.push_back(std::make_unique<DwBodyPart>());
            mBody.mParts.back()->ParseText(range.begin, range.end);
        }
        if (!ranges.empty()) {
            return;
        }
    }
    // Not multipart, or no delimiter found: the body stays text.
    mBody.mText.assign(bodyBegin, end);
}

void DwEntity::Assemble() {
    DwMediaType* type =
        mSplitsParts && mHeaders.FindContentType() != nullptr ? &mHeaders.ContentType() : nullptr;
    // Without parts there is nothing to delimit and the body stays text.
    bool multipart = type != nullptr && type->IsMultipart() && !mBody.mParts.empty();
    size_t bodyLength = mBody.mText.size();
    DwString boundary;
    if (multipart) {
        std::vector<const DwString*> texts;
        texts.reserve(mBody.mParts.size());
        for (const std::unique_ptr<DwBodyPart>& part : mBody.mParts) {
            part->Assemble();
            texts.push_back(&part->AsString());
        }
        boundary = type->Boundary();
        if (boundary.empty()) {
            boundary = zumime::MakeBoundary(texts);
            type->SetBoundary(boundary);
        }
        bodyLength = boundary.size() + 6;
        for (const DwString* text : texts) {
            bodyLength += text->size() + boundary.size() + 6;
        }
    }

    DwString out;
    out.reserve(mHeaders.AssembledLength() + bodyLength);
    mHeaders.AssembleTo(out);
    if (multipart) {
        for (const std::unique_ptr<DwBodyPart>& part : mBody.mParts) {
            out += "--";
            out += boundary;
            out += "\r\n";
            out += part->AsString();
            out += "\r\n";
        }
        out += "--";
        out += boundary;
        out += "--\r\n";
    } else {
        out += mBody.mText;
    }
    mString = std::move(out);
}
