/*
 * Turns the text of a message into fields and body parts and back again. Parse drops the earlier
 * result and lets ParseText fill the headers and parts, whose fields share one arena held by the
 * parsed entity. Assemble settles the boundary, measures the whole text, then writes it in one
 * pass into a string of that length. AssembledLengths uses the same measures, so the two must
 * change together with the bytes written.
 */
#include "dw/dw_entity.h"

#include <cstring>
#include <string_view>

#include "mime/multipart.h"

namespace zuattach::dw {

DwEntity::DwEntity(bool splitsParts) : m_splitsParts(splitsParts) {}

DwEntity::DwEntity(DwString text, bool splitsParts)
    : DwMessageComponent(std::move(text)), m_splitsParts(splitsParts) {}

// Copied fields and parts hold their own text, so a copy needs none of the source's.
DwEntity::DwEntity(const DwEntity& src)
    : DwMessageComponent(src),
      m_headers(src.m_headers),
      m_body(src.m_body),
      m_splitsParts(src.m_splitsParts) {}

DwEntity& DwEntity::operator=(const DwEntity& src) {
    if (this != &src) {
        // Both copies are made before any member changes, so a failure while copying fields or
        // parts leaves this entity as it was.
        DwHeaders headers(src.m_headers);
        DwBody body(src.m_body);
        m_string = src.m_string;
        m_headers = std::move(headers);
        m_body = std::move(body);
        // The arena is replaced only after the old fields that may refer to it are gone; the
        // copied ones hold their own text.
        m_fieldText = TextArena();
        m_splitsParts = src.m_splitsParts;
    }
    return *this;
}

DwEntity::DwEntity(DwEntity&& src) noexcept = default;
DwEntity& DwEntity::operator=(DwEntity&& src) noexcept = default;
DwEntity::~DwEntity() = default;

void DwEntity::Parse() {
    m_headers = DwHeaders();
    m_body = DwBody();
    m_fieldText = TextArena();
    // Each field takes no more than its text, plus one NUL for the last field of a text that
    // ends without a line end, so the fields of the entity and its parts share one block.
    m_fieldText.Reserve(m_string.size() + 2);
    ParseText(m_string.data(), m_string.data() + m_string.size(), m_fieldText);
}

// A body part is built with m_splitsParts false, so the recursion goes one level deep. The part's
// fields go into the arena passed in, while its own m_string and m_fieldText stay empty.
void DwEntity::ParseText(const char* begin, const char* end, TextArena& text) {
    const char* bodyBegin = m_headers.Parse(begin, end, text);
    if (m_splitsParts) {
        const std::vector<mime::TextRange> ranges = m_headers.SplitBody(bodyBegin, end);
        m_body.m_parts.reserve(ranges.size());
        for (const mime::TextRange& range : ranges) {
            m_body.m_parts.emplace_back();
            m_body.m_parts.back().ParseText(range.begin, range.end, text);
        }
        if (!ranges.empty()) {
            return;
        }
    }
    // Not multipart, or no delimiter found: the body stays text.
    m_body.m_text.assign(bodyBegin, end);
}

namespace {

// Returns the position after the copied bytes and writes no NUL; the caller must have room for all
// of text.
char* Put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

}  // namespace

DwString DwEntity::AssemblyBoundary() {
    DwMediaType* type = m_splitsParts ? m_headers.FindContentType() : nullptr;
    // Without parts there is nothing to delimit and the body stays text.
    if (type == nullptr || !type->IsMultipart() || m_body.m_parts.empty()) {
        return DwString();
    }
    DwString boundary = type->Boundary();
    if (boundary.empty()) {
        boundary = MakeBoundary();
        // Storing the boundary in the type puts it into the written header and lets later calls
        // find it instead of making another.
        type->SetBoundary(boundary);
    }
    return boundary;
}

// "--" boundary CRLF, the part's text, CRLF.
size_t DwEntity::DelimitedLength(const DwBodyPart& part, size_t boundaryLength) {
    // The 6 is "--" and two CRLFs: a boundary of 10, headers of 40 and a text of 100 give 156.
    return boundaryLength + 6 + part.m_headers.AssembledLength() + part.m_body.m_text.size();
}

void DwEntity::Assemble() {
    // This must come before the headers are measured, as it may add a boundary to the content type
    // and so lengthen them.
    const DwString boundary = AssemblyBoundary();
    const bool multipart = !boundary.empty();
    size_t length = m_headers.AssembledLength();
    if (multipart) {
        // The parts, then "--" boundary "--" CRLF.
        length += boundary.size() + 6;
        for (const DwBodyPart& part : m_body.m_parts) {
            length += DelimitedLength(part, boundary.size());
        }
    } else {
        length += m_body.m_text.size();
    }
    // The length must match what is written below byte for byte, since the writes go through a
    // bare pointer.
    DwString out(length, '\0');
    char* p = m_headers.AssembleInto(&out[0]);
    if (multipart) {
        for (const DwBodyPart& part : m_body.m_parts) {
            p = Put(p, "--");
            p = Put(p, boundary);
            p = Put(p, "\r\n");
            p = part.m_headers.AssembleInto(p);
            p = Put(p, part.m_body.m_text);
            p = Put(p, "\r\n");
        }
        p = Put(p, "--");
        p = Put(p, boundary);
        p = Put(p, "--\r\n");
    } else {
        p = Put(p, m_body.m_text);
    }
    // The old text can go now: parsed fields refer to the arena and body texts are copies, not
    // views of m_string.
    m_string = std::move(out);
}

std::vector<size_t> DwEntity::AssembledLengths() {
    const size_t boundaryLength = AssemblyBoundary().size();
    const size_t header = m_headers.AssembledLength();
    // Entry 0 keeps this value even for a multipart message, because without parts Assemble writes
    // no delimiters, only the body text.
    std::vector<size_t> lengths(m_body.m_parts.size() + 1, header + m_body.m_text.size());
    if (boundaryLength == 0) {
        return lengths;
    }
    // Starts with the header and the close delimiter, then adds one part per entry: header 50,
    // boundary 10 and delimited parts of 116 and 216 give 182 and 398.
    size_t length = header + boundaryLength + 6;
    for (size_t kept = 1; kept < lengths.size(); ++kept) {
        length += DelimitedLength(m_body.m_parts[kept - 1], boundaryLength);
        lengths[kept] = length;
    }
    return lengths;
}

void DwEntity::AddPartLines(mime::BoundaryMaker& maker) const {
    for (const DwBodyPart& part : m_body.m_parts) {
        for (size_t i = 0; i < part.m_headers.NumFields(); ++i) {
            // FieldBodyStr gives the current text of a body taken as a media type, so changes to
            // it count as well.
            const DwField& field = part.m_headers.FieldAt(i);
            maker.AddField(field.FieldNameStr(), field.FieldBodyStr());
        }
        maker.AddText(part.m_body.m_text);
        maker.EndPart();
    }
}

DwString DwEntity::MakeBoundary() const {
    mime::BoundaryMaker maker;
    AddPartLines(maker);
    return maker.Make();
}

}  // namespace zuattach::dw
