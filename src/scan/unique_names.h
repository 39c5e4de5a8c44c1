// Names made unique within an attachment list: display names and local names.
#ifndef ZUATTACH_SCAN_UNIQUE_NAMES_H
#define ZUATTACH_SCAN_UNIQUE_NAMES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zuattach::scan {

enum class NameComparison {
    // Names are equal when their bytes are (display names).
    kBytes,
    // Names are equal without regard to ASCII letter case (local names: Windows folders ignore
    // case; letters beyond ASCII are compared as bytes).
    kIgnoreAsciiCase,
};

// Makes the names unique in place, in list order. A name keeps itself when no earlier name is
// equal to it. A later equal one gets " (N)" before its last extension (scan/local_name.h:
// "image001 (2).png", "archive.tar (2).gz", "README (2)", ".profile (2)"), with N the lowest
// number from 2 up that makes a name equal to none of the names as given and none given out
// before; so a name that is unique as given is never changed. With `maxBytes`, a name with its
// suffix keeps to that many bytes: the part before the extension is cut at a character
// boundary, and when the extension leaves it no byte, the suffix goes at the end of the name
// cut. Names are valid UTF-8. Linear in the number of names, also when all are equal (each
// stem remembers the next number to try).
void MakeNamesUnique(std::vector<std::string>& names, NameComparison comparison,
                     std::size_t maxBytes = std::string::npos);

// `name` with the suffix " (N)" of `number`, as MakeNamesUnique numbers a name, within
// `maxBytes` the same way.
std::string NumberedName(std::string_view name, std::uint64_t number,
                         std::size_t maxBytes = std::string::npos);

}  // namespace zuattach::scan

#endif  // ZUATTACH_SCAN_UNIQUE_NAMES_H
