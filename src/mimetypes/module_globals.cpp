/*
 * Holds the library's single state object and the search for "Mimes.ini" behind it. A caller first
 * gets the path from LocateMimesIni, then passes it to ReadMimesIni; both take the same mutex, one
 * after the other, never nested.
 */
#include "mimetypes/module_globals.h"

#include "mimetypes/mimes_ini_path.h"

namespace zuattach::mimetypes {
namespace {

ZuAttachGlobals g_globals;

}  // namespace

MimesIniLocation::~MimesIniLocation() {
    m_found.store(false);
    m_path.clear();
}

ZuAttachGlobals::~ZuAttachGlobals() = default;

const std::string* ZuAttachGlobals::LocateMimesIni() {
    // Acquire pairs with the release store below: whoever sees true also sees the complete path,
    // without locking.
    if (m_mimesIni.m_found.load(std::memory_order_acquire)) {
        return &m_mimesIni.m_path;
    }
    std::lock_guard<std::mutex> lock(m_mimesIniSearch);
    if (m_mimesIni.m_found.load(std::memory_order_relaxed)) {
        return &m_mimesIni.m_path;  // another thread stored it while this one waited
    }
    std::string iniPath;
    if (!FindMimesIni(iniPath)) {
        return nullptr;
    }
    // The path must be stored before the flag, since lock-free readers use it as soon as the flag
    // is true.
    m_mimesIni.m_path = std::move(iniPath);
    m_mimesIni.m_found.store(true, std::memory_order_release);
    return &m_mimesIni.m_path;
}

std::size_t ZuAttachGlobals::ReadMimesIni(const std::string& iniPath, const char* section,
                                          const char* key, char* buffer, std::size_t capacity,
                                          bool& fileRead) {
    std::lock_guard<std::mutex> lock(m_mimesIniSearch);
    return m_mimesIniContent.ReadString(iniPath, section, key, buffer, capacity, fileRead);
}

ZuAttachGlobals& Globals() {
    return g_globals;
}

}  // namespace zuattach::mimetypes
