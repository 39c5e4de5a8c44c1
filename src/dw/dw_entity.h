// A MIME entity, a message and a body part: header fields and a body.
#ifndef ZUATTACH_DW_DW_ENTITY_H
#define ZUATTACH_DW_DW_ENTITY_H

#include <vector>

#include "dw/dw_body.h"
#include "dw/dw_headers.h"
#include "dw/dw_message_component.h"

namespace zuattach::mime {
class BoundaryMaker;
}  // namespace zuattach::mime

namespace zuattach::dw {

// Parsing reads CRLF and bare LF line ends. The header ends at the first empty line, or at a
// line that is neither a field nor the continuation of one; a first line beginning with
// "From " (an mbox separator) is skipped. Folded fields are unfolded: the line break goes,
// the white space stays.
//
// Assembling writes CRLF line ends, one "Name: body" line per field as stored (no folding of
// our own), the empty line, then the body. A multipart message writes each part after a
// delimiter line and ends with the close delimiter; a multipart type without a boundary gets
// one derived from the parts' text, made longer until no line of the parts begins with its
// delimiter. A boundary the type already has is used as it is. A message without body parts
// writes its body text, multipart or not, and gets no boundary.
class DwEntity : public DwMessageComponent {
  public:
    DwEntity(const DwEntity& src);
    DwEntity(DwEntity&& src) noexcept;
    DwEntity& operator=(const DwEntity& src);
    DwEntity& operator=(DwEntity&& src) noexcept;
    ~DwEntity();

    DwHeaders& Headers() { return m_headers; }
    DwBody& Body() { return m_body; }

    // Splits the text into header fields and, for a message whose type is multipart with a
    // boundary, into body parts. The body of a body part stays text, so nesting costs nothing.
    void Parse();
    // Makes the text from the fields and the body, all changes included.
    void Assemble();
    // The length of the text Assemble would make with only the first `kept` body parts, as
    // entry `kept`, for every `kept` from 0 to NumBodyParts(). A multipart type without a
    // boundary gets the one that all the parts lead to, as Assemble gives it, so the shorter
    // lengths are exact when the type has its boundary already, as after Parse.
    std::vector<size_t> AssembledLengths();

  protected:
    explicit DwEntity(bool splitsParts);
    DwEntity(DwString text, bool splitsParts);

  private:
    void ParseText(const char* begin, const char* end, TextArena& text);
    void AddPartLines(mime::BoundaryMaker& maker) const;
    DwString MakeBoundary() const;
    // The boundary Assemble writes, empty when the text has no parts to delimit. A multipart
    // type without one gets the one made from the parts.
    DwString AssemblyBoundary();
    // What `part` adds to a multipart text: its delimiter line, its text and its line end.
    static size_t DelimitedLength(const DwBodyPart& part, size_t boundaryLength);

    DwHeaders m_headers;
    DwBody m_body;
    // What the fields of the last parse refer to, this entity's and its parts'.
    TextArena m_fieldText;
    bool m_splitsParts;
};

class DwBodyPart : public DwEntity {
  public:
    DwBodyPart() : DwEntity(false) {}
    explicit DwBodyPart(DwString text) : DwEntity(std::move(text), false) {}
};

class DwMessage : public DwEntity {
  public:
    DwMessage() : DwEntity(true) {}
    explicit DwMessage(DwString text) : DwEntity(std::move(text), true) {}
};

}  // namespace zuattach::dw

#endif  // ZUATTACH_DW_DW_ENTITY_H
