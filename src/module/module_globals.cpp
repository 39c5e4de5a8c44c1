/*
 * Finds the settings file beside the module and hands out a pointer to one shared path, checking a
 * flag without the lock before searching under it.
 */
#include "module/module_globals.h"

#include "platform/mimes_ini_path.h"
#include "platform/platform.h"

namespace zuattach_module {
namespace {

ZuAttachGlobals g_globals;

}  // namespace

MimesIniLocation::~MimesIniLocation() {
    found.store(false);
    path.clear();
}

ZuAttachGlobals::~ZuAttachGlobals() = default;

const std::string* ZuAttachGlobals::LocateMimesIni() {
    if (mimesIni.found.load(std::memory_order_acquire)) {
        return &mimesIni.path;
    }
    std::lock_guard<std::mutex> lock(m_mimesIniSearch);
    // Relaxed is enough, as the mutex already orders this load after an earlier holder's store.
    if (mimesIni.found.load(std::memory_order_relaxed)) {
        return &mimesIni.path;  // another thread stored it while this one waited
    }
    std::string modulePath;
    std::string iniPath;
    if (!zuattach::platform::GetModuleFilePath(modulePath) ||
        !zuattach::platform::MimesIniPathBeside(modulePath, iniPath) ||
        !zuattach::platform::IsReadableFile(iniPath)) {
        return nullptr;
    }
    mimesIni.path = std::move(iniPath);
    // Pairs with the acquire load above, so callers that skip the lock see the complete path.
    mimesIni.found.store(true, std::memory_order_release);
    return &mimesIni.path;
}

ZuAttachGlobals& Globals() {
    return g_globals;
}

}  // namespace zuattach_module
