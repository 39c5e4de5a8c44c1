// Win32 side of the platform seam, and the library's entry point.
#include <windows.h>

#include <io.h>
#include <objbase.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

// This module's own handle, stored by the entry point. It stays null in a program that links
// the library statically; GetModuleFileNameA then names that program, which is the module that
// holds this code.
HINSTANCE g_moduleInstance = nullptr;

// The runtime's own limit for paths, terminator included.
constexpr DWORD kPathCapacity = MAX_PATH;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_moduleInstance = instance;
    }
    return TRUE;
}

namespace zuattach::platform {

bool GetModuleFilePath(std::string& path) {
    char buffer[kPathCapacity];
    DWORD length = GetModuleFileNameA(g_moduleInstance, buffer, kPathCapacity);
    // A path that fills the buffer was cut; no path is better than a wrong one.
    if (length == 0 || length >= kPathCapacity) {
        return false;
    }
    path.assign(buffer, length);
    return true;
}

bool PathBeside(const std::string& filePath, const char* fileName, std::string& path) {
    // A path that fits the path buffer fits these parts as well.
    if (filePath.size() >= kPathCapacity) {
        return false;
    }
    char drive[_MAX_DRIVE];
    char directory[kPathCapacity];
    if (_splitpath_s(filePath.c_str(), drive, sizeof drive, directory, sizeof directory, nullptr, 0,
                     nullptr, 0) != 0) {
        return false;
    }
    char built[kPathCapacity];
    if (_makepath_s(built, sizeof built, drive, directory, fileName, nullptr) != 0) {
        return false;
    }
    path.assign(built);
    return true;
}

bool IsReadableFile(const std::string& path) {
    constexpr int kReadPermission = 4;
    return _access_s(path.c_str(), kReadPermission) == 0;
}

std::size_t ReadProfileString(const std::string& path, const char* section, const char* key,
                              char* buffer, std::size_t capacity) {
    return GetPrivateProfileStringA(section, key, "", buffer, static_cast<DWORD>(capacity),
                                    path.c_str());
}

std::size_t CachedProfile::ReadString(const std::string& path, const char* section, const char* key,
                                      char* buffer, std::size_t capacity) {
    return ReadProfileString(path, section, key, buffer, capacity);
}

void CreateGuid(unsigned char (&bytes)[16]) {
    GUID guid;
    if (FAILED(CoCreateGuid(&guid))) {
        return;
    }
    static_assert(sizeof guid == sizeof bytes, "a GUID is 16 bytes");
    std::memcpy(bytes, &guid, sizeof bytes);
}

}  // namespace zuattach::platform
