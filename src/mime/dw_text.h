// An unstructured field body, such as the text of "MIME-Version".
#ifndef ZUATTACH_MIME_DW_TEXT_H
#define ZUATTACH_MIME_DW_TEXT_H

#include "mime/dw_message_component.h"

namespace zuattach::mime {

class DwText : public DwMessageComponent {};

}  // namespace zuattach::mime

#endif  // ZUATTACH_MIME_DW_TEXT_H
