#include "mimetypes/mimes_ini_path.h"

#include <utility>

#include "platform/platform.h"

namespace zuattach::mimetypes {

bool MimesIniPathBeside(const std::string& modulePath, std::string& iniPath) {
    if (modulePath.size() > kMaxPathLength) {
        return false;
    }
    std::string candidate;
    if (!platform::PathBeside(modulePath, "Mimes.ini", candidate) ||
        candidate.size() > kMaxPathLength) {
        return false;
    }
    iniPath = std::move(candidate);
    return true;
}

}  // namespace zuattach::mimetypes
