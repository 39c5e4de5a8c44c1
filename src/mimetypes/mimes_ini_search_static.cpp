// Where a program linked with a static copy of the library finds "Mimes.ini": beside itself,
// then the file that ZU_INSTALLED_MIMES_INI names, the one the install of this build puts in
// place (empty in the tests' copy, so that a file installed on the machine cannot change what
// they see).
#include "mimetypes/mimes_ini_path.h"
#include "platform/platform.h"

namespace zuattach::mimetypes {

bool FindMimesIni(std::string& iniPath) {
    std::string programPath;
    if (!platform::GetProgramFilePath(programPath)) {
        programPath.clear();
    }
    return MimesIniForProgram(programPath, ZU_INSTALLED_MIMES_INI, iniPath);
}

}  // namespace zuattach::mimetypes
