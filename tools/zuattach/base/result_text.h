// Names of the library's result codes, for messages such as
// "zuattach: TYPE_E_DUPLICATEID (0x800288C6): attachments 0 and 2 share the attachment id c1".
#ifndef ZUATTACH_TOOL_RESULT_TEXT_H
#define ZUATTACH_TOOL_RESULT_TEXT_H

#include <zuattach/zuattach.h>

#include <string>

namespace zuattach::cli {

// The name of a code the library returns, e.g. "TYPE_E_DUPLICATEID"; empty when unknown.
std::string ResultName(ZuLong code);

// The name and the value, "TYPE_E_DUPLICATEID (0x800288C6)", or the value alone.
std::string ResultText(ZuLong code);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_RESULT_TEXT_H
