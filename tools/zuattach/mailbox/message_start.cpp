#include "mailbox/message_start.h"

namespace zuattach::cli {

bool StartsWithFromLine(std::string_view head) {
    return head.substr(0, 5) == "From ";
}

bool StartsLikeMessage(std::string_view head) {
    if (StartsWithFromLine(head)) {
        return true;
    }
    std::size_t at = 0;
    while (at < head.size() && head[at] > ' ' && head[at] < 0x7F && head[at] != ':') {
        ++at;
    }
    if (at == 0) {
        return false;
    }
    // RFC 5322's obsolete syntax lets blanks stand between the name and the colon.
    while (at < head.size() && (head[at] == ' ' || head[at] == '\t')) {
        ++at;
    }
    return at < head.size() && head[at] == ':';
}

}  // namespace zuattach::cli
