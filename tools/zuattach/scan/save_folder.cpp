#include "scan/save_folder.h"

#include <zuattach/text.h>

#include <utility>

namespace zuattach::cli {
namespace {

// A folder with thousands of files of one name is not worth more tries.
constexpr unsigned kMostNumbers = 100000;

unsigned FolderMode(unsigned fileMode) {
    return fileMode | ((fileMode & 0444) >> 2);
}

std::string Below(const std::string& relative, const std::string& name) {
    return relative.empty() ? name : relative + "/" + name;
}

// Calls make(candidate) with the local name of `name` and then its numbered names until one is
// made.
template <typename Make>
Status MakeUnique(const std::string& where, const std::string& name, Make make) {
    for (unsigned number = 1; number <= kMostNumbers; ++number) {
        const TextResult candidate = MakeLocalName(name, number);
        if (candidate.result != S_OK) {
            return LibraryFail(ExitStatus::kFailed, candidate.result,
                               "cannot name '" + name + "' in '" + where + "'");
        }
        std::string reason;
        switch (make(candidate.text, reason)) {
            case MakeOutcome::kMade:
                return std::nullopt;
            case MakeOutcome::kExists:
                continue;
            case MakeOutcome::kFailed:
                return Fail(ExitStatus::kIo,
                            "cannot save '" + where + "/" + candidate.text + "': " + reason);
        }
    }
    return Fail(ExitStatus::kIo,
                "cannot save '" + name + "' in '" + where + "': every name is taken");
}

}  // namespace

SaveFolder::~SaveFolder() {
    CloseFolder(m_ref);
}

SaveFolder::SaveFolder(SaveFolder&& other) noexcept
    : m_ref(std::move(other.m_ref)),
      m_shown(std::move(other.m_shown)),
      m_name(std::move(other.m_name)),
      m_relative(std::move(other.m_relative)),
      m_fileMode(other.m_fileMode) {
    other.m_ref = FolderRef();
}

SaveFolder& SaveFolder::operator=(SaveFolder&& other) noexcept {
    if (this != &other) {
        CloseFolder(m_ref);
        m_ref = std::move(other.m_ref);
        other.m_ref = FolderRef();
        m_shown = std::move(other.m_shown);
        m_name = std::move(other.m_name);
        m_relative = std::move(other.m_relative);
        m_fileMode = other.m_fileMode;
    }
    return *this;
}

Status SaveFolder::Open(const std::string& path, unsigned fileMode) {
    std::string reason;
    FolderRef ref;
    if (!OpenFolder(path, FolderMode(fileMode), ref, reason)) {
        return Fail(ExitStatus::kIo, "cannot save in '" + path + "': " + reason);
    }
    CloseFolder(m_ref);
    m_ref = std::move(ref);
    m_shown = path;
    m_name.clear();
    m_relative.clear();
    m_fileMode = fileMode;
    return std::nullopt;
}

Status SaveFolder::MakeFolder(const std::string& name, SaveFolder& folder) const {
    FolderRef ref;
    std::string made;
    if (Status failure =
            MakeUnique(m_shown, name, [&](const std::string& candidate, std::string& reason) {
                made = candidate;
                return MakeFolderIn(m_ref, candidate, FolderMode(m_fileMode), ref, reason);
            })) {
        return failure;
    }
    CloseFolder(folder.m_ref);
    folder.m_ref = std::move(ref);
    folder.m_shown = m_shown + "/" + made;
    folder.m_name = made;
    folder.m_relative = Below(m_relative, made);
    folder.m_fileMode = m_fileMode;
    return std::nullopt;
}

Status SaveFolder::CreateFile(const std::string& name, SavedFile& file) const {
    file.Abandon();
    int descriptor = -1;
    std::string made;
    if (Status failure =
            MakeUnique(m_shown, name, [&](const std::string& candidate, std::string& reason) {
                made = candidate;
                return CreateFileIn(m_ref, candidate, m_fileMode, descriptor, reason);
            })) {
        return failure;
    }
    file.m_folder = m_ref;
    file.m_name = made;
    file.m_shown = m_shown + "/" + made;
    file.m_relative = Below(m_relative, made);
    file.m_descriptor = descriptor;
    return std::nullopt;
}

void SaveFolder::RemoveEmptyFolder(const std::string& name) const {
    RemoveFromFolder(m_ref, name, true);
}

SavedFile::~SavedFile() {
    Abandon();
}

void SavedFile::Abandon() {
    if (m_descriptor >= 0) {
        std::string ignored;
        CloseFile(m_descriptor, ignored);
        RemoveFromFolder(m_folder, m_name, false);
        m_descriptor = -1;
    }
}

Status SavedFile::Write(const char* data, std::size_t size) {
    std::string reason;
    if (m_descriptor < 0) {
        return Fail(ExitStatus::kIo, "cannot save '" + m_shown + "': it is closed");
    }
    if (!WriteAll(m_descriptor, data, size, reason)) {
        Abandon();
        return Fail(ExitStatus::kIo, "cannot save '" + m_shown + "': " + reason);
    }
    return std::nullopt;
}

Status SavedFile::Finish() {
    std::string reason;
    if (m_descriptor < 0) {
        return Fail(ExitStatus::kIo, "cannot save '" + m_shown + "': it is closed");
    }
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (!CloseFile(descriptor, reason)) {
        RemoveFromFolder(m_folder, m_name, false);
        return Fail(ExitStatus::kIo, "cannot save '" + m_shown + "': " + reason);
    }
    return std::nullopt;
}

}  // namespace zuattach::cli
