/*
 * Writes a set of outputs in three passes, so that trouble with one file shows before a finished
 * file is replaced. WriteOutputs first has WriteTemporary store each file's bytes beside its
 * target, then renames the temporaries, and last sends the "-" outputs to standard output. The
 * list of temporary paths ties the passes together: an empty entry means there is nothing to
 * rename or remove, and RemoveAll clears up what is left after a failure.
 */
#include "output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace zuattach::cli {
namespace {

namespace fs = std::filesystem;

std::string Reason(int code) {
    return code != 0 ? std::strerror(code) : "cannot create it";
}

// A name beside `target` that no file has yet.
fs::path TemporaryBeside(const fs::path& target) {
    std::random_device source;
    std::error_code error;
    fs::path candidate;
    do {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(source()));
        candidate = target;
        candidate += suffix;
    } while (fs::exists(candidate, error));
    return candidate;
}

Status WriteTemporary(const Output& output, fs::path& temporary) {
    const fs::path target(output.path);
    std::error_code error;
    if (fs::is_directory(target, error)) {
        return Fail(ExitStatus::Io, "cannot write '" + output.path + "': it is a directory");
    }
    temporary = TemporaryBeside(target);
    // A stream reports failure without a code, so errno is zeroed first: a value left by an
    // earlier call would give a false reason, while 0 makes Reason use its general text.
    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
        const int code = errno;
        // No file was made, so the entry is emptied for RemoveAll. After a failed write below, the
        // path stays set and the partial file is removed.
        temporary.clear();
        return Fail(ExitStatus::Io, "cannot write '" + output.path + "': " + Reason(code));
    }
    out.write(output.bytes.data(), static_cast<std::streamsize>(output.bytes.size()));
    // Closed before the check, because buffered bytes may reach the disk, and fail, only here.
    out.close();
    if (!out) {
        const int code = errno;
        return Fail(ExitStatus::Io, "cannot write '" + output.path + "': " + Reason(code));
    }
    return std::nullopt;
}

void RemoveAll(const std::vector<fs::path>& temporaries) {
    for (const fs::path& temporary : temporaries) {
        std::error_code ignored;
        if (!temporary.empty()) {
            fs::remove(temporary, ignored);
        }
    }
}

}  // namespace

Status WriteOutputs(const std::vector<Output>& outputs) {
    std::vector<fs::path> temporaries(outputs.size());
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].path == "-") {
            continue;
        }
        if (Status failure = WriteTemporary(outputs[i], temporaries[i])) {
            RemoveAll(temporaries);
            return failure;
        }
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (temporaries[i].empty()) {
            continue;
        }
        std::error_code error;
        fs::rename(temporaries[i], fs::path(outputs[i].path), error);
        if (error) {
            RemoveAll(temporaries);
            return Fail(ExitStatus::Io,
                        "cannot write '" + outputs[i].path + "': " + error.message());
        }
        // The temporary name is gone now; RemoveAll must pass over it if a later rename fails.
        temporaries[i].clear();
    }
    for (const Output& output : outputs) {
        if (output.path != "-") {
            continue;
        }
        // Flushed at once, so that a failure of buffered bytes is reported here. Empty bytes count
        // as success, 0 written of 0.
        if (std::fwrite(output.bytes.data(), 1, output.bytes.size(), stdout) !=
                output.bytes.size() ||
            std::fflush(stdout) != 0) {
            return Fail(ExitStatus::Io,
                        std::string("cannot write standard output: ") + std::strerror(errno));
        }
    }
    return std::nullopt;
}

}  // namespace zuattach::cli
