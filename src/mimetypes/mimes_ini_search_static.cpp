// Where a program linked with a static copy of the library finds "Mimes.ini": beside itself,
// then the file that ZU_INSTALLED_MIMES_INI names, the one the install of this build puts in
// place (empty in the tests' copy, so that a file installed on the machine cannot change what
// they see).
#include "mimetypes/mimes_ini_path.h"
#include "platform/platform.h"

namespace zuattach::mimetypes {

namespace {

std::string ProgramPath() {
    std::string programPath;
    if (!platform::GetProgramFilePath(programPath)) {
        programPath.clear();
    }
    return programPath;
}

}  // namespace

bool FindMimesIni(std::string& iniPath) {
    return MimesIniForProgram(ProgramPath(), ZU_INSTALLED_MIMES_INI, iniPath);
}

bool FindMimesIniOrItsPlace(std::string& iniPath) {
    const std::string programPath = ProgramPath();
    if (MimesIniForProgram(programPath, ZU_INSTALLED_MIMES_INI, iniPath)) {
        return true;
    }
    // The file beside the program comes first; without a program path, the installed one.
    const std::string installed = ZU_INSTALLED_MIMES_INI;
    if (programPath.empty() || !MimesIniPathBeside(programPath, iniPath)) {
        iniPath = installed.size() <= kMaxPathLength ? installed : std::string();
    }
    return false;
}

}  // namespace zuattach::mimetypes
