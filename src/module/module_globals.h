// ZuAttachGlobals: the state that belongs to the module as a whole. The MIME layer is linked
// into the library, so there is no MIME library handle to keep and nothing to load or release.
// The module's own handle is the platform's business (DllMain keeps it on Windows, dladdr finds
// the module on POSIX; see module/platform.h), so what is kept here is where "Mimes.ini" was
// found.
#ifndef ZUATTACH_MODULE_MODULE_GLOBALS_H
#define ZUATTACH_MODULE_MODULE_GLOBALS_H

#include <atomic>
#include <mutex>
#include <string>

namespace zuattach_module {

// Where "Mimes.ini" is. `found` turns true once, after `path` is stored, and never back while
// the module is loaded; `path` is read only after `found` was seen true, and never written then.
struct MimesIniLocation {
    MimesIniLocation() = default;
    MimesIniLocation(const MimesIniLocation&) = delete;
    MimesIniLocation& operator=(const MimesIniLocation&) = delete;
    ~MimesIniLocation();

    std::atomic<bool> found{false};
    std::string path;
};

class ZuAttachGlobals {
  public:
    ZuAttachGlobals() = default;
    ZuAttachGlobals(const ZuAttachGlobals&) = delete;
    ZuAttachGlobals& operator=(const ZuAttachGlobals&) = delete;
    virtual ~ZuAttachGlobals();

    // The path of "Mimes.ini" beside the module file, or null when it is not there or not
    // readable. A found path is kept for the module's life and stored once however many threads
    // arrive first together; while the file is missing, every call looks again.
    const std::string* LocateMimesIni();

    MimesIniLocation mimesIni;

  private:
    // Held while a thread looks for the file and stores where it is.
    std::mutex m_mimesIniSearch;
};

// The one instance, constructed when the library is loaded.
ZuAttachGlobals& Globals();

}  // namespace zuattach_module

#endif  // ZUATTACH_MODULE_MODULE_GLOBALS_H
