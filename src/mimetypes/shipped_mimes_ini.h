// The table shipped as data/Mimes.ini, compiled into the library: what the scanner's names fall
// back on when the file cannot be read. Its bytes are generated from the file when the library
// is built (cmake/ZuEmbedFile.cmake), so they are always the table of the same release.
#ifndef ZUATTACH_MIMETYPES_SHIPPED_MIMES_INI_H
#define ZUATTACH_MIMETYPES_SHIPPED_MIMES_INI_H

#include <cstddef>
#include <string_view>

namespace zuattach::mimetypes {

// The bytes of data/Mimes.ini as the build found them (shipped_mimes_ini_text.cpp, generated).
std::string_view ShippedMimesIniText();

// ReadProfileString's answer on those bytes: at most capacity - 1 bytes of the value of `key`
// in `section` and a NUL into `buffer`; the number of bytes before the NUL, 0 for a missing or
// empty value.
std::size_t ReadShippedMimesIni(const char* section, const char* key, char* buffer,
                                std::size_t capacity);

}  // namespace zuattach::mimetypes

#endif  // ZUATTACH_MIMETYPES_SHIPPED_MIMES_INI_H
