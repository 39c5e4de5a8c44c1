// POSIX side of the platform seam. The shared library's own file is in module_file_posix.cpp.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/platform.h"
#include "platform/profile_reader.h"

namespace zuattach::platform {
namespace {

// read(2), tried again when a signal interrupts it.
ssize_t ReadSome(int fd, void* to, std::size_t count) {
    ssize_t n;
    do {
        n = read(fd, to, count);
    } while (n < 0 && errno == EINTR);
    return n;
}

// Reads the whole file at `path` into `content`, and what fstat says of it into `status`;
// false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& content, struct stat& status) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (ok) {
        content.resize(static_cast<std::size_t>(status.st_size));
        std::size_t got = 0;
        while (got < content.size()) {
            ssize_t n = ReadSome(fd, &content[got], content.size() - got);
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0) {
                break;  // the file shrank meanwhile
            }
            got += static_cast<std::size_t>(n);
        }
        content.resize(got);
    }
    close(fd);
    return ok;
}

}  // namespace

bool GetProgramFilePath(std::string& path) {
    // The kernel's link to the running program (Linux).
    const std::unique_ptr<char, void (*)(void*)> resolved(realpath("/proc/self/exe", nullptr),
                                                          std::free);
    if (resolved == nullptr) {
        return false;
    }
    path.assign(resolved.get());
    return true;
}

bool PathBeside(const std::string& filePath, const char* fileName, std::string& path) {
    std::size_t separator = filePath.rfind('/');
    path = (separator == std::string::npos ? std::string() : filePath.substr(0, separator + 1)) +
           fileName;
    return true;
}

bool IsReadableFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), R_OK) == 0;
}

std::size_t ReadProfileString(const std::string& path, const char* section, const char* key,
                              char* buffer, std::size_t capacity) {
    std::string content;
    std::string value;
    struct stat status {};
    if (ReadWholeFile(path, content, status)) {
        value = FindProfileValue(content, section, key);
    }
    return CopyProfileValue(value, buffer, capacity);
}

std::size_t CachedProfile::ReadString(const std::string& path, const char* section, const char* key,
                                      char* buffer, std::size_t capacity, bool& fileRead) {
    struct stat status {};
    const bool same = !m_path.empty() && m_path == path && stat(path.c_str(), &status) == 0 &&
                      static_cast<std::uint64_t>(status.st_size) == m_size &&
                      status.st_mtim.tv_sec == m_modifiedSeconds &&
                      status.st_mtim.tv_nsec == m_modifiedNanoseconds;
    if (!same) {
        m_path.clear();
        std::string content;
        if (!ReadWholeFile(path, content, status)) {
            fileRead = false;
            return CopyProfileValue({}, buffer, capacity);  // as a missing file answers
        }
        m_index.Read(content);
        m_path = path;
        m_size = static_cast<std::uint64_t>(status.st_size);
        m_modifiedSeconds = status.st_mtim.tv_sec;
        m_modifiedNanoseconds = status.st_mtim.tv_nsec;
    }
    fileRead = true;
    return CopyProfileValue(m_index.Find(section, key), buffer, capacity);
}

void CreateGuid(unsigned char (&bytes)[16]) {
    unsigned char random[16];
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    std::size_t got = 0;
    while (got < sizeof random) {
        ssize_t n = ReadSome(fd, random + got, sizeof random - got);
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

}  // namespace zuattach::platform
