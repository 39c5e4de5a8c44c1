// An unstructured field body, such as the text of "MIME-Version".
#ifndef ZUATTACH_MIME_DW_TEXT_H
#define ZUATTACH_MIME_DW_TEXT_H

#include "mime/dw_message_component.h"

class DwText : public DwMessageComponent {};

#endif  // ZUATTACH_MIME_DW_TEXT_H
