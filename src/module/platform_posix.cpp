// POSIX side of the platform seam.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "module/platform.h"

namespace zuattach_platform {

bool GetModuleFilePath(std::string& path) {
    // Any symbol of the library tells dladdr which loaded file holds it.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GetModuleFilePath), &info) == 0 ||
        info.dli_fname == nullptr) {
        return false;
    }
    char* resolved = realpath(info.dli_fname, nullptr);
    if (resolved == nullptr) {
        return false;
    }
    path.assign(resolved);
    std::free(resolved);
    return true;
}

bool IsReadableFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), R_OK) == 0;
}

void CreateGuid(unsigned char (&bytes)[16]) {
    unsigned char random[16];
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    std::size_t got = 0;
    while (got < sizeof random) {
        ssize_t n = read(fd, random + got, sizeof random - got);
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    if (got != sizeof random) {
        return;
    }
    // RFC 4122 version 4: the version nibble is the high nibble of Data3, which lies in byte 7
    // of the little-endian layout; the variant bits are the top of Data4[0], byte 8.
    random[7] = static_cast<unsigned char>((random[7] & 0x0F) | 0x40);
    random[8] = static_cast<unsigned char>((random[8] & 0x3F) | 0x80);
    for (std::size_t i = 0; i < sizeof random; ++i) {
        bytes[i] = random[i];
    }
}

}  // namespace zuattach_platform
