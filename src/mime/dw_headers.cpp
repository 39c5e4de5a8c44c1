#include "mime/dw_headers.h"

#include "mime/mime_text.h"

using zumime::IsWhiteSpace;
using zumime::Line;
using zumime::LineAt;

DwHeaders::DwHeaders() = default;

DwHeaders::DwHeaders(const DwHeaders& src) {
    mFields.reserve(src.mFields.size());
    for (const std::unique_ptr<DwField>& field : src.mFields) {
        mFields.push_back(std::make_unique<DwField>(*field));
    }
}

DwHeaders& DwHeaders::operator=(const DwHeaders& src) {
    if (this != &src) {
        DwHeaders copy(src);
        mFields.swap(copy.mFields);
    }
    return *this;
}

DwHeaders::~DwHeaders() = default;

void DwHeaders::AddField(DwField* field) {
    std::unique_ptr<DwField> owned(field);
    mFields.push_back(std::move(owned));
}

bool DwHeaders::HasMimeVersion() const {
    return FindField("mime-version") != nullptr;
}

DwText& DwHeaders::MimeVersion() {
    return FindOrAddField("MIME-Version").mBody;
}

DwMediaType& DwHeaders::ContentType() {
    DwField& field = FindOrAddField("Content-Type");
    if (!field.mMediaType) {
        field.mMediaType = std::make_unique<DwMediaType>(field.mBody.AsString());
        field.mMediaType->Parse();
    }
    return *field.mMediaType;
}

const DwMediaType* DwHeaders::FindContentType() {
    return FindField("content-type") != nullptr ? &ContentType() : nullptr;
}

DwField* DwHeaders::FindField(const char* lowerName) const {
    for (const std::unique_ptr<DwField>& field : mFields) {
        if (zumime::EqualsNoCase(field->mName, lowerName)) {
            return field.get();
        }
    }
    return nullptr;
}

DwField& DwHeaders::FindOrAddField(const char* name) {
    DwString lowerName(name);
    for (char& c : lowerName) {
        c = zumime::LowerAscii(c);
    }
    if (DwField* field = FindField(lowerName.c_str())) {
        return *field;
    }
    mFields.push_back(std::make_unique<DwField>());
    mFields.back()->mName = name;
    return *mFields.back();
}

const char* DwHeaders::Parse(const char* begin, const char* end) {
    mFields.clear();
    const char* p = begin;
    if (end - p >= 5 && std::memcmp(p, "From ", 5) == 0) {
        p = LineAt(p, end).next;
    }
    while (p < end) {
        Line line = LineAt(p, end);
        if (line.begin == line.end) {
            return line.next;
        }
        if (IsWhiteSpace(*line.begin)) {
            // A continuation with no field before it belongs to nothing.
            p = line.next;
            continue;
        }
        const char* colon = line.begin;
        while (colon < line.end && zumime::IsFieldNameByte(*colon)) {
            ++colon;
        }
        if (colon == line.end || *colon != ':') {
            return line.begin;
        }
        const char* value = colon + 1;
        while (value < line.end && IsWhiteSpace(*value)) {
            ++value;
        }
        DwString body(value, line.end);
        p = line.next;
        while (p < end && IsWhiteSpace(*p)) {
            Line continuation = LineAt(p, end);
            body.append(continuation.begin, continuation.end);
            p = continuation.next;
        }
        // A field without a name is dropped with its continuation lines.
        if (colon != line.begin) {
            mFields.push_back(std::make_unique<DwField>());
            DwField& field = *mFields.back();
            field.mName.assign(line.begin, colon);
            field.mBody.FromString(std::move(body));
        }
    }
    return end;
}

size_t DwHeaders::AssembledLength() const {
    size_t length = 2;
    for (const std::unique_ptr<DwField>& field : mFields) {
        length += field->mName.size() + field->FieldBodyStr().size() + 4;
    }
    return length;
}

void DwHeaders::AssembleTo(DwString& out) const {
    for (const std::unique_ptr<DwField>& field : mFields) {
        out += field->mName;
        out += ": ";
        out += field->FieldBodyStr();
        out += "\r\n";
    }
    out += "\r\n";
}
