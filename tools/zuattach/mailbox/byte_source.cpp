/*
 * Tells the end of a stream from a failed read, for which fread returns 0 alike.
 */
#include "mailbox/byte_source.h"

#include <cerrno>
#include <cstring>

namespace zuattach::cli {

bool StreamSource::Read(char* buffer, std::size_t capacity, std::size_t& got, std::string& reason) {
    // Cleared so that no older error is given as the reason.
    errno = 0;
    got = std::fread(buffer, 1, capacity, m_stream);
    if (got == 0 && std::ferror(m_stream)) {
        reason = errno != 0 ? std::strerror(errno) : "read error";
        return false;
    }
    return true;
}

}  // namespace zuattach::cli
