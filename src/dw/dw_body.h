// The body of an entity: the text, or for a multipart message its body parts.
#ifndef ZUATTACH_DW_DW_BODY_H
#define ZUATTACH_DW_DW_BODY_H

#include <cstddef>
#include <vector>

#include "dw/dw_message_component.h"

namespace zuattach::dw {

class DwBodyPart;

class DwBody {
  public:
    DwBody();
    DwBody(const DwBody& src);
    DwBody(DwBody&& src) noexcept;
    DwBody& operator=(const DwBody& src);
    DwBody& operator=(DwBody&& src) noexcept;
    ~DwBody();

    size_t NumBodyParts() const;
    // Valid until parts are added or removed.
    DwBodyPart& BodyPartAt(size_t index);
    void AddBodyPart(DwBodyPart part);
    // Appends a new, empty part, as AddBodyPart does with a new part, and returns it.
    DwBodyPart& AddBodyPart();
    // Takes the part out and returns it, its fields holding their own text.
    DwBodyPart RemoveBodyPartAt(size_t index);
    // Releases the parts from `index` on, keeping the first `index`.
    void KeepBodyParts(size_t index);

  private:
    friend class DwEntity;

    // Kept by value, so that parsing a message allocates no object per part.
    std::vector<DwBodyPart> m_parts;
    // The text of a body that is not split into parts.
    DwString m_text;
};

}  // namespace zuattach::dw

#endif  // ZUATTACH_DW_DW_BODY_H
