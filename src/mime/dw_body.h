// The body of an entity: the text, or for a multipart message its body parts.
#ifndef ZUATTACH_MIME_DW_BODY_H
#define ZUATTACH_MIME_DW_BODY_H

#include <cstddef>
#include <memory>
#include <vector>

#include "mime/dw_message_component.h"

class DwBodyPart;

class DwBody {
  public:
    DwBody();
    DwBody(const DwBody& src);
    DwBody& operator=(const DwBody& src);
    ~DwBody();

    size_t NumBodyParts() const { return mParts.size(); }
    DwBodyPart& BodyPartAt(size_t index) const { return *mParts[index]; }
    // Appends `part`, a heap object that the body owns from now on.
    void AddBodyPart(DwBodyPart* part);
    // Takes the part out; the caller owns it.
    DwBodyPart* RemoveBodyPartAt(size_t index);

  private:
    friend class DwEntity;

    std::vector<std::unique_ptr<DwBodyPart>> mParts;
    // The text of a body that is not split into parts.
    DwString mText;
};

#endif  // ZUATTACH_MIME_DW_BODY_H
