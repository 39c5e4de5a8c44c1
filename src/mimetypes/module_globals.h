// ZuAttachGlobals: the state that belongs to the library as a whole, which is where
// "Mimes.ini" was found and what it holds, for QueryMIMEInfo and the scanner's names. Where
// the library looks is mimes_ini_path.h's business.
#ifndef ZUATTACH_MIMETYPES_MODULE_GLOBALS_H
#define ZUATTACH_MIMETYPES_MODULE_GLOBALS_H

#include <atomic>
#include <mutex>
#include <string>

#include "platform/platform.h"

namespace zuattach::mimetypes {

// Where "Mimes.ini" is. `m_found` turns true once, after `m_path` is stored, and never back
// while the module is loaded; `m_path` is read only after `m_found` was seen true, and never
// written then.
struct MimesIniLocation {
    MimesIniLocation() = default;
    MimesIniLocation(const MimesIniLocation&) = delete;
    MimesIniLocation& operator=(const MimesIniLocation&) = delete;
    ~MimesIniLocation();

    std::atomic<bool> m_found{false};
    std::string m_path;
};

class ZuAttachGlobals {
  public:
    ZuAttachGlobals() = default;
    ZuAttachGlobals(const ZuAttachGlobals&) = delete;
    ZuAttachGlobals& operator=(const ZuAttachGlobals&) = delete;
    virtual ~ZuAttachGlobals();

    // The path of "Mimes.ini" where this library looks for it (FindMimesIni: beside the
    // shared library's file, or beside the program and then the installed file), or null when it
    // is not there or not readable. A found path is kept for the module's life and stored once
    // however many threads arrive first together; while the file is missing, every call looks
    // again.
    const std::string* LocateMimesIni();

    // ReadProfileString on the file at `iniPath`, from the copy of it kept in memory (POSIX:
    // read again when the file changes; platform/platform.h). `fileRead` is false when the
    // file could not be read. Any thread may call it.
    std::size_t ReadMimesIni(const std::string& iniPath, const char* section, const char* key,
                             char* buffer, std::size_t capacity, bool& fileRead);

    MimesIniLocation m_mimesIni;

  private:
    // Held while a thread looks for the file and stores where it is, and while it reads the
    // kept copy.
    std::mutex m_mimesIniSearch;
    platform::CachedProfile m_mimesIniContent;
};

// The one instance, constructed when the library is loaded.
ZuAttachGlobals& Globals();

}  // namespace zuattach::mimetypes

#endif  // ZUATTACH_MIMETYPES_MODULE_GLOBALS_H
