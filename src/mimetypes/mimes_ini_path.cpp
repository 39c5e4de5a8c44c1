/*
 * Works out which "Mimes.ini" to use from the path of a module or program. The three functions
 * build on each other: the first only forms the path, the second also asks the platform whether
 * the file is readable, the third adds the installed file as second choice. On failure each leaves
 * `iniPath` as it was.
 */
#include "mimetypes/mimes_ini_path.h"

#include <utility>

#include "platform/platform.h"

namespace zuattach::mimetypes {

bool MimesIniPathBeside(const std::string& modulePath, std::string& iniPath) {
    if (modulePath.size() > kMaxPathLength) {
        return false;
    }
    std::string candidate;
    // The result is measured too, since "Mimes.ini" may be longer than the name it replaces: 259
    // bytes ending in "/a.so" would become 264.
    if (!platform::PathBeside(modulePath, "Mimes.ini", candidate) ||
        candidate.size() > kMaxPathLength) {
        return false;
    }
    iniPath = std::move(candidate);
    return true;
}

bool ReadableMimesIniBeside(const std::string& filePath, std::string& iniPath) {
    std::string candidate;
    if (!MimesIniPathBeside(filePath, candidate) || !platform::IsReadableFile(candidate)) {
        return false;
    }
    iniPath = std::move(candidate);
    return true;
}

bool MimesIniForProgram(const std::string& programPath, const std::string& installedPath,
                        std::string& iniPath) {
    if (!programPath.empty() && ReadableMimesIniBeside(programPath, iniPath)) {
        return true;
    }
    if (installedPath.empty() || installedPath.size() > kMaxPathLength ||
        !platform::IsReadableFile(installedPath)) {
        return false;
    }
    iniPath = installedPath;
    return true;
}

}  // namespace zuattach::mimetypes
