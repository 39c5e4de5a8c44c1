/*
 * Reads a whole input into the caller's string, through C stdio for "-" and an ifstream otherwise;
 * failures become kIo messages that name the input.
 */
#include "os/input_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zuattach::cli {
namespace {

constexpr std::size_t kChunk = 1 << 16;

Status ReadStream(std::FILE* stream, std::string& bytes) {
    char chunk[kChunk];
    std::size_t got = 0;
    // A short read does not end the loop, only a count of 0, which ferror then tells apart as end
    // or error.
    while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) {
        bytes.append(chunk, got);
    }
    if (std::ferror(stream)) {
        return Fail(ExitStatus::kIo,
                    std::string("cannot read standard input: ") + std::strerror(errno));
    }
    return std::nullopt;
}

}  // namespace

std::string InputName(const std::string& path) {
    return path == "-" ? std::string("standard input") : "'" + path + "'";
}

Status ReadInput(const std::string& path, std::string& bytes) {
    bytes.clear();
    if (path == "-") {
        return ReadStream(stdin, bytes);
    }
    const std::filesystem::path file(path);
    std::error_code error;
    // When the query itself fails this is false, and the open below reports the reason.
    if (std::filesystem::is_directory(file, error)) {
        return Fail(ExitStatus::kIo, "cannot read " + InputName(path) + ": it is a directory");
    }
    // Cleared so that an older error is not reported as the reason for this open.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        const int code = errno;
        return Fail(ExitStatus::kIo, "cannot read " + InputName(path) + ": " +
                                         (code != 0 ? std::strerror(code) : "cannot open it"));
    }
    char chunk[kChunk];
    // The last short read fails the stream but still counts its bytes: 70000 bytes arrive as
    // 65536, then 4464.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return Fail(ExitStatus::kIo, "cannot read " + InputName(path) + ": read error");
    }
    return std::nullopt;
}

}  // namespace zuattach::cli
