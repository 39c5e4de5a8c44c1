// The shared library's own file: only the shared library holds this, since a program linked
// with the static library has no such file (and dladdr finds nothing in a static program).
#include <dlfcn.h>

#include <cstdlib>
#include <memory>

#include "platform/platform.h"

namespace zuattach::platform {

bool GetModuleFilePath(std::string& path) {
    // Any function of the library tells dladdr which loaded file holds it.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GetModuleFilePath), &info) == 0 ||
        info.dli_fname == nullptr) {
        return false;
    }
    // Freed also when the copy runs out of memory.
    const std::unique_ptr<char, void (*)(void*)> resolved(realpath(info.dli_fname, nullptr),
                                                          std::free);
    if (resolved == nullptr) {
        return false;
    }
    path.assign(resolved.get());
    return true;
}

}  // namespace zuattach::platform
