// The tool's own seam to the operating system: one implementation per platform
// (platform_posix.cpp, platform_win32.cpp); nothing else in the tool includes an OS header.
// Calls that can fail return false and put the system's text of the error ("Permission
// denied") in `reason`.
#ifndef ZUATTACH_TOOL_PLATFORM_H
#define ZUATTACH_TOOL_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace zuattach::cli {

// Standard input, output and error carry bytes unchanged. Windows: binary mode (_setmode);
// POSIX streams already do.
void UseBinaryStandardStreams();

// Which file a path or descriptor reaches: the device and inode (POSIX), the volume serial
// number and file index (Windows).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

inline bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode;
}

// What an open file is. POSIX fills the permission bits, owner and group; Windows leaves them.
struct OpenFileInfo {
    bool regular = false;
    FileIdentity identity;
    std::uint64_t size = 0;  // of a regular file
    unsigned permissions = 0;
    long long owner = -1;
    long long group = -1;
};

enum class OpenOutcome { kOpened, kMissing, kFailed };

// Opens an existing file for writing as a shell's `>` opens it, following links, but neither
// creating nor truncating it: the system refuses what the user may not write (a read-only file,
// also on Windows). Missing when nothing is at the path (or a link leads nowhere).
OpenOutcome OpenExistingForWriting(const std::string& path, int& descriptor, std::string& reason);

bool DescribeOpenFile(int descriptor, OpenFileInfo& info, std::string& reason);

// The identity of the file or folder at `path`, links followed.
bool IdentifyPath(const std::string& path, FileIdentity& identity, std::string& reason);

// What standard output is; false when there is none to tell (it is closed).
bool DescribeStandardOutput(OpenFileInfo& info);

// Whether a rename may replace the existing file at `path`, described by `info`: in a folder
// with the sticky bit (/tmp), only the file's owner, the folder's owner and root may (POSIX,
// the rule the rename itself applies). Windows has no such rule.
bool MayReplace(const std::string& path, const OpenFileInfo& info, std::string& reason);

// Standard input, output and error that are closed get a descriptor that reads nothing and
// cannot be written (POSIX: /dev/null opened for reading), so that no file the tool opens
// takes their number and receives what is meant for them; writing them still fails, as it
// would have. Windows: nothing.
void OccupyClosedStandardStreams();

// Creates the temporary file `path`, which must not exist yet (a link at its name is not
// followed), and opens it for writing. With `like`, it gets that file's permission bits and,
// where the process may, its owner and group (POSIX; an owner the process may not give is left
// as it is); without, the mode the umask gives a new file. Until it is renamed or removed, a
// SIGINT, SIGTERM or SIGHUP removes it before the signal ends the tool with its default action
// (POSIX; a signal ignored when the tool started stays ignored). `path` is copied.
bool CreateTemporaryFile(const std::string& path, const OpenFileInfo* like, int& descriptor,
                         std::string& reason);

// Renames the temporary file over `target`, replacing it, and stops watching it.
bool ReplaceWithTemporary(const std::string& temporary, const std::string& target,
                          std::string& reason);

// Removes the temporary file and stops watching it.
void RemoveTemporary(const std::string& temporary);

// Writes all of `size` bytes, going on after interruptions and partial writes.
bool WriteAll(int descriptor, const char* data, std::size_t size, std::string& reason);

// Closes the descriptor; false with the reason when the system reports a failure of the
// writes (ENOSPC, EIO on some file systems) only now.
bool CloseFile(int descriptor, std::string& reason);

// True when standard error, standard input is a terminal (a console on Windows).
bool StandardErrorIsTerminal();
bool StandardInputIsTerminal();

// How a file that the user named is opened for reading, in a scan.
enum class ReadOpening {
    // Links are followed and the open waits as a shell's `<` waits (a FIFO for its writer); any
    // kind of file.
    kNamed,
    // Opened again to read it whole: links are followed, the open never waits, and only a
    // regular file is taken.
    kRegular
};

enum class ReadOutcome { kOpened, kNotRegular, kFailed };

// Opens the file at `path` for reading bytes, by its wide name on Windows, so that names the
// ANSI code page cannot spell are read too. An open that never waits is made non-blocking
// (O_NONBLOCK, which reads of a regular file do not heed), so that a FIFO or device put in a file's
// place cannot hang the run. NotRegular: with kRegular, what is at the path is a folder, a FIFO, a
// device or a socket, as the open file tells (fstat): it is closed unread. `reason` tells why
// on Failed.
ReadOutcome OpenForReading(const std::filesystem::path& path, ReadOpening opening,
                           std::FILE*& stream, std::string& reason);

// What the file open as `stream` is (fstat).
bool DescribeOpenStream(std::FILE* stream, OpenFileInfo& info, std::string& reason);

// A read-only mapping of the start of an open file: its bytes where the system keeps them, not
// copied (mmap with MAP_PRIVATE; CreateFileMappingW and MapViewOfFile). Mapping a large file
// costs a small part of reading it into memory, which faults in and fills every page.
// A file that another program cuts short while it is mapped cannot be read past its new end:
// on POSIX the read raises SIGBUS, which would end the tool. A handler of the tool's own puts
// zero pages in the place of the ones cut away, and the reading goes on; Cut() then tells the
// caller that the bytes are not the file's. Windows refuses to cut short a file while a view of
// it is mapped, so there Cut() is always false.
class FileMapping {
  public:
    FileMapping() = default;
    ~FileMapping() { Unmap(); }
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    // Maps the first `size` bytes (at least 1) of the file open as `stream`, after unmapping
    // what was mapped; false when the system cannot.
    bool Map(std::FILE* stream, std::size_t size);
    void Unmap();
    const char* Data() const { return static_cast<const char*>(m_data); }
    std::size_t Size() const { return m_size; }
    // Pages of the mapping were cut away from the file while it was mapped and read as zeros.
    bool Cut() const;

  private:
    void* m_data = nullptr;
    std::size_t m_size = 0;
    int m_slot = -1;  // POSIX: where the SIGBUS handler finds the mapping
};

// What an entry of a folder is, a link not followed.
enum class EntryType { kFolder, kFile, kLink, kOther };

struct FolderEntry {
    std::string name;  // UTF-8 on Windows, the name's bytes on POSIX
    EntryType type = EntryType::kOther;
    std::uint64_t size = 0;  // of a file, when sizes are asked for
};

// A folder of a walk, open, whose entries are listed and opened by their names alone, never by
// a path joined to it: whatever is renamed or swapped above it meanwhile, they are the entries
// of this folder. POSIX: a descriptor (fdopendir, openat); Windows: a handle (listed with
// GetFileInformationByHandleEx, entries opened with NtOpenFile relative to it).
struct FolderHandle {
    std::intptr_t value = -1;
};

enum class FolderOutcome { kOpened, kNotFolder, kFailed };

// Opens the folder at `path`, a path the user named: links are followed. NotFolder when what
// is there is no folder.
FolderOutcome OpenNamedFolder(const std::filesystem::path& path, FolderHandle& folder,
                              FileIdentity& identity, std::string& reason);

// Opens the folder `name` (no separators) of `parent`. A link at the name is not followed
// (O_DIRECTORY | O_NOFOLLOW; on Windows a reparse point is opened as itself): NotFolder when
// a link or anything but a folder is there.
FolderOutcome OpenFolderIn(const FolderHandle& parent, const std::string& name,
                           FolderHandle& folder, FileIdentity& identity, std::string& reason);

void CloseFolderHandle(FolderHandle& folder);

// The entries of the open `folder` but "." and "..", in the order the system gives them, with
// the type the listing tells (readdir's d_type, the attributes of the listing on Windows: no
// call per entry where the system gives it) and, with `sizes`, the size of each file.
bool ListFolder(const FolderHandle& folder, bool sizes, std::vector<FolderEntry>& entries,
                std::string& reason);

// Opens the file `name` (no separators) of `folder` for reading, as a file that another user
// may have swapped for something else since the listing: a link at its name is not followed
// (O_NOFOLLOW; a reparse point on Windows), the open never waits (O_NONBLOCK, which reads of a
// regular file do not heed), and only a regular file is taken, as the open file tells. NotRegular:
// a link, a folder, a FIFO, a device or a socket, closed unread.
ReadOutcome OpenFileIn(const FolderHandle& folder, const std::string& name, std::FILE*& stream,
                       std::string& reason);

// A folder that files are made in by their names alone, never by a path joined to it. POSIX: a
// descriptor of the folder, for openat, mkdirat and renameat2, open for search only (O_PATH),
// so that a folder one may write and search but not read (a drop box, 0733) serves too;
// Windows: its full path in the "\\?\" form, which lifts the length limit of paths, in UTF-8.
struct FolderRef {
    int descriptor = -1;
    std::string path;
};

// The permission bits a file or folder gets: exactly `bits` (fchmod, whatever the umask), or,
// without `exact`, `bits` less the umask, as a new file of `cp` or a shell gets them.
struct Permissions {
    bool exact = false;
    unsigned bits = 0;
};

// Reads the process's umask, for files made later with Permissions that are not exact, and
// its user and id, which OpenFolder's checks and CreateProvisional's names use. The umask can
// only be read by setting it, so this is called before threads start, and before OpenFolder.
void ReadUmask();

// `bits` less the umask read by ReadUmask (0 before), or `bits` when exact (POSIX; Windows:
// the bits as they are, which it does not use).
unsigned ResolvePermissions(const Permissions& permissions);

// Opens the folder at `path` (a path of the command line: a link there is followed, the user
// named it), or makes it when nothing is there (not its parents): in its parent, opened by
// path, the folder is made and opened again by name without following a link, and it must be
// the one made, owned by the process's user on the parent's device with the inode it had once
// made; then it gets `permissions` through that descriptor. A folder that was there keeps its
// mode. `made` says whether this run made it.
bool OpenFolder(const std::string& path, const Permissions& permissions, FolderRef& folder,
                bool& made, std::string& reason);

enum class MakeOutcome { kMade, kOpened, kNotAFolder, kFailed };

// Makes the folder `name` (UTF-8, no separators) in `parent` as OpenFolder makes one, and
// opens it; Opened when a folder of that name is there (not a link: a link, or anything else,
// is NotAFolder, which is left as it is).
MakeOutcome MakeOrOpenFolderIn(const FolderRef& parent, const std::string& name,
                               const Permissions& permissions, FolderRef& folder,
                               std::string& reason);

// Creates a provisional file in `folder` under a name of the process's own (`name`, short and
// starting with "."), mode 0600, never through a link, and opens it for writing. Until
// PlaceProvisional or RemoveProvisional, a SIGINT, SIGTERM or SIGHUP removes it before the
// signal ends the tool, as for the temporary files of -o (POSIX). Any thread may call it.
bool CreateProvisional(const FolderRef& folder, std::string& name, int& descriptor,
                       std::string& reason);

// Gives the provisional file open as `descriptor` its permission bits and closes it: false
// with the reason when either fails (a full disk reported only at the close).
bool FinishProvisional(int descriptor, unsigned permissions, std::string& reason);

enum class PlaceOutcome { kPlaced, kExists, kFailed };

// Renames the provisional file `provisional` of `from` to `name` in `to`, never replacing what
// is there (Exists) unless `replace`, and stops watching it. Without `replace`: renameat2 with
// RENAME_NOREPLACE (MoveFileExW without MOVEFILE_REPLACE_EXISTING); where the file system does
// not have it (EINVAL: NFS, CIFS, some FUSE), a hard link to `name` and the provisional name
// removed (PlaceByLink), or where it has no links either, `name` created with O_EXCL and the
// file renamed over it (PlaceByExclusiveCreate). With `replace`, a file there is replaced, not
// a folder (Exists).
PlaceOutcome PlaceProvisional(const FolderRef& from, const std::string& provisional,
                              const FolderRef& to, const std::string& name, bool replace,
                              std::string& reason);

// The two ways PlaceProvisional takes without RENAME_NOREPLACE, each never replacing.
PlaceOutcome PlaceByLink(const FolderRef& from, const std::string& provisional, const FolderRef& to,
                         const std::string& name, std::string& reason);
PlaceOutcome PlaceByExclusiveCreate(const FolderRef& from, const std::string& provisional,
                                    const FolderRef& to, const std::string& name,
                                    std::string& reason);

// Removes the provisional file and stops watching it.
void RemoveProvisional(const FolderRef& folder, const std::string& provisional);

// Removes the empty folder `name` of `parent`; what cannot be removed stays.
void RemoveEmptyFolder(const FolderRef& parent, const std::string& name);

void CloseFolder(FolderRef& folder);

// For tests: the steps of the seam where a test may act, or make the step fail. The hook is
// called at each with `context`; an answer other than 0 is an errno the step fails with.
enum class SeamStep {
    kMakeFolder,  // before a folder is made
    kFolderMade,  // a folder was made, before it is opened again
    kWrite,       // before each write call of WriteAll
    kRename       // before the rename of PlaceProvisional (EINVAL: as a file system without it)
};
using SeamHook = int (*)(SeamStep step, void* context);
void SetSeamHookForTests(SeamHook hook, void* context);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_PLATFORM_H
