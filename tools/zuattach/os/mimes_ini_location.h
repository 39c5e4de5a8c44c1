// Which Mimes.ini the lookups read: the one in the folder of the library's file that the tool
// runs with, found as the library finds it.
#ifndef ZUATTACH_TOOL_MIMES_INI_LOCATION_H
#define ZUATTACH_TOOL_MIMES_INI_LOCATION_H

#include <string>

namespace zuattach::cli {

// The full path of that Mimes.ini, or empty when the system cannot name the library's file.
std::string LibraryMimesIni();

// That path for messages, or "the Mimes.ini in the folder of the library's file" when it cannot
// be told.
std::string DescribeLibraryMimesIni();

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_MIMES_INI_LOCATION_H
