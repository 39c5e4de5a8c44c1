// A media type with its parameters (RFC 2045), the body of a "Content-Type" field.
#ifndef ZUATTACH_DW_DW_MEDIA_TYPE_H
#define ZUATTACH_DW_DW_MEDIA_TYPE_H

#include <utility>
#include <vector>

#include "dw/dw_message_component.h"
#include "mime/field_parameters.h"

namespace zuattach::dw {

// The type codes the encoders set.
enum DwMediaTypeCode { kTypeMultipart = 3 };
// Subtype code 6 is written as "mixed".
enum DwMediaSubtypeCode { kSubtypeMixed = 6 };

// The text form is the text the type was made from for as long as nothing is set, so a type
// that was only parsed is written back byte for byte; setting type or subtype writes it anew as
// "type/subtype; name=value...", quoting values that need it.
//
// A multipart type needs no call to get its boundary: a message that is assembled with body
// parts and a multipart type without a boundary derives one from the parts, which are not
// known before.
class DwMediaType : public DwMessageComponent {
  public:
    DwMediaType() = default;
    explicit DwMediaType(const DwString& text) : DwMessageComponent(text) {}

    // Reads type, subtype and parameters from the text as real mail needs it, with the
    // parameter reader's lenient mode: folds unfolded, comments passed over, what cannot be
    // read skipped. Type, subtype and parameter names match without regard to case; a text
    // without exactly one '/' in the value before its parameters has no type.
    void Parse();
    // Whether the text, read as Parse reads it, can stand for a caller's type that a boundary
    // may be added to: false when a quoted string or comment is not closed (it would take in
    // the added boundary), and when the boundary parameter is empty or given more than once
    // (plainly twice, in two RFC 2231 sections of one number, or in both forms). Nothing else
    // counts as broken. Call after Parse.
    bool IsReadable() const;

    void SetType(DwMediaTypeCode code);
    void SetSubtype(DwMediaSubtypeCode code);

    bool IsMultipart() const;
    // The first "boundary" parameter, else the RFC 2231 one, without white space at its end;
    // empty when there is none.
    DwString Boundary() const;
    // Replaces every boundary parameter by one with this value. When there was none, the
    // parameter is appended to the text as it stands.
    void SetBoundary(const DwString& boundary);

  private:
    // Names and plain values.
    using Parameters = std::vector<std::pair<DwString, DwString>>;

    // The parameters read, but those named `lowerName` (when not null) without regard to case.
    Parameters ParametersBut(const char* lowerName) const;
    // Writes "type/subtype; name=value..." with these parameters, and reads it again.
    void Rebuild(const Parameters& parameters);

    DwString m_type;
    DwString m_subtype;
    mime::FieldParameters m_parameters;
};

}  // namespace zuattach::dw

#endif  // ZUATTACH_DW_DW_MEDIA_TYPE_H
