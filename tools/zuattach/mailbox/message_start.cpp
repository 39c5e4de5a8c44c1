/*
 * Tests a file's first bytes for the opening of a mail: "From " exactly, case and space included,
 * or a header field.
 */
#include "mailbox/message_start.h"

#include "mime/field_line.h"

namespace zuattach::cli {

bool StartsWithFromLine(std::string_view head) {
    return head.substr(0, 5) == "From ";
}

bool StartsLikeMessage(std::string_view head) {
    mime::FieldLineStart start;
    return StartsWithFromLine(head) ||
           mime::BeginsHeaderField(head.data(), head.data() + head.size(), true, start);
}

}  // namespace zuattach::cli
