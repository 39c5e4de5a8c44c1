// POSIX side of the tool's seam.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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

void RemoveProvisionals();

// Only async-signal-safe calls: unlink, unlinkat, sigaction, raise. The signal stays blocked until
// the handler returns; then, with the default action back in place, it ends the process with the
// status a shell reports as 128 + its number.
extern "C" void RemoveTemporariesAndEnd(int signal) {
    for (int i = 0; i < kSlots; ++i) {
        if (g_inUse[i]) {
            unlink(g_temporaries[i]);
        }
    }
    RemoveProvisionals();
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

// The provisional files of --extract, which any thread makes and a signal removes: slots in a
// list that only grows, never freed, each claimed and given back with atomic stores, so that
// the handler reads them without a lock. A name is never used twice, so a slot read as it is
// given back names a file that is gone.
constexpr int kFree = 0;
constexpr int kClaimed = 1;
constexpr int kLive = 2;
constexpr std::size_t kProvisionalName = 48;

struct Provisional {
    std::atomic<int> state{kClaimed};
    int folder = -1;
    char name[kProvisionalName] = {};
    Provisional* next = nullptr;
};

// Read once, before threads start (ReadUmask).
mode_t g_umask = 0;
uid_t g_user = 0;
pid_t g_process = 0;

std::atomic<Provisional*> g_provisionals{nullptr};
std::atomic<unsigned long long> g_provisionalNumber{1};

Provisional* Claim() {
    for (Provisional* slot = g_provisionals.load(std::memory_order_acquire); slot != nullptr;
         slot = slot->next) {
        int expected = kFree;
        if (slot->state.compare_exchange_strong(expected, kClaimed)) {
            return slot;
        }
    }
    auto* slot = new Provisional;
    Provisional* head = g_provisionals.load(std::memory_order_relaxed);
    do {
        slot->next = head;
    } while (!g_provisionals.compare_exchange_weak(head, slot, std::memory_order_release,
                                                   std::memory_order_relaxed));
    return slot;
}

void Forget(const FolderRef& folder, const std::string& name) {
    for (Provisional* slot = g_provisionals.load(std::memory_order_acquire); slot != nullptr;
         slot = slot->next) {
        if (slot->state.load(std::memory_order_acquire) == kLive &&
            slot->folder == folder.descriptor && name == slot->name) {
            slot->state.store(kFree, std::memory_order_release);
            return;
        }
    }
}

void RemoveProvisionals() {
    for (Provisional* slot = g_provisionals.load(std::memory_order_acquire); slot != nullptr;
         slot = slot->next) {
        if (slot->state.load(std::memory_order_acquire) == kLive) {
            unlinkat(slot->folder, slot->name, 0);
        }
    }
}

// A name of the process's own for a provisional file, watched in `slot`.
std::string ProvisionalName(const FolderRef& folder, Provisional*& slot) {
    const std::string name = ".zu" + std::to_string(g_process) + "-" +
                             std::to_string(g_provisionalNumber.fetch_add(1)) + ".part";
    slot = Claim();
    slot->folder = folder.descriptor;
    std::memcpy(slot->name, name.c_str(), name.size() + 1);
    slot->state.store(kLive, std::memory_order_release);
    return name;
}

SeamHook g_hook = nullptr;
void* g_hookContext = nullptr;

int Hook(SeamStep step) {
    return g_hook != nullptr ? g_hook(step, g_hookContext) : 0;
}

// A search-only descriptor where the system has one: the folder need not be readable.
#if defined(O_PATH)
constexpr int kSearchFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#elif defined(O_SEARCH)
constexpr int kSearchFlags = O_SEARCH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kSearchFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

PlaceOutcome Outcome(int code, std::string& reason) {
    if (code == EEXIST || code == ENOTEMPTY || code == EISDIR) {
        return PlaceOutcome::kExists;
    }
    reason = ErrorText(code);
    return PlaceOutcome::kFailed;
}

// Makes the folder `name` in `parent` and opens it by name without following a link; it must
// be the folder made: owned by the process's user, on the parent's device, with the inode it
// had once made. Only then does it get its permissions, through the descriptor. A folder that
// is there already is opened for search (a link there is NotAFolder).
MakeOutcome MakeFolder(const FolderRef& parent, const std::string& name,
                       const Permissions& permissions, FolderRef& folder, std::string& reason) {
    if (const int code = Hook(SeamStep::kMakeFolder)) {
        reason = ErrorText(code);
        return MakeOutcome::kFailed;
    }
    if (mkdirat(parent.descriptor, name.c_str(), permissions.exact ? 0700 : 0777) != 0) {
        if (errno != EEXIST) {
            reason = ErrorText(errno);
            return MakeOutcome::kFailed;
        }
        const int descriptor = openat(parent.descriptor, name.c_str(), kSearchFlags | O_NOFOLLOW);
        if (descriptor < 0) {
            if (errno == ENOTDIR || errno == ELOOP) {
                return MakeOutcome::kNotAFolder;
            }
            reason = ErrorText(errno);
            return MakeOutcome::kFailed;
        }
        folder.descriptor = descriptor;
        return MakeOutcome::kOpened;
    }
    // As it stands in the parent once made: on the parent's device.
    struct stat made = {};
    const bool known = fstatat(parent.descriptor, name.c_str(), &made, AT_SYMLINK_NOFOLLOW) == 0;
    if (const int code = Hook(SeamStep::kFolderMade)) {
        reason = ErrorText(code);
        return MakeOutcome::kFailed;
    }
    const int descriptor =
        openat(parent.descriptor, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        reason = ErrorText(errno == ELOOP ? ENOTDIR : errno);
        return MakeOutcome::kFailed;
    }
    struct stat opened = {};
    if (!known || fstat(descriptor, &opened) != 0 || !S_ISDIR(opened.st_mode) ||
        opened.st_uid != g_user || opened.st_dev != made.st_dev || opened.st_ino != made.st_ino) {
        close(descriptor);
        reason = "it was replaced while it was made";
        return MakeOutcome::kFailed;
    }
    if (permissions.exact && fchmod(descriptor, static_cast<mode_t>(permissions.bits)) != 0) {
        reason = ErrorText(errno);
        close(descriptor);
        return MakeOutcome::kFailed;
    }
    folder.descriptor = descriptor;
    return MakeOutcome::kMade;
}

}  // namespace

void UseBinaryStandardStreams() {}

void ReadUmask() {
    g_umask = umask(077);
    umask(g_umask);
    g_user = geteuid();
    g_process = getpid();
}

unsigned ResolvePermissions(const Permissions& permissions) {
    return permissions.exact ? permissions.bits
                             : permissions.bits & ~static_cast<unsigned>(g_umask);
}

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
    info.size = info.regular ? static_cast<std::uint64_t>(status.st_size) : 0;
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

bool DescribeStandardOutput(OpenFileInfo& info) {
    // A descriptor open for reading only is none: a closed one that the tool took.
    const int mode = fcntl(STDOUT_FILENO, F_GETFL);
    std::string ignored;
    return mode != -1 && (mode & O_ACCMODE) != O_RDONLY &&
           DescribeOpenFile(STDOUT_FILENO, info, ignored);
}

bool MayReplace(const std::string& path, const OpenFileInfo& info, std::string& reason) {
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    struct stat status = {};
    if (stat(folder.c_str(), &status) != 0) {
        reason = ErrorText(errno);
        return false;
    }
    const uid_t user = geteuid();
    if ((status.st_mode & S_ISVTX) == 0 || user == 0 ||
        static_cast<long long>(user) == info.owner || user == status.st_uid) {
        return true;
    }
    reason = ErrorText(EPERM) + " (another user's file in a folder with the sticky bit)";
    return false;
}

void OccupyClosedStandardStreams() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            // open gives the lowest free number, which is this one.
            const int opened = open("/dev/null", O_RDONLY);
            if (opened >= 0 && opened != descriptor) {
                close(opened);
            }
        }
    }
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
        if (const int code = Hook(SeamStep::kWrite)) {
            reason = ErrorText(code);
            return false;
        }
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

bool StandardInputIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

namespace {

// The file open as `descriptor` as a stream.
ReadOutcome StreamOf(int descriptor, std::FILE*& stream, std::string& reason) {
    stream = fdopen(descriptor, "rb");
    if (stream == nullptr) {
        reason = ErrorText(errno);
        close(descriptor);
        return ReadOutcome::kFailed;
    }
    return ReadOutcome::kOpened;
}

// The file just opened without waiting, `descriptor`, as a stream when it is a regular file;
// closed otherwise.
ReadOutcome RegularStream(int descriptor, std::FILE*& stream, std::string& reason) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        reason = ErrorText(errno);
        close(descriptor);
        return ReadOutcome::kFailed;
    }
    if (!S_ISREG(status.st_mode)) {
        close(descriptor);
        return ReadOutcome::kNotRegular;
    }
    // O_NONBLOCK stays: reads of a regular file do not heed it, and dropping it took two more
    // calls per file.
    return StreamOf(descriptor, stream, reason);
}

}  // namespace

ReadOutcome OpenForReading(const std::filesystem::path& path, ReadOpening opening,
                           std::FILE*& stream, std::string& reason) {
    if (opening == ReadOpening::kRegular) {
        const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (descriptor < 0) {
            reason = ErrorText(errno);
            return ReadOutcome::kFailed;
        }
        return RegularStream(descriptor, stream, reason);
    }
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        reason = ErrorText(errno);
        return ReadOutcome::kFailed;
    }
    return StreamOf(descriptor, stream, reason);
}

bool DescribeOpenStream(std::FILE* stream, OpenFileInfo& info, std::string& reason) {
    return DescribeOpenFile(fileno(stream), info, reason);
}

namespace {

// The mappings that a SIGBUS may hit, one slot each, read by the handler while other threads
// change them: each field is a lock-free atomic, and a slot's range is set before its start.
// -j is at most 1024, each worker maps one file at a time, and so does the calling thread.
constexpr int kMappingSlots = 1040;
struct MappingSlot {
    std::atomic<bool> taken{false};
    std::atomic<char*> begin{nullptr};
    std::atomic<std::size_t> size{0};
    std::atomic<bool> cut{false};
};
MappingSlot g_mappings[kMappingSlots];
std::size_t g_pageSize = 4096;
struct sigaction g_otherBusAction;

// Only async-signal-safe calls, and mmap, a plain system call. A fault in a mapping of the tool
// gets anonymous zero pages from the faulting page to the mapping's end, and returning runs
// the read again, which now reads zeros. Any other SIGBUS goes where it went before: to the
// handler that was there, or to the default action, which ends the process.
extern "C" void ZeroCutPages(int signal, siginfo_t* info, void* context) {
    char* const at = static_cast<char*>(info->si_addr);
    for (MappingSlot& slot : g_mappings) {
        char* const begin = slot.begin.load(std::memory_order_acquire);
        const std::size_t size = slot.size.load(std::memory_order_relaxed);
        if (begin == nullptr || at < begin || at >= begin + size) {
            continue;
        }
        char* const page = begin + static_cast<std::size_t>(at - begin) / g_pageSize * g_pageSize;
        if (mmap(page, static_cast<std::size_t>(begin + size - page), PROT_READ,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            slot.cut.store(true, std::memory_order_relaxed);
            return;
        }
        break;
    }
    if ((g_otherBusAction.sa_flags & SA_SIGINFO) != 0 && g_otherBusAction.sa_sigaction != nullptr) {
        g_otherBusAction.sa_sigaction(signal, info, context);
        return;
    }
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
}

// Once, on the first mapping.
bool InstallBusHandler() {
    static const bool installed = [] {
        const long page = sysconf(_SC_PAGESIZE);
        if (page > 0) {
            g_pageSize = static_cast<std::size_t>(page);
        }
        struct sigaction action = {};
        action.sa_sigaction = ZeroCutPages;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGBUS, &action, &g_otherBusAction) == 0;
    }();
    return installed;
}

int TakeMappingSlot(void* data, std::size_t size) {
    for (int i = 0; i < kMappingSlots; ++i) {
        bool free = false;
        if (g_mappings[i].taken.compare_exchange_strong(free, true)) {
            g_mappings[i].cut.store(false);
            g_mappings[i].size.store(size);
            g_mappings[i].begin.store(static_cast<char*>(data), std::memory_order_release);
            return i;
        }
    }
    return -1;
}

}  // namespace

bool FileMapping::Map(std::FILE* stream, std::size_t size) {
    Unmap();
    // Without the handler, or a slot for it to find the mapping in, a file cut short would end
    // the tool: such a file is read instead.
    if (!InstallBusHandler()) {
        return false;
    }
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
    m_slot = TakeMappingSlot(data, size);
    if (m_slot < 0) {
        munmap(data, size);
        return false;
    }
    m_data = data;
    m_size = size;
    return true;
}

void FileMapping::Unmap() {
    if (m_data != nullptr) {
        MappingSlot& slot = g_mappings[m_slot];
        slot.begin.store(nullptr, std::memory_order_release);
        munmap(m_data, m_size);
        slot.taken.store(false);
        m_data = nullptr;
        m_size = 0;
        m_slot = -1;
    }
}

bool FileMapping::Cut() const {
    return m_slot >= 0 && g_mappings[m_slot].cut.load();
}

namespace {

// The folder just opened (or not), `descriptor`, with its identity.
FolderOutcome OpenedFolder(int descriptor, FolderHandle& folder, FileIdentity& identity,
                           std::string& reason) {
    if (descriptor < 0) {
        // O_NOFOLLOW refuses a link with ELOOP, O_DIRECTORY anything else but a folder with
        // ENOTDIR.
        if (errno == ELOOP || errno == ENOTDIR) {
            return FolderOutcome::kNotFolder;
        }
        reason = ErrorText(errno);
        return FolderOutcome::kFailed;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        reason = ErrorText(errno);
        close(descriptor);
        return FolderOutcome::kFailed;
    }
    folder.value = descriptor;
    identity = IdentityOf(status);
    return FolderOutcome::kOpened;
}

// A folder's flags: O_NONBLOCK, so that a FIFO put in its place cannot hang the open.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;

}  // namespace

FolderOutcome OpenNamedFolder(const std::filesystem::path& path, FolderHandle& folder,
                              FileIdentity& identity, std::string& reason) {
    return OpenedFolder(open(path.c_str(), kFolderFlags), folder, identity, reason);
}

FolderOutcome OpenFolderIn(const FolderHandle& parent, const std::string& name,
                           FolderHandle& folder, FileIdentity& identity, std::string& reason) {
    const int descriptor =
        openat(static_cast<int>(parent.value), name.c_str(), kFolderFlags | O_NOFOLLOW);
    return OpenedFolder(descriptor, folder, identity, reason);
}

void CloseFolderHandle(FolderHandle& folder) {
    if (folder.value >= 0) {
        close(static_cast<int>(folder.value));
        folder.value = -1;
    }
}

bool ListFolder(const FolderHandle& folder, bool sizes, std::vector<FolderEntry>& entries,
                std::string& reason) {
    entries.clear();
    // The listing takes a descriptor of its own, which closedir closes; the folder's stays.
    const int copy = fcntl(static_cast<int>(folder.value), F_DUPFD_CLOEXEC, 0);
    DIR* listing = copy >= 0 ? fdopendir(copy) : nullptr;
    if (listing == nullptr) {
        reason = ErrorText(errno);
        if (copy >= 0) {
            close(copy);
        }
        return false;
    }
    // The copy shares the folder's position: from its first entry.
    rewinddir(listing);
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
                            fstatat(copy, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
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

ReadOutcome OpenFileIn(const FolderHandle& folder, const std::string& name, std::FILE*& stream,
                       std::string& reason) {
    const int descriptor = openat(static_cast<int>(folder.value), name.c_str(),
                                  O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (descriptor < 0) {
        // O_NOFOLLOW refuses a link with ELOOP.
        if (errno == ELOOP) {
            return ReadOutcome::kNotRegular;
        }
        reason = ErrorText(errno);
        return ReadOutcome::kFailed;
    }
    return RegularStream(descriptor, stream, reason);
}

bool OpenFolder(const std::string& path, const Permissions& permissions, FolderRef& folder,
                bool& made, std::string& reason) {
    InstallHandlers();
    made = false;
    int descriptor = open(path.c_str(), kSearchFlags);
    if (descriptor >= 0) {
        folder.descriptor = descriptor;
        return true;
    }
    if (errno != ENOENT) {
        reason = ErrorText(errno);
        return false;
    }
    // Made in its parent, opened by path as the user named it; the folder itself is then made
    // and opened by name there.
    std::string parentPath = path;
    while (parentPath.size() > 1 && parentPath.back() == '/') {
        parentPath.pop_back();
    }
    const std::size_t slash = parentPath.rfind('/');
    const std::string name = slash == std::string::npos ? parentPath : parentPath.substr(slash + 1);
    parentPath = slash == std::string::npos ? std::string(".")
                 : slash == 0               ? std::string("/")
                                            : parentPath.substr(0, slash);
    FolderRef parent;
    parent.descriptor = open(parentPath.c_str(), kSearchFlags);
    if (parent.descriptor < 0) {
        reason = ErrorText(errno);
        return false;
    }
    const MakeOutcome outcome = MakeFolder(parent, name, permissions, folder, reason);
    CloseFolder(parent);
    if (outcome == MakeOutcome::kNotAFolder) {
        // Something came at the name since it was missing: a link there is not followed.
        reason = ErrorText(ENOTDIR);
        return false;
    }
    made = outcome == MakeOutcome::kMade;
    return outcome != MakeOutcome::kFailed;
}

MakeOutcome MakeOrOpenFolderIn(const FolderRef& parent, const std::string& name,
                               const Permissions& permissions, FolderRef& folder,
                               std::string& reason) {
    return MakeFolder(parent, name, permissions, folder, reason);
}

bool CreateProvisional(const FolderRef& folder, std::string& name, int& descriptor,
                       std::string& reason) {
    for (;;) {
        Provisional* slot = nullptr;
        name = ProvisionalName(folder, slot);
        descriptor = openat(folder.descriptor, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            return true;
        }
        const int code = errno;
        // Not ours: that name is not removed by a signal either.
        slot->state.store(kFree, std::memory_order_release);
        if (code != EEXIST) {
            reason = ErrorText(code);
            return false;
        }
    }
}

bool FinishProvisional(int descriptor, unsigned permissions, std::string& reason) {
    if (fchmod(descriptor, static_cast<mode_t>(permissions)) != 0) {
        reason = ErrorText(errno);
        close(descriptor);
        return false;
    }
    return CloseFile(descriptor, reason);
}

PlaceOutcome PlaceProvisional(const FolderRef& from, const std::string& provisional,
                              const FolderRef& to, const std::string& name, bool replace,
                              std::string& reason) {
    int code = Hook(SeamStep::kRename);
    if (code == 0) {
#if defined(RENAME_NOREPLACE)
        const unsigned flags = replace ? 0u : RENAME_NOREPLACE;
        code =
            renameat2(from.descriptor, provisional.c_str(), to.descriptor, name.c_str(), flags) == 0
                ? 0
                : errno;
#else
        code =
            replace
                ? (renameat(from.descriptor, provisional.c_str(), to.descriptor, name.c_str()) == 0
                       ? 0
                       : errno)
                : EINVAL;
#endif
    }
    if (code == 0) {
        Forget(from, provisional);
        return PlaceOutcome::kPlaced;
    }
    if (!replace && (code == EINVAL || code == ENOSYS)) {
        return PlaceByLink(from, provisional, to, name, reason);
    }
    return Outcome(code, reason);
}

PlaceOutcome PlaceByLink(const FolderRef& from, const std::string& provisional, const FolderRef& to,
                         const std::string& name, std::string& reason) {
    if (linkat(from.descriptor, provisional.c_str(), to.descriptor, name.c_str(), 0) != 0) {
        const int code = errno;
        if (code == EPERM || code == EOPNOTSUPP || code == EMLINK || code == ENOSYS) {
            return PlaceByExclusiveCreate(from, provisional, to, name, reason);
        }
        return Outcome(code, reason);
    }
    unlinkat(from.descriptor, provisional.c_str(), 0);
    Forget(from, provisional);
    return PlaceOutcome::kPlaced;
}

PlaceOutcome PlaceByExclusiveCreate(const FolderRef& from, const std::string& provisional,
                                    const FolderRef& to, const std::string& name,
                                    std::string& reason) {
    // The name is taken by a file of our own first, which the rename then replaces.
    const int placeholder = openat(to.descriptor, name.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (placeholder < 0) {
        return Outcome(errno, reason);
    }
    close(placeholder);
    if (renameat(from.descriptor, provisional.c_str(), to.descriptor, name.c_str()) != 0) {
        const int code = errno;
        unlinkat(to.descriptor, name.c_str(), 0);
        return Outcome(code, reason);
    }
    Forget(from, provisional);
    return PlaceOutcome::kPlaced;
}

void RemoveProvisional(const FolderRef& folder, const std::string& provisional) {
    unlinkat(folder.descriptor, provisional.c_str(), 0);
    Forget(folder, provisional);
}

void RemoveEmptyFolder(const FolderRef& parent, const std::string& name) {
    unlinkat(parent.descriptor, name.c_str(), AT_REMOVEDIR);
}

void CloseFolder(FolderRef& folder) {
    if (folder.descriptor >= 0) {
        close(folder.descriptor);
        folder.descriptor = -1;
    }
}

void SetSeamHookForTests(SeamHook hook, void* context) {
    g_hookContext = context;
    g_hook = hook;
}

}  // namespace zuattach::cli
