// Output of the tool: standard output, or files written whole or not at all.
#ifndef ZUATTACH_TOOL_OUTPUT_FILE_H
#define ZUATTACH_TOOL_OUTPUT_FILE_H

#include <string>
#include <vector>

#include "failure.h"

namespace zuattach::cli {

struct Output {
    std::string path;  // "-" for standard output
    std::string bytes;
};

// Writes every output. Files are first written to a temporary file beside each and then
// renamed over it (std::filesystem::rename replaces an existing file, on Windows too), so a
// failure leaves no file half-written and no existing file changed; standard output comes
// last, once every file is in place.
Status WriteOutputs(const std::vector<Output>& outputs);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_OUTPUT_FILE_H
