/*
 * Swaps the file name in the library's path for Mimes.ini, without checking that such a file
 * exists.
 */
#include "os/mimes_ini_location.h"

#include <filesystem>

#include "os/platform.h"

namespace zuattach::cli {

std::string LibraryMimesIni() {
    std::string library;
    if (!LibraryFilePath(library)) {
        return std::string();
    }
    // UTF-8 in and out: /opt/lib/x.so gives /opt/lib/Mimes.ini.
    return (std::filesystem::u8path(library).parent_path() / "Mimes.ini").u8string();
}

std::string DescribeLibraryMimesIni() {
    const std::string path = LibraryMimesIni();
    return path.empty() ? std::string("the Mimes.ini in the folder of the library's file") : path;
}

}  // namespace zuattach::cli
