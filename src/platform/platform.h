// The platform seam: the few services of the operating system that the library needs. One
// implementation per platform (platform_posix.cpp, platform_win32.cpp); nothing else in the
// library includes an OS header.
#ifndef ZUATTACH_PLATFORM_PLATFORM_H
#define ZUATTACH_PLATFORM_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/profile_reader.h"

namespace zuattach::platform {

// The full path of the shared library's own file; false when it cannot be found. Only the
// shared library has it (module_file_posix.cpp, module_file_win32.cpp with the entry point).
// Windows: GetModuleFileNameA with the handle that DllMain was given (a path that fills its
// 260-byte buffer counts as not found); POSIX: the file that dladdr reports for one of our
// functions, made absolute by realpath.
bool GetModuleFilePath(std::string& path);

// The full path of the running program's file; false when it cannot be found. Windows:
// GetModuleFileNameA of the program, with the same limit; POSIX: /proc/self/exe made absolute
// by realpath (Linux).
bool GetProgramFilePath(std::string& path);

// The path of the file `fileName` in the directory of the file `filePath`, drive included; false
// when it cannot be built within the 260-byte path buffers. Windows: _splitpath_s and
// _makepath_s; POSIX: the text up to the last '/'.
bool PathBeside(const std::string& filePath, const char* fileName, std::string& path);

// True when `path` names an existing file that this process may read.
bool IsReadableFile(const std::string& path);

// Reads the value of `key` in `section` of the settings file at `path` as
// GetPrivateProfileStringA(section, key, "", buffer, capacity, path) does: at most
// capacity - 1 bytes and a NUL go into `buffer` (capacity is at least 1); returns the number of
// bytes before the NUL, which is 0 when the file, the section or the key is missing or the value
// is empty. Windows calls that reader; POSIX reads the file and answers by the same rules
// through platform/profile_reader.h.
std::size_t ReadProfileString(const std::string& path, const char* section, const char* key,
                              char* buffer, std::size_t capacity);

// A settings file for repeated lookups, as ReadProfileString answers them. POSIX: the file is
// read and indexed once, and again only when its size or modification time (or the path asked
// for) changes. Windows: every lookup calls GetPrivateProfileStringA, which keeps its own
// cache. One thread at a time uses an object (its owner holds a lock around the calls).
class CachedProfile {
  public:
    // ReadProfileString(path, section, key, buffer, capacity), with the same answer.
    // `fileRead` tells whether the file could be read: false when it answers as a missing file
    // because it is missing or may not be read.
    std::size_t ReadString(const std::string& path, const char* section, const char* key,
                           char* buffer, std::size_t capacity, bool& fileRead);

  private:
    // What the file was when it was read last: unread while `m_path` is empty.
    std::string m_path;
    std::uint64_t m_size = 0;
    std::int64_t m_modifiedSeconds = 0;
    std::int64_t m_modifiedNanoseconds = 0;
    ProfileIndex m_index;
};

// Fills `bytes` with a new GUID in its memory layout (Data1 and Data2/Data3 little-endian, then
// Data4). A failure of the system's source leaves `bytes` as they were. Windows: CoCreateGuid;
// POSIX: an RFC 4122 version-4 GUID from /dev/urandom.
void CreateGuid(unsigned char (&bytes)[16]);

}  // namespace zuattach::platform

#endif  // ZUATTACH_PLATFORM_PLATFORM_H
