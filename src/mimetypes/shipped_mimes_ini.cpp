#include "mimetypes/shipped_mimes_ini.h"

#include "platform/profile_reader.h"

namespace zuattach::mimetypes {

std::size_t ReadShippedMimesIni(const char* section, const char* key, char* buffer,
                                std::size_t capacity) {
    // Read by the rules of the settings file, once, by whichever thread comes first.
    static const platform::ProfileIndex index = [] {
        platform::ProfileIndex read;
        read.Read(ShippedMimesIniText());
        return read;
    }();
    return platform::CopyProfileValue(index.Find(section, key), buffer, capacity);
}

}  // namespace zuattach::mimetypes
