// The path of a module's file, as the Win32 side of the platform seam reads it: for the
// program (platform_win32.cpp) and for the DLL itself (module_file_win32.cpp).
#ifndef ZUATTACH_PLATFORM_MODULE_NAME_WIN32_H
#define ZUATTACH_PLATFORM_MODULE_NAME_WIN32_H

#include <windows.h>

#include <string>

namespace zuattach::platform {

// The runtime's own limit for paths, terminator included.
constexpr DWORD kPathCapacity = MAX_PATH;

// GetModuleFileNameA of `module`, null for the program. A path that fills the buffer was cut:
// no path is better than a wrong one.
inline bool ModuleFileName(HMODULE module, std::string& path) {
    char buffer[kPathCapacity];
    const DWORD length = GetModuleFileNameA(module, buffer, kPathCapacity);
    if (length == 0 || length >= kPathCapacity) {
        return false;
    }
    path.assign(buffer, length);
    return true;
}

}  // namespace zuattach::platform

#endif  // ZUATTACH_PLATFORM_MODULE_NAME_WIN32_H
