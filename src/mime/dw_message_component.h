// The text form shared by the pieces of a MIME entity.
#ifndef ZUATTACH_MIME_DW_MESSAGE_COMPONENT_H
#define ZUATTACH_MIME_DW_MESSAGE_COMPONENT_H

#include <string>
#include <utility>

// Byte strings of the MIME layer; no character set is assumed.
using DwString = std::string;

// A piece of MIME text: what it was made from, or what Assemble made of it.
class DwMessageComponent {
  public:
    const DwString& AsString() const { return mString; }
    void FromString(DwString text) { mString = std::move(text); }

  protected:
    DwMessageComponent() = default;
    explicit DwMessageComponent(DwString text) : mString(std::move(text)) {}

    DwString mString;
};

#endif  // ZUATTACH_MIME_DW_MESSAGE_COMPONENT_H
