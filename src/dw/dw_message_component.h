// The text form shared by the pieces of a MIME entity. The Dw* class names of this layer are
// the names the encoders are written against, so they stay as they are.
#ifndef ZUATTACH_DW_DW_MESSAGE_COMPONENT_H
#define ZUATTACH_DW_DW_MESSAGE_COMPONENT_H

#include <string>
#include <utility>

namespace zuattach::dw {

// Byte strings of the MIME layer; no character set is assumed.
using DwString = std::string;

// A piece of MIME text: what it was made from, or what Assemble made of it.
class DwMessageComponent {
  public:
    const DwString& AsString() const { return m_string; }
    void FromString(DwString text) { m_string = std::move(text); }

  protected:
    DwMessageComponent() = default;
    explicit DwMessageComponent(DwString text) : m_string(std::move(text)) {}

    DwString m_string;
};

}  // namespace zuattach::dw

#endif  // ZUATTACH_DW_DW_MESSAGE_COMPONENT_H
