// The platform seam: the few services of the operating system that the library needs. One
// implementation per platform (platform_posix.cpp, platform_win32.cpp); nothing else in the
// library includes an OS header.
#ifndef ZUATTACH_MODULE_PLATFORM_H
#define ZUATTACH_MODULE_PLATFORM_H

#include <cstddef>
#include <string>

namespace zuattach_platform {

// The full path of the library's own file. False when it cannot be found.
bool GetModuleFilePath(std::string& path);

// True when `path` names an existing file that this process may read.
bool IsReadableFile(const std::string& path);

// Fills `bytes` with a new GUID in its memory layout (Data1 and Data2/Data3 little-endian, then
// Data4). A failure of the system's source leaves `bytes` as they were.
void CreateGuid(unsigned char (&bytes)[16]);

}  // namespace zuattach_platform

#endif  // ZUATTACH_MODULE_PLATFORM_H
