// An unstructured field body, such as the text of "MIME-Version".
#ifndef ZUATTACH_DW_DW_TEXT_H
#define ZUATTACH_DW_DW_TEXT_H

#include "dw/dw_message_component.h"

namespace zuattach::dw {

class DwText : public DwMessageComponent {};

}  // namespace zuattach::dw

#endif  // ZUATTACH_DW_DW_TEXT_H
