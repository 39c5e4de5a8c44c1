// Win32 side of the platform seam. The DLL's own file and entry point are in
// module_file_win32.cpp.
#include <windows.h>

#include <io.h>
#include <objbase.h>

#include <cstdlib>
#include <cstring>

#include "platform/module_name_win32.h"
#include "platform/platform.h"

namespace zuattach::platform {

bool GetProgramFilePath(std::string& path) {
    return ModuleFileName(nullptr, path);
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
                                      char* buffer, std::size_t capacity, bool& fileRead) {
    // The Win32 reader answers a file it cannot read as it answers a missing key.
    fileRead = IsReadableFile(path);
    if (!fileRead) {
        return CopyProfileValue({}, buffer, capacity);
    }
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
