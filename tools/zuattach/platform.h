// The tool's own seam to the operating system: one implementation per platform
// (platform_posix.cpp, platform_win32.cpp); nothing else in the tool includes an OS header.
// Calls that can fail return false and put the system's text of the error ("Permission
// denied") in `reason`.
#ifndef ZUATTACH_TOOL_PLATFORM_H
#define ZUATTACH_TOOL_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <string>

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
    unsigned permissions = 0;
    long long owner = -1;
    long long group = -1;
};

enum class OpenOutcome { Opened, Missing, Failed };

// Opens an existing file for writing as a shell's `>` opens it, following links, but neither
// creating nor truncating it: the system refuses what the user may not write (a read-only file,
// also on Windows). Missing when nothing is at the path (or a link leads nowhere).
OpenOutcome OpenExistingForWriting(const std::string& path, int& descriptor, std::string& reason);

bool DescribeOpenFile(int descriptor, OpenFileInfo& info, std::string& reason);

// The identity of the file or folder at `path`, links followed.
bool IdentifyPath(const std::string& path, FileIdentity& identity, std::string& reason);

// The identity of the file behind standard output; false when there is none to tell.
bool IdentifyStandardOutput(FileIdentity& identity);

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

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_PLATFORM_H
