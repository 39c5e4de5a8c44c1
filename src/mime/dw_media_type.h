// A media type with its parameters (RFC 2045), the body of a "Content-Type" field.
#ifndef ZUATTACH_MIME_DW_MEDIA_TYPE_H
#define ZUATTACH_MIME_DW_MEDIA_TYPE_H

#include <vector>

#include "mime/dw_message_component.h"

namespace zuattach::mime {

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

    // Reads type, subtype and parameters from the text. Type, subtype and parameter names
    // match without regard to case; a text without exactly one '/' before its parameters has
    // no type.
    void Parse();

    void SetType(DwMediaTypeCode code);
    void SetSubtype(DwMediaSubtypeCode code);

    bool IsMultipart() const;
    // The first "boundary" parameter without white space at its end, or empty.
    DwString Boundary() const;
    // Replaces every boundary parameter by one with this value. When there was none, the
    // parameter is appended to the text as it stands.
    void SetBoundary(const DwString& boundary);

  private:
    struct Parameter {
        DwString name;
        DwString value;
    };

    void Rebuild();
    static void AppendParameter(DwString& out, const Parameter& parameter);

    DwString m_type;
    DwString m_subtype;
    std::vector<Parameter> m_parameters;
};

}  // namespace zuattach::mime

#endif  // ZUATTACH_MIME_DW_MEDIA_TYPE_H
