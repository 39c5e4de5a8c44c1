#include "os/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "os/platform.h"

namespace zuattach::cli {
namespace {

namespace fs = std::filesystem;

// As many links as the system follows itself.
constexpr int kMostLinks = 40;
// Random names tried before giving up on a folder full of them.
constexpr int kTemporaryAttempts = 100;

Failure CannotWrite(const std::string& path, const std::string& reason) {
    return Fail(ExitStatus::kIo, "cannot write '" + path + "': " + reason);
}

std::string Named(const std::string& path) {
    return path == "-" ? std::string("standard output") : "'" + path + "'";
}

// The path that `path` leads to through links; itself when it is no link. A link that leads
// nowhere gives the path it names, where a shell's `>` would create the file.
bool ResolveLinks(const std::string& path, std::string& target, std::string& reason) {
    fs::path at(path);
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error))) {
            target = at.string();
            return true;
        }
        const fs::path link = fs::read_symlink(at, error);
        if (error) {
            reason = error.message();
            return false;
        }
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    reason = std::strerror(ELOOP);
    return false;
}

std::string FolderOf(const std::string& target) {
    const fs::path folder = fs::path(target).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Creates a temporary file beside `target` under a name no file has yet. The name is short,
// not the target's own with more after it: a target may have the longest name the system
// allows.
bool CreateBeside(const std::string& target, const OpenFileInfo* like, std::string& temporary,
                  int& descriptor, std::string& reason) {
    std::random_device source;
    const fs::path folder = fs::path(target).parent_path();
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".zuattach-%08x.tmp", static_cast<unsigned>(source()));
        temporary = (folder / name).string();
        if (CreateTemporaryFile(temporary, like, descriptor, reason)) {
            return true;
        }
        // A name that another file has is tried again; any other failure is the answer.
        std::error_code error;
        if (!fs::exists(fs::symlink_status(temporary, error))) {
            temporary.clear();
            return false;
        }
    }
    temporary.clear();
    reason = "no free name for a temporary file";
    return false;
}

Status WriteStandardOutput(std::string_view bytes, bool flush) {
    // fwrite is never handed the null pointer of an empty view.
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    if (!written || (flush && std::fflush(stdout) != 0)) {
        return Fail(ExitStatus::kIo,
                    std::string("cannot write standard output: ") + std::strerror(errno));
    }
    return std::nullopt;
}

}  // namespace

OutputFiles::~OutputFiles() {
    for (Opened& output : m_outputs) {
        std::string ignored;
        if (output.descriptor >= 0) {
            CloseFile(output.descriptor, ignored);
        }
        if (output.kind == Kind::kReplace && !output.renamed && !output.temporary.empty()) {
            RemoveTemporary(output.temporary);
        }
    }
}

Status OutputFiles::Open(const std::vector<std::string>& paths) {
    m_outputs.reserve(paths.size());
    for (const std::string& path : paths) {
        if (Status failure = OpenOne(path)) {
            return failure;
        }
    }
    return CheckDistinct();
}

Status OutputFiles::OpenOne(const std::string& path) {
    m_outputs.emplace_back();
    Opened& output = m_outputs.back();
    output.path = path;
    OpenFileInfo standardOutput;
    const bool standardOutputKnown = DescribeStandardOutput(standardOutput);
    if (path == "-") {
        output.identified = standardOutputKnown;
        output.identity = standardOutput.identity;
        output.regular = standardOutput.regular;
        return std::nullopt;
    }
    // Standard output by another name (/dev/stdout, /dev/fd/1, /proc/self/fd/1, or the file it
    // is) is written where it is: replacing the file would lose what it held (`>> log`), and
    // through /proc a rename would replace a file the user never named.
    std::string reason;
    FileIdentity named;
    if (standardOutputKnown && IdentifyPath(path, named, reason) &&
        named == standardOutput.identity) {
        output.identified = true;
        output.identity = named;
        output.regular = standardOutput.regular;
        return std::nullopt;
    }
    std::error_code error;
    if (fs::is_directory(fs::path(path), error)) {
        return CannotWrite(path, "it is a directory");
    }
    int descriptor = -1;
    const OpenOutcome outcome = OpenExistingForWriting(path, descriptor, reason);
    if (outcome == OpenOutcome::kFailed) {
        return CannotWrite(path, reason);
    }
    OpenFileInfo info;
    if (outcome == OpenOutcome::kOpened) {
        if (!DescribeOpenFile(descriptor, info, reason)) {
            std::string ignored;
            CloseFile(descriptor, ignored);
            return CannotWrite(path, reason);
        }
        if (!info.regular) {
            output.kind = Kind::kInPlace;
            output.descriptor = descriptor;
            return std::nullopt;
        }
        // Opened only to ask the system whether the user may write it; the rename replaces it.
        std::string ignored;
        CloseFile(descriptor, ignored);
    }
    output.kind = Kind::kReplace;
    output.existed = outcome == OpenOutcome::kOpened;
    if (!ResolveLinks(path, output.target, reason)) {
        return CannotWrite(path, reason);
    }
    if (output.existed) {
        // The file opened must be the one that the rename replaces.
        if (!IdentifyPath(output.target, output.identity, reason) ||
            !(output.identity == info.identity)) {
            return CannotWrite(path, "it was moved while it was opened");
        }
        output.identified = true;
        output.regular = true;
        // Found out now, not when the work is done and the rename fails.
        if (!MayReplace(output.target, info, reason)) {
            return CannotWrite(path, reason);
        }
    } else {
        // A new file is known by its folder and its name, which are what it will be.
        output.name = fs::path(output.target).filename().string();
        output.identified = IdentifyPath(FolderOf(output.target), output.identity, reason);
    }
    if (!CreateBeside(output.target, output.existed ? &info : nullptr, output.temporary,
                      output.descriptor, reason)) {
        // A shell's `>` could write the file in place; the tool replaces it whole or not at all.
        return CannotWrite(
            path, output.existed ? "cannot create a temporary file beside it: " + reason : reason);
    }
    return std::nullopt;
}

Status OutputFiles::CheckDistinct() const {
    for (std::size_t i = 0; i < m_outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < m_outputs.size(); ++j) {
            const Opened& a = m_outputs[i];
            const Opened& b = m_outputs[j];
            // Two outputs to one device or stream take both texts; a file replaced twice keeps
            // only the last, and a file that standard output is would get both run together.
            const bool replaced =
                a.kind == Kind::kReplace || b.kind == Kind::kReplace || (a.regular && b.regular);
            if (replaced && a.identified && b.identified && a.identity == b.identity &&
                a.name == b.name) {
                return Fail(ExitStatus::kUsage, Named(a.path) + " and " + Named(b.path) +
                                                    " are the same file; give each output its own");
            }
        }
    }
    return std::nullopt;
}

Status OutputFiles::Append(std::string_view bytes) {
    Opened& output = m_outputs.front();
    if (output.kind == Kind::kStandardOutput) {
        return WriteStandardOutput(bytes, false);
    }
    std::string reason;
    if (!WriteAll(output.descriptor, bytes.data(), bytes.size(), reason)) {
        return CannotWrite(output.path, reason);
    }
    return std::nullopt;
}

Status OutputFiles::Finish() {
    Opened& output = m_outputs.front();
    if (output.kind == Kind::kStandardOutput) {
        return WriteStandardOutput(std::string_view(), true);
    }
    return CloseAndRename(output);
}

Status OutputFiles::CloseAndRename(Opened& output) {
    std::string reason;
    const bool closed = CloseFile(output.descriptor, reason);
    output.descriptor = -1;
    if (!closed) {
        return CannotWrite(output.path, reason);
    }
    if (output.kind == Kind::kReplace) {
        if (!ReplaceWithTemporary(output.temporary, output.target, reason)) {
            return CannotWrite(output.path, reason);
        }
        output.renamed = true;
    }
    return std::nullopt;
}

std::vector<WrittenFile> OutputFiles::Written() const {
    std::vector<WrittenFile> written;
    for (const Opened& output : m_outputs) {
        if (output.kind == Kind::kStandardOutput && output.identified && output.regular) {
            WrittenFile file;
            file.exists = true;
            file.file = output.identity;
            written.push_back(file);
        }
        if (output.kind != Kind::kReplace) {
            continue;
        }
        std::string reason;
        FileIdentity folder;
        const bool placed = IdentifyPath(FolderOf(output.target), folder, reason);
        for (const std::string* path : {&output.target, &output.temporary}) {
            WrittenFile file;
            file.placed = placed;
            file.folder = folder;
            file.name = fs::path(*path).filename().u8string();
            OpenFileInfo info;
            if (path == &output.target) {
                file.exists = output.existed;
                file.file = output.identity;
            } else {
                file.exists = DescribeOpenFile(output.descriptor, info, reason);
                file.file = info.identity;
            }
            written.push_back(std::move(file));
        }
    }
    return written;
}

Status OutputFiles::Write(const std::vector<std::string_view>& contents) {
    std::string reason;
    for (const Kind kind : {Kind::kReplace, Kind::kInPlace}) {
        for (std::size_t i = 0; i < m_outputs.size(); ++i) {
            Opened& output = m_outputs[i];
            if (output.kind != kind) {
                continue;
            }
            const bool written =
                WriteAll(output.descriptor, contents[i].data(), contents[i].size(), reason);
            std::string closeReason;
            const bool closed = CloseFile(output.descriptor, closeReason);
            output.descriptor = -1;
            if (!written || !closed) {
                return CannotWrite(output.path, written ? closeReason : reason);
            }
        }
    }
    for (Opened& output : m_outputs) {
        if (output.kind != Kind::kReplace) {
            continue;
        }
        if (!ReplaceWithTemporary(output.temporary, output.target, reason)) {
            return CannotWrite(output.path, reason);
        }
        output.renamed = true;
    }
    for (std::size_t i = 0; i < m_outputs.size(); ++i) {
        if (m_outputs[i].kind != Kind::kStandardOutput) {
            continue;
        }
        if (Status failure = WriteStandardOutput(contents[i], true)) {
            return failure;
        }
    }
    return std::nullopt;
}

}  // namespace zuattach::cli
