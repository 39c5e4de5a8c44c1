/*
 * Parses header text into a list of fields, gives typed access to two of them, and writes the list
 * back as text. Parsed fields point into the caller's FieldStore and added ones into m_room, so
 * OwnFields has to run before a field outlives that memory. Writing takes two steps:
 * AssembledLength sizes the buffer that AssembleInto fills, with no change to the fields in
 * between.
 */
#include "mime/dw_headers.h"

#include <cstring>
#include <memory>

#include "mime/mime_text.h"

namespace zuattach::mime {

DwHeaders::DwHeaders() = default;

// Copied fields hold their own text, so a copy needs none of the room of the source.
DwHeaders::DwHeaders(const DwHeaders& src) : m_fields(src.m_fields) {}

DwHeaders& DwHeaders::operator=(const DwHeaders& src) {
    if (this != &src) {
        // Copying first means that a failed allocation leaves the target as it was.
        DwHeaders copy(src);
        *this = std::move(copy);
    }
    return *this;
}

DwHeaders::DwHeaders(DwHeaders&& src) noexcept = default;
DwHeaders& DwHeaders::operator=(DwHeaders&& src) noexcept = default;
DwHeaders::~DwHeaders() = default;

void DwHeaders::AddField(DwField* field) {
    std::unique_ptr<DwField> owned(field);
    m_fields.push_back(std::move(*owned));
}

void DwHeaders::AddField(std::string_view name, std::string_view body) {
    // Two bytes more for the NULs: "To" and "a@b" take 2 + 3 + 2 = 7.
    const size_t length = name.size() + body.size() + 2;
    char* text = m_room.Take(length);
    std::memcpy(text, name.data(), name.size());
    text[name.size()] = '\0';
    std::memcpy(text + name.size() + 1, body.data(), body.size());
    text[length - 1] = '\0';
    m_fields.emplace_back();
    m_fields.back().Refer(text, name.size(), text + name.size() + 1, body.size());
}

bool DwHeaders::HasMimeVersion() const {
    return FindField("mime-version") != nullptr;
}

DwText& DwHeaders::MimeVersion() {
    DwField& field = FindOrAddField("MIME-Version", "mime-version");
    // Built on the first call and kept, so later calls return the same object. It lives on the
    // heap, and the reference survives growth of m_fields.
    if (!field.m_version) {
        auto version = std::make_unique<DwText>();
        version->FromString(DwString(field.FieldBodyStr()));
        field.m_version = std::move(version);
    }
    return *field.m_version;
}

DwMediaType& DwHeaders::ContentType() {
    DwField& field = FindOrAddField("Content-Type", "content-type");
    if (!field.m_mediaType) {
        auto type = std::make_unique<DwMediaType>(DwString(field.FieldBodyStr()));
        type->Parse();
        // Attached only after parsing, so that an exception leaves the field with its plain body.
        field.m_mediaType = std::move(type);
    }
    return *field.m_mediaType;
}

DwMediaType* DwHeaders::FindContentType() {
    // The check comes first because ContentType() would add a missing field.
    return FindField("content-type") != nullptr ? &ContentType() : nullptr;
}

DwField* DwHeaders::FindField(const char* lowerName) {
    // With duplicate names the first field wins.
    for (DwField& field : m_fields) {
        std::string_view name = field.FieldNameStr();
        if (EqualsNoCase(name.data(), name.size(), lowerName)) {
            return &field;
        }
    }
    return nullptr;
}

const DwField* DwHeaders::FindField(const char* lowerName) const {
    return const_cast<DwHeaders*>(this)->FindField(lowerName);
}

// The reference holds only until m_fields next grows.
DwField& DwHeaders::FindOrAddField(const char* name, const char* lowerName) {
    if (DwField* field = FindField(lowerName)) {
        return *field;
    }
    m_fields.emplace_back();
    m_fields.back().SetFieldNameStr(name);
    return m_fields.back();
}

// Returns where the body starts, or `end` when no body follows. Earlier fields are discarded.
const char* DwHeaders::Parse(const char* begin, const char* end, FieldStore& store) {
    m_fields.clear();
    const char* p = begin;
    if (end - p >= 5 && std::memcmp(p, "From ", 5) == 0) {
        p = LineAt(p, end).next;
    }
    while (p < end) {
        // An empty line ends the header.
        if (*p == '\n') {
            return p + 1;
        }
        // A CR ends the header only before an LF or as the last byte, where the body is empty.
        if (*p == '\r' && (end - p == 1 || p[1] == '\n')) {
            return end - p == 1 ? end : p + 2;
        }
        if (IsWhiteSpace(*p)) {
            // A continuation with no field before it belongs to nothing.
            p = LineAt(p, end).next;
            continue;
        }
        const char* colon = p;
        while (colon < end && IsFieldNameByte(*colon)) {
            ++colon;
        }
        // A line without a colon after its name is no field: the header ends and the body starts
        // with this very line.
        if (colon == end || *colon != ':') {
            return p;
        }
        Line line = LineAt(colon + 1, end);
        // LineAt started after the colon, so the start goes back to include the name.
        line.begin = p;
        const char* value = colon + 1;
        while (value < line.end && IsWhiteSpace(*value)) {
            ++value;
        }

        // The continuation lines, unfolded: their line breaks go, their white space stays.
        size_t bodyLength = static_cast<size_t>(line.end - value);
        const char* continuations = line.next;
        p = line.next;
        // This pass only measures, and the copy below walks the same lines again up to `p`.
        // "Subject: a" continued by " b" gives 1 + 2 = 3 bytes, the body "a b".
        while (p < end && IsWhiteSpace(*p)) {
            Line continuation = LineAt(p, end);
            bodyLength += static_cast<size_t>(continuation.end - continuation.begin);
            p = continuation.next;
        }
        // A field without a name is dropped with its continuation lines.
        if (colon == line.begin) {
            continue;
        }

        const size_t nameLength = static_cast<size_t>(colon - line.begin);
        m_fields.emplace_back();
        DwField& field = m_fields.back();
        // The NULs take no more than the colon and line end of the source did; for "Subject" and
        // "a b" it is 7 + 3 + 2 = 12.
        const size_t length = nameLength + bodyLength + 2;
        std::unique_ptr<char[]> ownText;
        char* out;
        if (static_cast<size_t>(store.end - store.next) >= length) {
            out = store.next;
            store.next += length;
        } else {
            // A field that exceeds the rest of the store gets its own block, and the store stays
            // as it is for shorter fields.
            ownText.reset(new char[length]);
            out = ownText.get();
        }
        char* name = out;
        std::memcpy(out, line.begin, nameLength);
        out += nameLength;
        *out++ = '\0';
        char* body = out;
        std::memcpy(out, value, static_cast<size_t>(line.end - value));
        out += line.end - value;
        for (const char* q = continuations; q < p;) {
            Line continuation = LineAt(q, end);
            std::memcpy(out, continuation.begin,
                        static_cast<size_t>(continuation.end - continuation.begin));
            out += continuation.end - continuation.begin;
            q = continuation.next;
        }
        *out = '\0';
        field.Refer(name, nameLength, body, bodyLength);
        // This must follow Refer, which releases the text the field owned; set earlier, the block
        // just filled would be freed.
        field.m_text = std::move(ownText);
    }
    return end;
}

std::vector<TextRange> DwHeaders::SplitBody(const char* begin, const char* end) {
    const DwMediaType* type = FindContentType();
    const DwString boundary =
        type != nullptr && type->IsMultipart() ? type->Boundary() : DwString();
    // No multipart type and no boundary both give an empty list, as there is nothing to split at.
    if (boundary.empty()) {
        return std::vector<TextRange>();
    }
    return SplitMultipart(begin, end, boundary);
}

size_t DwHeaders::AssembledLength() const {
    // The 2 is the empty line that closes the header, present even without fields. Each field adds
    // 4 for ": " and CRLF, so "To" with "a@b" alone makes 2 + 2 + 3 + 4 = 11.
    size_t length = 2;
    for (const DwField& field : m_fields) {
        length += field.FieldNameStr().size() + field.FieldBodyStr().size() + 4;
    }
    return length;
}

// `out` needs room for AssembledLength() bytes. No NUL is written, and the result points just past
// the last byte, where the body can follow.
char* DwHeaders::AssembleInto(char* out) const {
    for (const DwField& field : m_fields) {
        const std::string_view name = field.FieldNameStr();
        const std::string_view body = field.FieldBodyStr();
        std::memcpy(out, name.data(), name.size());
        out += name.size();
        *out++ = ':';
        *out++ = ' ';
        std::memcpy(out, body.data(), body.size());
        out += body.size();
        *out++ = '\r';
        *out++ = '\n';
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

void DwHeaders::OwnFields() {
    for (DwField& field : m_fields) {
        field.Own();
    }
}

}  // namespace zuattach::mime
