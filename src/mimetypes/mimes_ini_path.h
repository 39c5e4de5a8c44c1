// Where the library looks for "Mimes.ini": beside its own file, within the path limit of the
// Windows library.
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

}  // namespace zuattach::mimetypes

#endif  // ZUATTACH_MIMETYPES_MIMES_INI_PATH_H
