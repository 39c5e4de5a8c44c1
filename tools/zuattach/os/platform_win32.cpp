// Win32 side of the tool's seam. Modes, owners and signals are POSIX matters: what the tool
// creates gets the default security of its folder, and no signal removes a temporary file.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#include <winternl.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "os/platform.h"

namespace zuattach::cli {
namespace {

std::string ErrorText(int code) {
    return std::strerror(code);
}

std::string SystemErrorText(DWORD code) {
    return std::error_code(static_cast<int>(code), std::system_category()).message();
}

std::string LastErrorText() {
    return SystemErrorText(GetLastError());
}

bool IdentifyHandle(HANDLE handle, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION information = {};
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &information)) {
        return false;
    }
    identity.device = information.dwVolumeSerialNumber;
    identity.inode =
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    return true;
}

HANDLE HandleOf(int descriptor) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

std::wstring Wide(const std::string& text, UINT codePage) {
    if (text.empty()) {
        return std::wstring();
    }
    const int length =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) {
        return std::string();
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &text[0], length,
                        nullptr, nullptr);
    return text;
}

// The path of `name` in `folder`, for the wide calls.
std::wstring Inside(const FolderRef& folder, const std::string& name) {
    return Wide(folder.path + "\\" + name, CP_UTF8);
}

SeamHook g_hook = nullptr;
void* g_hookContext = nullptr;

int Hook(SeamStep step) {
    return g_hook != nullptr ? g_hook(step, g_hookContext) : 0;
}

bool IsFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

void UseBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

OpenOutcome OpenExistingForWriting(const std::string& path, int& descriptor, std::string& reason) {
    // Windows refuses to write a read-only file, to any user; said here too, so that no
    // rename replaces it where the system would let an administrator through.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        reason = ErrorText(EACCES);
        return OpenOutcome::kFailed;
    }
    descriptor = _open(path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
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
    struct _stat64 status = {};
    if (_fstat64(descriptor, &status) != 0) {
        reason = ErrorText(errno);
        return false;
    }
    info.regular = (status.st_mode & _S_IFMT) == _S_IFREG;
    info.size = info.regular ? static_cast<std::uint64_t>(status.st_size) : 0;
    if (!IdentifyHandle(HandleOf(descriptor), info.identity) && info.regular) {
        reason = LastErrorText();
        return false;
    }
    return true;
}

bool IdentifyPath(const std::string& path, FileIdentity& identity, std::string& reason) {
    // Backup semantics open folders too; no access is asked for, so nothing is locked.
    const HANDLE handle =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = LastErrorText();
        return false;
    }
    const bool known = IdentifyHandle(handle, identity);
    if (!known) {
        reason = LastErrorText();
    }
    CloseHandle(handle);
    return known;
}

bool DescribeStandardOutput(OpenFileInfo& info) {
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    info.regular = handle != INVALID_HANDLE_VALUE && handle != nullptr &&
                   GetFileType(handle) == FILE_TYPE_DISK;
    return IdentifyHandle(handle, info.identity);
}

bool MayReplace(const std::string&, const OpenFileInfo&, std::string&) {
    return true;
}

void OccupyClosedStandardStreams() {}

bool CreateTemporaryFile(const std::string& path, const OpenFileInfo*, int& descriptor,
                         std::string& reason) {
    descriptor = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                       _S_IREAD | _S_IWRITE);
    if (descriptor < 0) {
        reason = ErrorText(errno);
        return false;
    }
    return true;
}

bool ReplaceWithTemporary(const std::string& temporary, const std::string& target,
                          std::string& reason) {
    if (!MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        reason = LastErrorText();
        return false;
    }
    return true;
}

void RemoveTemporary(const std::string& temporary) {
    _unlink(temporary.c_str());
}

bool WriteAll(int descriptor, const char* data, std::size_t size, std::string& reason) {
    while (size > 0) {
        if (const int code = Hook(SeamStep::kWrite)) {
            reason = ErrorText(code);
            return false;
        }
        const unsigned chunk = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
        const int written = _write(descriptor, data, chunk);
        if (written < 0) {
            reason = ErrorText(errno);
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool CloseFile(int descriptor, std::string& reason) {
    if (_close(descriptor) != 0) {
        reason = ErrorText(errno);
        return false;
    }
    return true;
}

bool StandardErrorIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

bool StandardInputIsTerminal() {
    return _isatty(_fileno(stdin)) != 0;
}

namespace {

// The file open as `handle` as a stream.
ReadOutcome StreamOf(HANDLE handle, std::FILE*& stream, std::string& reason) {
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        reason = ErrorText(errno);
        CloseHandle(handle);
        return ReadOutcome::kFailed;
    }
    stream = _fdopen(descriptor, "rb");
    if (stream == nullptr) {
        reason = ErrorText(errno);
        _close(descriptor);
        return ReadOutcome::kFailed;
    }
    return ReadOutcome::kOpened;
}

// The file open as `handle` as a stream when it is a regular file: on a disk, and neither a
// reparse point (opened as itself), a folder nor a device; closed otherwise.
ReadOutcome RegularStream(HANDLE handle, std::FILE*& stream, std::string& reason) {
    BY_HANDLE_FILE_INFORMATION information = {};
    const DWORD notRegular =
        FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
    if (GetFileType(handle) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(handle, &information) ||
        (information.dwFileAttributes & notRegular) != 0) {
        CloseHandle(handle);
        return ReadOutcome::kNotRegular;
    }
    return StreamOf(handle, stream, reason);
}

// NtOpenFile's results that tell what is at a name rather than a failure.
constexpr NTSTATUS kNotADirectory = static_cast<NTSTATUS>(0xC0000103L);
constexpr NTSTATUS kFileIsADirectory = static_cast<NTSTATUS>(0xC00000BAL);

// Opens `name` in the folder open as `folder`, relative to it as openat opens: a reparse point
// at the name is opened as itself (FILE_OPEN_REPARSE_POINT), never followed.
NTSTATUS OpenIn(const FolderHandle& folder, const std::string& name, ACCESS_MASK access,
                ULONG options, HANDLE& handle) {
    std::wstring wide = Wide(name, CP_UTF8);
    UNICODE_STRING unicode;
    unicode.Buffer = &wide[0];
    unicode.Length = static_cast<USHORT>(wide.size() * sizeof(wchar_t));
    unicode.MaximumLength = unicode.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &unicode, OBJ_CASE_INSENSITIVE,
                               reinterpret_cast<HANDLE>(folder.value), nullptr);
    IO_STATUS_BLOCK status = {};
    return NtOpenFile(&handle, access | SYNCHRONIZE, &attributes, &status,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      options | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT);
}

std::string StatusText(NTSTATUS status) {
    return SystemErrorText(RtlNtStatusToDosError(status));
}

// The folder just opened as `handle`, with its identity; a reparse point or anything but a
// folder is NotFolder.
FolderOutcome OpenedFolder(HANDLE handle, FolderHandle& folder, FileIdentity& identity,
                           std::string& reason) {
    BY_HANDLE_FILE_INFORMATION information = {};
    if (!GetFileInformationByHandle(handle, &information)) {
        reason = LastErrorText();
        CloseHandle(handle);
        return FolderOutcome::kFailed;
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        CloseHandle(handle);
        return FolderOutcome::kNotFolder;
    }
    IdentifyHandle(handle, identity);
    folder.value = reinterpret_cast<std::intptr_t>(handle);
    return FolderOutcome::kOpened;
}

constexpr ACCESS_MASK kFolderAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES;

}  // namespace

ReadOutcome OpenForReading(const std::filesystem::path& path, ReadOpening opening,
                           std::FILE*& stream, std::string& reason) {
    // A folder, which backup semantics let open, is then no regular file.
    const DWORD flags = opening == ReadOpening::kRegular ? FILE_FLAG_BACKUP_SEMANTICS : 0;
    const HANDLE handle = CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = LastErrorText();
        return ReadOutcome::kFailed;
    }
    return opening == ReadOpening::kRegular ? RegularStream(handle, stream, reason)
                                            : StreamOf(handle, stream, reason);
}

bool DescribeOpenStream(std::FILE* stream, OpenFileInfo& info, std::string& reason) {
    return DescribeOpenFile(_fileno(stream), info, reason);
}

bool FileMapping::Map(std::FILE* stream, std::size_t size) {
    Unmap();
    const HANDLE file = HandleOf(_fileno(stream));
    const std::uint64_t wide = size;
    const HANDLE mapping =
        CreateFileMappingW(file, nullptr, PAGE_READONLY, static_cast<DWORD>(wide >> 32),
                           static_cast<DWORD>(wide & 0xFFFFFFFFu), nullptr);
    if (mapping == nullptr) {
        return false;
    }
    // The view keeps the mapping alive.
    void* data = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
    CloseHandle(mapping);
    if (data == nullptr) {
        return false;
    }
    m_data = data;
    m_size = size;
    return true;
}

void FileMapping::Unmap() {
    if (m_data != nullptr) {
        UnmapViewOfFile(m_data);
        m_data = nullptr;
        m_size = 0;
    }
}

bool FileMapping::Cut() const {
    return false;
}

FolderOutcome OpenNamedFolder(const std::filesystem::path& path, FolderHandle& folder,
                              FileIdentity& identity, std::string& reason) {
    // Backup semantics open folders; without FILE_FLAG_OPEN_REPARSE_POINT a link is followed.
    const HANDLE handle = CreateFileW(path.c_str(), kFolderAccess | SYNCHRONIZE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = LastErrorText();
        return FolderOutcome::kFailed;
    }
    return OpenedFolder(handle, folder, identity, reason);
}

FolderOutcome OpenFolderIn(const FolderHandle& parent, const std::string& name,
                           FolderHandle& folder, FileIdentity& identity, std::string& reason) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    const NTSTATUS status = OpenIn(parent, name, kFolderAccess,
                                   FILE_DIRECTORY_FILE | FILE_OPEN_FOR_BACKUP_INTENT, handle);
    if (status == kNotADirectory) {
        return FolderOutcome::kNotFolder;
    }
    if (!NT_SUCCESS(status)) {
        reason = StatusText(status);
        return FolderOutcome::kFailed;
    }
    return OpenedFolder(handle, folder, identity, reason);
}

void CloseFolderHandle(FolderHandle& folder) {
    if (folder.value != -1) {
        CloseHandle(reinterpret_cast<HANDLE>(folder.value));
        folder.value = -1;
    }
}

bool ListFolder(const FolderHandle& folder, bool sizes, std::vector<FolderEntry>& entries,
                std::string& reason) {
    entries.clear();
    const HANDLE handle = reinterpret_cast<HANDLE>(folder.value);
    // Entries come a bufferful at a time, from the first one on the first call.
    std::vector<std::uint64_t> buffer(8192);
    FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
    for (;;) {
        if (!GetFileInformationByHandleEx(handle, kind, buffer.data(),
                                          static_cast<DWORD>(buffer.size() * sizeof(buffer[0])))) {
            const DWORD code = GetLastError();
            if (code == ERROR_NO_MORE_FILES) {
                return true;
            }
            reason = SystemErrorText(code);
            return false;
        }
        kind = FileIdBothDirectoryInfo;
        const char* at = reinterpret_cast<const char*>(buffer.data());
        for (;;) {
            const auto* data = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
            const std::wstring name(data->FileName, data->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..") {
                FolderEntry found;
                found.name = Utf8(name);
                const DWORD attributes = data->FileAttributes;
                found.type = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? EntryType::kLink
                             : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? EntryType::kFolder
                             : (attributes & FILE_ATTRIBUTE_DEVICE) != 0      ? EntryType::kOther
                                                                              : EntryType::kFile;
                if (sizes && found.type == EntryType::kFile) {
                    found.size = static_cast<std::uint64_t>(data->EndOfFile.QuadPart);
                }
                entries.push_back(std::move(found));
            }
            if (data->NextEntryOffset == 0) {
                break;
            }
            at += data->NextEntryOffset;
        }
    }
}

ReadOutcome OpenFileIn(const FolderHandle& folder, const std::string& name, std::FILE*& stream,
                       std::string& reason) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    const NTSTATUS status =
        OpenIn(folder, name, FILE_GENERIC_READ, FILE_NON_DIRECTORY_FILE, handle);
    if (status == kFileIsADirectory) {
        return ReadOutcome::kNotRegular;
    }
    if (!NT_SUCCESS(status)) {
        reason = StatusText(status);
        return ReadOutcome::kFailed;
    }
    return RegularStream(handle, stream, reason);
}

void ReadUmask() {}

unsigned ResolvePermissions(const Permissions& permissions) {
    return permissions.bits;
}

bool OpenFolder(const std::string& path, const Permissions&, FolderRef& folder, bool& made,
                std::string& reason) {
    // Paths of the command line are in the ANSI code page, as the program's arguments are.
    const std::wstring given = Wide(path, CP_ACP);
    made = false;
    if (!IsFolder(GetFileAttributesW(given.c_str()))) {
        if (!CreateDirectoryW(given.c_str(), nullptr)) {
            if (GetLastError() != ERROR_ALREADY_EXISTS) {
                reason = LastErrorText();
                return false;
            }
        } else {
            made = true;
        }
    }
    const DWORD length = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    if (length == 0 || GetFullPathNameW(given.c_str(), length, &full[0], nullptr) == 0) {
        reason = LastErrorText();
        return false;
    }
    full.resize(wcslen(full.c_str()));
    if (!IsFolder(GetFileAttributesW(full.c_str()))) {
        reason = ErrorText(ENOTDIR);
        return false;
    }
    while (full.size() > 3 && full.back() == L'\\') {
        full.pop_back();
    }
    // "\\?\C:\..." and "\\?\UNC\server\share\...": no length limit, no name rewritten.
    if (full.compare(0, 2, L"\\\\") == 0) {
        full = L"\\\\?\\UNC\\" + full.substr(2);
    } else {
        full = L"\\\\?\\" + full;
    }
    folder.path = Utf8(full);
    return true;
}

MakeOutcome MakeOrOpenFolderIn(const FolderRef& parent, const std::string& name, const Permissions&,
                               FolderRef& folder, std::string& reason) {
    const std::wstring path = Inside(parent, name);
    folder.path = parent.path + "\\" + name;
    if (const int code = Hook(SeamStep::kMakeFolder)) {
        reason = ErrorText(code);
        return MakeOutcome::kFailed;
    }
    if (CreateDirectoryW(path.c_str(), nullptr)) {
        return MakeOutcome::kMade;
    }
    const DWORD code = GetLastError();
    if (code != ERROR_ALREADY_EXISTS) {
        reason = SystemErrorText(code);
        return MakeOutcome::kFailed;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (!IsFolder(attributes) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return MakeOutcome::kNotAFolder;
    }
    return MakeOutcome::kOpened;
}

bool CreateProvisional(const FolderRef& folder, std::string& name, int& descriptor,
                       std::string& reason) {
    static std::atomic<unsigned long long> number{1};
    for (;;) {
        name = ".zu" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(number.fetch_add(1)) + ".part";
        const std::wstring path = Inside(folder, name);
        const HANDLE handle =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) {
                continue;
            }
            reason = SystemErrorText(code);
            return false;
        }
        descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
        if (descriptor < 0) {
            reason = ErrorText(errno);
            CloseHandle(handle);
            DeleteFileW(path.c_str());
            return false;
        }
        return true;
    }
}

bool FinishProvisional(int descriptor, unsigned, std::string& reason) {
    return CloseFile(descriptor, reason);
}

PlaceOutcome PlaceProvisional(const FolderRef& from, const std::string& provisional,
                              const FolderRef& to, const std::string& name, bool replace,
                              std::string& reason) {
    const std::wstring source = Inside(from, provisional);
    const std::wstring target = Inside(to, name);
    DWORD code = static_cast<DWORD>(Hook(SeamStep::kRename));
    if (code == 0 &&
        MoveFileExW(source.c_str(), target.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0)) {
        return PlaceOutcome::kPlaced;
    }
    if (code == static_cast<DWORD>(EINVAL)) {
        return PlaceByLink(from, provisional, to, name, reason);
    }
    code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS ||
        (replace && code == ERROR_ACCESS_DENIED && IsFolder(GetFileAttributesW(target.c_str())))) {
        return PlaceOutcome::kExists;
    }
    reason = SystemErrorText(code);
    return PlaceOutcome::kFailed;
}

PlaceOutcome PlaceByLink(const FolderRef& from, const std::string& provisional, const FolderRef& to,
                         const std::string& name, std::string& reason) {
    const std::wstring source = Inside(from, provisional);
    const std::wstring target = Inside(to, name);
    if (!CreateHardLinkW(target.c_str(), source.c_str(), nullptr)) {
        const DWORD code = GetLastError();
        if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) {
            return PlaceOutcome::kExists;
        }
        if (code == ERROR_INVALID_FUNCTION || code == ERROR_NOT_SUPPORTED) {
            return PlaceByExclusiveCreate(from, provisional, to, name, reason);
        }
        reason = SystemErrorText(code);
        return PlaceOutcome::kFailed;
    }
    DeleteFileW(source.c_str());
    return PlaceOutcome::kPlaced;
}

PlaceOutcome PlaceByExclusiveCreate(const FolderRef& from, const std::string& provisional,
                                    const FolderRef& to, const std::string& name,
                                    std::string& reason) {
    const std::wstring source = Inside(from, provisional);
    const std::wstring target = Inside(to, name);
    const HANDLE placeholder =
        CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (placeholder == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) {
            return PlaceOutcome::kExists;
        }
        reason = SystemErrorText(code);
        return PlaceOutcome::kFailed;
    }
    CloseHandle(placeholder);
    if (!MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        reason = LastErrorText();
        DeleteFileW(target.c_str());
        return PlaceOutcome::kFailed;
    }
    return PlaceOutcome::kPlaced;
}

void RemoveProvisional(const FolderRef& folder, const std::string& provisional) {
    DeleteFileW(Inside(folder, provisional).c_str());
}

void RemoveEmptyFolder(const FolderRef& parent, const std::string& name) {
    RemoveDirectoryW(Inside(parent, name).c_str());
}

void CloseFolder(FolderRef& folder) {
    folder.path.clear();
}

void SetSeamHookForTests(SeamHook hook, void* context) {
    g_hookContext = context;
    g_hook = hook;
}

}  // namespace zuattach::cli
