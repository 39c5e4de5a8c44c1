// How the tool's steps report failure: an exit status and a message, without exceptions.
#ifndef ZUATTACH_TOOL_FAILURE_H
#define ZUATTACH_TOOL_FAILURE_H

#include <zuattach/zuattach.h>

#include <optional>
#include <string>
#include <utility>

#include "base/result_text.h"

namespace zuattach::cli {

// The documented exit statuses of the tool.
enum class ExitStatus : int {
    kOk = 0,
    kFailed = 1,    // the library failed for another reason, or a lookup found nothing
    kUsage = 2,     // the command line is wrong
    kBadInput = 3,  // the input cannot be read in its form, or the list cannot be written
    kIo = 4         // a file cannot be read or written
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

// Running out of memory is never the input's fault: status 1, with the library's code, e.g.
// "E_OUTOFMEMORY (0x8007000E): out of memory"; `during` may say where ("while reading the MIME
// text").
inline Failure OutOfMemory(ZuLong code, const std::string& during = std::string()) {
    return Failure{ExitStatus::kFailed,
                   ResultText(code) + ": out of memory" + (during.empty() ? "" : " " + during)};
}

// A failure of a library call: the message starts with the code's name and value.
// E_OUTOFMEMORY is running out of memory, whatever the call.
inline Failure LibraryFail(ExitStatus status, ZuLong code, const std::string& what) {
    if (code == E_OUTOFMEMORY) {
        return OutOfMemory(code);
    }
    return Failure{status, ResultText(code) + ": " + what};
}

// A failure of the MIME encoder's steps (its Decode, Encode, formatting and truncation, and
// MimeToTags, which decodes). They read any text and answer E_FAIL only when an exception stops
// them, which in practice is memory running out; `during` says which step ("while reading the
// MIME text").
inline Failure MimeStepsFail(ExitStatus status, ZuLong code, const std::string& what,
                             const std::string& during) {
    if (code == E_FAIL) {
        return OutOfMemory(code, during);
    }
    return LibraryFail(status, code, what);
}

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_FAILURE_H
