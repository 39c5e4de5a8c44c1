// Where the library looks for "Mimes.ini". The shared library looks beside its own file; a
// program linked with the static library has no such file, so it looks beside itself, then at
// the file the install put in place. Paths stay within the limit of the Windows library.
#ifndef ZUATTACH_MIMETYPES_MIMES_INI_PATH_H
#define ZUATTACH_MIMETYPES_MIMES_INI_PATH_H

#include <cstddef>
#include <string>

namespace zuattach::mimetypes {

// The longest module or settings-file path, in bytes, that the 260-byte path buffers of the
// Windows library hold; a longer path counts as a file that is not there.
constexpr std::size_t kMaxPathLength = 259;

// The path of "Mimes.ini" in the directory of the file `modulePath`; false when either path is
// longer than kMaxPathLength.
bool MimesIniPathBeside(const std::string& modulePath, std::string& iniPath);

// The "Mimes.ini" in the directory of the file `filePath` when it is there and may be read,
// within the path limit.
bool ReadableMimesIniBeside(const std::string& filePath, std::string& iniPath);

// The rule of a program linked with the static library: the "Mimes.ini" beside the program
// file `programPath`, else the file `installedPath`, the first that is there and may be read,
// within the path limit. An empty path is not looked at.
bool MimesIniForProgram(const std::string& programPath, const std::string& installedPath,
                        std::string& iniPath);

// Where this library finds "Mimes.ini", by its kind: mimes_ini_search_shared.cpp in the shared
// library (beside its file), mimes_ini_search_static.cpp in the static ones (MimesIniForProgram
// with the installed file the build names). False when there is none.
bool FindMimesIni(std::string& iniPath);

// FindMimesIni, telling where to put the file when there is none: true with the file found;
// false with `iniPath` the place this library looks first, or empty when it can name none.
bool FindMimesIniOrItsPlace(std::string& iniPath);

}  // namespace zuattach::mimetypes

#endif  // ZUATTACH_MIMETYPES_MIMES_INI_PATH_H
