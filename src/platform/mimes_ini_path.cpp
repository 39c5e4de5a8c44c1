/*
 * Builds the path in a local string, with lengths checked before and after, so that a failed call
 * leaves the caller's `iniPath` as it was.
 */
#include "platform/mimes_ini_path.h"

#include <utility>

#include "platform/platform.h"

namespace zuattach::platform {

bool MimesIniPathBeside(const std::string& modulePath, std::string& iniPath) {
    if (modulePath.size() > kMaxPathLength) {
        return false;
    }
    std::string candidate;
    if (!PathBeside(modulePath, "Mimes.ini", candidate) || candidate.size() > kMaxPathLength) {
        return false;
    }
    iniPath = std::move(candidate);
    return true;
}

}  // namespace zuattach::platform
