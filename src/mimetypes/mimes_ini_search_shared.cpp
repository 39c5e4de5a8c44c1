// Where the shared library finds "Mimes.ini": beside its own file.
#include "mimetypes/mimes_ini_path.h"
#include "platform/platform.h"

namespace zuattach::mimetypes {

bool FindMimesIni(std::string& iniPath) {
    std::string libraryPath;
    return platform::GetModuleFilePath(libraryPath) && ReadableMimesIniBeside(libraryPath, iniPath);
}

}  // namespace zuattach::mimetypes
