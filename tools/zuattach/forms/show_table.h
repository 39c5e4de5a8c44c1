// The readable table of `zuattach show`.
#ifndef ZUATTACH_TOOL_SHOW_TABLE_H
#define ZUATTACH_TOOL_SHOW_TABLE_H

#include <string>

#include "forms/list_model.h"

namespace zuattach::cli {

// The list tags, then each record by its index from 0, one tag a line with the names in a
// column. Values are shown as Printable renders them (control characters, bidirectional
// controls and bytes that are not UTF-8 as \xHH).
std::string FormatTable(const ListModel& list);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_SHOW_TABLE_H
