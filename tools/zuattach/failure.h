// How the tool's steps report failure: an exit status and a message, without exceptions.
#ifndef ZUATTACH_TOOL_FAILURE_H
#define ZUATTACH_TOOL_FAILURE_H

#include <zuattach/zuattach.h>

#include <optional>
#include <string>
#include <utility>

#include "result_text.h"

namespace zuattach::cli {

// The documented exit statuses of the tool.
enum class ExitStatus : int {
    Ok = 0,
    Failed = 1,    // the library failed for another reason, or a lookup found nothing
    Usage = 2,     // the command line is wrong
    BadInput = 3,  // the input cannot be read in its form, or the list cannot be written
    Io = 4         // a file cannot be read or written
};

struct Failure {
    ExitStatus status;
    std::string message;
};

// Empty on success.
using Status = std::optional<Failure>;

inline Failure Fail(ExitStatus status, std::string message) {
    return Failure{status, std::move(message)};
}

// A failure of a library call: the message starts with the code's name and value.
inline Failure LibraryFail(ExitStatus status, ZuLong code, const std::string& what) {
    return Failure{status, ResultText(code) + ": " + what};
}

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_FAILURE_H
