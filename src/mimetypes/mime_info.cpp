#include "mimetypes/mime_info.h"

#include <zuattach/zu_result.h>

#include <cstring>

#include "mimetypes/module_globals.h"

namespace zuattach::mimetypes {
namespace {

// The profile reader's working buffer: values longer than 259 bytes come back cut.
constexpr std::size_t kValueBufferSize = 260;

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
        section = "MIMEToExtension";
    } else if (kind == kTypeOfExtension) {
        section = "ExtensionToMIME";
    } else {
        return E_UNEXPECTED;
    }

    char value[kValueBufferSize] = {};
    const std::size_t length = Globals().ReadMimesIni(
        *iniPath, section, reinterpret_cast<const char*>(key), value, sizeof value);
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

}  // namespace zuattach::mimetypes
