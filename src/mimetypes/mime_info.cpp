#include "mimetypes/mime_info.h"

#include <zuattach/zu_result.h>

#include <cstring>

#include "mimetypes/module_globals.h"
#include "mimetypes/shipped_mimes_ini.h"

namespace zuattach::mimetypes {
namespace {

// The profile reader's working buffer: values longer than 259 bytes come back cut.
constexpr std::size_t kValueBufferSize = 260;

constexpr const char* kMimeToExtension = "MIMEToExtension";

}  // namespace

ZuLong QueryMimeInfo(ZuULong kind, const unsigned char* key, unsigned char* buffer,
                     ZuULong capacity, ZuULong* needed) {
    // The file comes first: without it every call fails, whatever its arguments.
    const std::string* iniPath = Globals().LocateMimesIni();
    if (iniPath == nullptr) {
        return E_FAIL;
    }
    if (key == nullptr || buffer == nullptr || needed == nullptr) {
        return E_INVALIDARG;
    }
    const char* section;
    if (kind == kExtensionOfType) {
        section = kMimeToExtension;
    } else if (kind == kTypeOfExtension) {
        section = "ExtensionToMIME";
    } else {
        return E_UNEXPECTED;
    }

    char value[kValueBufferSize] = {};
    bool fileRead = false;  // a file that cannot be read answers as a missing key does
    const std::size_t length = Globals().ReadMimesIni(
        *iniPath, section, reinterpret_cast<const char*>(key), value, sizeof value, fileRead);
    if (length == 0) {
        return E_FAIL;
    }
    *needed = static_cast<ZuULong>(length + 1);
    if (capacity <= length) {
        return ZU_E_MIMEINFOTOOSMALL;
    }
    std::memcpy(buffer, value, length + 1);
    return S_OK;
}

std::string ExtensionOfType(const std::string& type) {
    char value[kValueBufferSize] = {};
    std::size_t length = 0;
    bool fileRead = false;
    if (const std::string* iniPath = Globals().LocateMimesIni()) {
        length = Globals().ReadMimesIni(*iniPath, kMimeToExtension, type.c_str(), value,
                                        sizeof value, fileRead);
    }
    if (!fileRead) {
        // Without a file to read, names keep the extensions of the table the library shipped
        // with.
        length = ReadShippedMimesIni(kMimeToExtension, type.c_str(), value, sizeof value);
    }
    return std::string(value, length);
}

}  // namespace zuattach::mimetypes
