// Win32 side of the tool's seam. Modes, owners and signals are POSIX matters: a temporary file
// gets the default security of its folder, and no signal removes it.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform.h"

namespace zuattach::cli {
namespace {

// For codes of the C runtime, which come from errno. Win32 calls report through GetLastError,
// whose numbers mean other things, so the two must not be mixed.
std::string ErrorText(int code) {
    return std::strerror(code);
}

// To be called straight after the Win32 call that failed, before another call replaces the error.
std::string LastErrorText() {
    return std::error_code(static_cast<int>(GetLastError()), std::system_category()).message();
}

bool IdentifyHandle(HANDLE handle, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION information = {};
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &information)) {
        return false;
    }
    identity.device = information.dwVolumeSerialNumber;
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1 and low 2
    // give 4294967298.
    identity.inode =
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    return true;
}

// The handle still belongs to the descriptor: closing the descriptor closes it, and callers must
// not do so themselves.
HANDLE HandleOf(int descriptor) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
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
    // Folders are let through because the read-only attribute does not bar writing in them; _open
    // then refuses the folder with its own error.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        reason = ErrorText(EACCES);
        return OpenOutcome::Failed;
    }
    descriptor = _open(path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    if (descriptor >= 0) {
        return OpenOutcome::Opened;
    }
    const int code = errno;
    if (code == ENOENT) {
        return OpenOutcome::Missing;
    }
    reason = ErrorText(code);
    return OpenOutcome::Failed;
}

bool DescribeOpenFile(int descriptor, OpenFileInfo& info, std::string& reason) {
    struct _stat64 status = {};
    if (_fstat64(descriptor, &status) != 0) {
        reason = ErrorText(errno);
        return false;
    }
    info.regular = (status.st_mode & _S_IFMT) == _S_IFREG;
    // A pipe or console may have no file identity, which is no failure here: `info.identity` then
    // keeps what it held. For a regular file it is an error.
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
        // Read before CloseHandle, which could replace the error.
        reason = LastErrorText();
    }
    CloseHandle(handle);
    return known;
}

bool IdentifyStandardOutput(FileIdentity& identity) {
    // With no standard output GetStdHandle may return null, which passes the check for an invalid
    // handle but makes the query fail, so the answer is still false.
    return IdentifyHandle(GetStdHandle(STD_OUTPUT_HANDLE), identity);
}

bool CreateTemporaryFile(const std::string& path, const OpenFileInfo*, int& descriptor,
                         std::string& reason) {
    // _O_EXCL makes the call fail if the name exists, so no other file is overwritten.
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
    // The descriptor has to be closed first, since _open does not share the file for renaming.
    // Copying is not allowed as a fallback, so both paths must be on one volume.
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
        // _write returns an int, so a piece may not exceed INT_MAX: 3000000000 bytes go as
        // 2147483647 and then 852516353, if each is written whole.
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

}  // namespace zuattach::cli
