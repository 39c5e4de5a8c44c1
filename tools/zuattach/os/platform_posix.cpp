// POSIX side of the tool's seam.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "os/platform.h"

namespace zuattach::cli {
namespace {

// Temporary files that a signal removes. The handler reads the table while the main program
// may change it, so every change happens with the signals blocked (HeldSignals). A path is
// copied in, so that the handler never reads memory the program has freed.
constexpr int kSlots = 16;
constexpr std::size_t kPathCapacity = 4096;
char g_temporaries[kSlots][kPathCapacity];
volatile bool g_inUse[kSlots];
bool g_handlersInstalled = false;

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP};

std::string ErrorText(int code) {
    return std::strerror(code);
}

sigset_t CaughtSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kCaught) {
        sigaddset(&set, signal);
    }
    return set;
}

// The caught signals wait while the table changes.
class HeldSignals {
  public:
    HeldSignals() {
        const sigset_t set = CaughtSignals();
        sigprocmask(SIG_BLOCK, &set, &m_old);
    }
    ~HeldSignals() { sigprocmask(SIG_SETMASK, &m_old, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

  private:
    sigset_t m_old;
};

// Only async-signal-safe calls: unlink, sigaction, raise. The signal stays blocked until the
// handler returns; then, with the default action back in place, it ends the process with the
// status a shell reports as 128 + its number.
extern "C" void RemoveTemporariesAndEnd(int signal) {
    for (int i = 0; i < kSlots; ++i) {
        if (g_inUse[i]) {
            unlink(g_temporaries[i]);
        }
    }
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

// A signal that was ignored when the tool started (nohup, a shell's background job) stays
// ignored, as it would for any program.
void InstallHandlers() {
    if (g_handlersInstalled) {
        return;
    }
    g_handlersInstalled = true;
    struct sigaction action = {};
    action.sa_handler = RemoveTemporariesAndEnd;
    action.sa_mask = CaughtSignals();
    for (int signal : kCaught) {
        struct sigaction old = {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
            sigaction(signal, &action, nullptr);
        }
    }
}

// Called with the signals held.
bool Watch(const std::string& path, std::string& reason) {
    if (path.size() >= kPathCapacity) {
        reason = ErrorText(ENAMETOOLONG);
        return false;
    }
    for (int i = 0; i < kSlots; ++i) {
        if (!g_inUse[i]) {
            std::memcpy(g_temporaries[i], path.c_str(), path.size() + 1);
            g_inUse[i] = true;
            return true;
        }
    }
    reason = "too many temporary files";
    return false;
}

// Called with the signals held.
void Forget(const std::string& path) {
    for (int i = 0; i < kSlots; ++i) {
        if (g_inUse[i] && path == g_temporaries[i]) {
            g_inUse[i] = false;
            return;
        }
    }
}

FileIdentity IdentityOf(const struct stat& status) {
    FileIdentity identity;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.inode = static_cast<std::uint64_t>(status.st_ino);
    return identity;
}

// The owner and group of `like` where the process may give them: an unprivileged user can
// still give a group of their own; otherwise the file keeps the process's owner and group.
void TakeOwner(int descriptor, const OpenFileInfo& like) {
    if (fchown(descriptor, static_cast<uid_t>(like.owner), static_cast<gid_t>(like.group)) == 0 ||
        errno != EPERM) {
        return;
    }
    const int ignored = fchown(descriptor, static_cast<uid_t>(-1), static_cast<gid_t>(like.group));
    static_cast<void>(ignored);
}

}  // namespace

void UseBinaryStandardStreams() {}

OpenOutcome OpenExistingForWriting(const std::string& path, int& descriptor, std::string& reason) {
    descriptor = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor >= 0) {
        return OpenOutcome::kOpened;
    }
    const int code = errno;
    if (code == ENOENT) {
        return OpenOutcome::kMissing;
    }
    reason = ErrorText(code);
    return OpenOutcome::kFailed;
}

bool DescribeOpenFile(int descriptor, OpenFileInfo& info, std::string& reason) {
    struct stat status = {};
    if (fstat(descriptor, &status) != 0) {
        reason = ErrorText(errno);
        return false;
    }
    info.regular = S_ISREG(status.st_mode);
    info.identity = IdentityOf(status);
    // Permission bits only: the set-user-ID and set-group-ID bits do not pass to new content,
    // as a write by a user without the right to keep them clears them too.
    info.permissions = static_cast<unsigned>(status.st_mode) & 0777u;
    info.owner = static_cast<long long>(status.st_uid);
    info.group = static_cast<long long>(status.st_gid);
    return true;
}

bool IdentifyPath(const std::string& path, FileIdentity& identity, std::string& reason) {
    struct stat status = {};
    if (stat(path.c_str(), &status) != 0) {
        reason = ErrorText(errno);
        return false;
    }
    identity = IdentityOf(status);
    return true;
}

bool IdentifyStandardOutput(FileIdentity& identity) {
    struct stat status = {};
    if (fstat(STDOUT_FILENO, &status) != 0) {
        return false;
    }
    identity = IdentityOf(status);
    return true;
}

bool CreateTemporaryFile(const std::string& path, const OpenFileInfo* like, int& descriptor,
                         std::string& reason) {
    HeldSignals held;
    InstallHandlers();
    const mode_t mode = like != nullptr ? 0600 : 0666;
    descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor < 0) {
        reason = ErrorText(errno);
        return false;
    }
    if (!Watch(path, reason)) {
        close(descriptor);
        unlink(path.c_str());
        return false;
    }
    if (like != nullptr) {
        // The owner first: a change of owner may clear mode bits.
        TakeOwner(descriptor, *like);
        if (fchmod(descriptor, static_cast<mode_t>(like->permissions)) != 0) {
            reason = ErrorText(errno);
            close(descriptor);
            unlink(path.c_str());
            Forget(path);
            return false;
        }
    }
    return true;
}

bool ReplaceWithTemporary(const std::string& temporary, const std::string& target,
                          std::string& reason) {
    HeldSignals held;
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        reason = ErrorText(errno);
        return false;
    }
    Forget(temporary);
    return true;
}

void RemoveTemporary(const std::string& temporary) {
    HeldSignals held;
    unlink(temporary.c_str());
    Forget(temporary);
}

bool WriteAll(int descriptor, const char* data, std::size_t size, std::string& reason) {
    while (size > 0) {
        const ssize_t written = write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            reason = ErrorText(errno);
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool CloseFile(int descriptor, std::string& reason) {
    if (close(descriptor) != 0 && errno != EINTR) {
        reason = ErrorText(errno);
        return false;
    }
    return true;
}

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

std::FILE* OpenForReading(const std::filesystem::path& path) {
    return std::fopen(path.c_str(), "rb");
}

bool SizeOfOpenFile(std::FILE* stream, std::uint64_t& size) {
    struct stat status {};
    if (fstat(fileno(stream), &status) != 0) {
        return false;
    }
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool FileMapping::Map(std::FILE* stream, std::size_t size) {
    Unmap();
    // The pages are mapped at once where the system can (Linux): faulting them in one by one as
    // the scanner reads costs more.
#ifdef MAP_POPULATE
    constexpr int kPopulate = MAP_POPULATE;
#else
    constexpr int kPopulate = 0;
#endif
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | kPopulate, fileno(stream), 0);
    if (data == MAP_FAILED) {
        return false;
    }
    m_data = data;
    m_size = size;
    return true;
}

void FileMapping::Unmap() {
    if (m_data != nullptr) {
        munmap(m_data, m_size);
        m_data = nullptr;
        m_size = 0;
    }
}

bool ListFolder(const std::filesystem::path& folder, bool sizes, std::vector<FolderEntry>& entries,
                std::string& reason) {
    entries.clear();
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        reason = ErrorText(errno);
        return false;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(listing);
        if (entry == nullptr) {
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
            continue;
        }
        FolderEntry found;
        found.name = name;
        unsigned char type = entry->d_type;
        struct stat status {};
        const bool stated = (type == DT_UNKNOWN || (sizes && type == DT_REG)) &&
                            fstatat(dirfd(listing), name, &status, AT_SYMLINK_NOFOLLOW) == 0;
        if (type == DT_UNKNOWN && stated) {
            type = S_ISDIR(status.st_mode)   ? DT_DIR
                   : S_ISREG(status.st_mode) ? DT_REG
                   : S_ISLNK(status.st_mode) ? DT_LNK
                                             : DT_UNKNOWN;
        }
        found.type = type == DT_DIR   ? EntryType::kFolder
                     : type == DT_REG ? EntryType::kFile
                     : type == DT_LNK ? EntryType::kLink
                                      : EntryType::kOther;
        if (stated && found.type == EntryType::kFile) {
            found.size = static_cast<std::uint64_t>(status.st_size);
        }
        entries.push_back(std::move(found));
    }
    const int code = errno;
    closedir(listing);
    if (code != 0) {
        reason = ErrorText(code);
        return false;
    }
    return true;
}

bool OpenFolder(const std::string& path, unsigned mode, FolderRef& folder, std::string& reason) {
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    int descriptor = open(path.c_str(), flags);
    bool made = false;
    if (descriptor < 0 && errno == ENOENT) {
        if (mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
            reason = ErrorText(errno);
            return false;
        }
        made = true;
        descriptor = open(path.c_str(), flags);
    }
    if (descriptor < 0 || (made && fchmod(descriptor, static_cast<mode_t>(mode)) != 0)) {
        reason = ErrorText(errno);
        if (descriptor >= 0) {
            close(descriptor);
        }
        return false;
    }
    folder.descriptor = descriptor;
    return true;
}

MakeOutcome MakeFolderIn(const FolderRef& parent, const std::string& name, unsigned mode,
                         FolderRef& folder, std::string& reason) {
    if (mkdirat(parent.descriptor, name.c_str(), static_cast<mode_t>(mode)) != 0) {
        if (errno == EEXIST) {
            return MakeOutcome::kExists;
        }
        reason = ErrorText(errno);
        return MakeOutcome::kFailed;
    }
    // Between the two calls another program could put a link in its place: not followed.
    const int descriptor =
        openat(parent.descriptor, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0 || fchmod(descriptor, static_cast<mode_t>(mode)) != 0) {
        reason = ErrorText(errno);
        if (descriptor >= 0) {
            close(descriptor);
        }
        return MakeOutcome::kFailed;
    }
    folder.descriptor = descriptor;
    return MakeOutcome::kMade;
}

MakeOutcome CreateFileIn(const FolderRef& folder, const std::string& name, unsigned mode,
                         int& descriptor, std::string& reason) {
    descriptor =
        openat(folder.descriptor, name.c_str(),
               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    if (descriptor < 0) {
        if (errno == EEXIST) {
            return MakeOutcome::kExists;
        }
        reason = ErrorText(errno);
        return MakeOutcome::kFailed;
    }
    // The umask took bits from the mode; the user asked for these.
    if (fchmod(descriptor, static_cast<mode_t>(mode)) != 0) {
        reason = ErrorText(errno);
        close(descriptor);
        unlinkat(folder.descriptor, name.c_str(), 0);
        return MakeOutcome::kFailed;
    }
    return MakeOutcome::kMade;
}

void RemoveFromFolder(const FolderRef& folder, const std::string& name, bool isFolder) {
    unlinkat(folder.descriptor, name.c_str(), isFolder ? AT_REMOVEDIR : 0);
}

void CloseFolder(FolderRef& folder) {
    if (folder.descriptor >= 0) {
        close(folder.descriptor);
        folder.descriptor = -1;
    }
}

}  // namespace zuattach::cli
