// Where the shared library finds "Mimes.ini": beside its own file.
#include "mimetypes/mimes_ini_path.h"
#include "platform/platform.h"

namespace zuattach::mimetypes {

bool FindMimesIni(std::string& iniPath) {
    std::string libraryPath;
    return platform::GetModuleFilePath(libraryPath) && ReadableMimesIniBeside(libraryPath, iniPath);
}

bool FindMimesIniOrItsPlace(std::string& iniPath) {
    // A failed search leaves `iniPath` untouched, so without this a caller's old value would pass
    // for the place to put the file.
    iniPath.clear();
    std::string libraryPath;
    if (!platform::GetModuleFilePath(libraryPath)) {
        return false;
    }
    if (ReadableMimesIniBeside(libraryPath, iniPath)) {
        return true;
    }
    // Reached when the file is absent or unreadable; its path is still formed, unless it exceeds
    // the limit.
    if (!MimesIniPathBeside(libraryPath, iniPath)) {
        iniPath.clear();
    }
    return false;
}

}  // namespace zuattach::mimetypes
