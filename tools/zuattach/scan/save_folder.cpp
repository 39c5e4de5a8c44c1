/*
 * Opens the folders that files are saved in and moves each finished provisional file to its own
 * name there. A SaveFolder owns one open folder reference; a subfolder is opened through its
 * parent's reference and takes over the parent's permissions and paths, so the parent comes first.
 * PlaceFile draws candidate names from a NameRegistry until one can be taken, and records it
 * there. The registry must therefore be the same for every file placed in one folder.
 */
#include "scan/save_folder.h"

#include <zuattach/text.h>

namespace zuattach::cli {
namespace {

// A folder with this many files of one name is not worth more tries.
constexpr std::uint64_t kMostNumbers = 1000000;

// Whoever may read the files may also enter the folder: 0640 has the read bits 0440, shifted to
// 0110, which gives 0750.
Permissions FolderPermissions(const Permissions& files) {
    if (!files.exact) {
        return Permissions{false, 0777};
    }
    return Permissions{true, files.bits | ((files.bits & 0444) >> 2)};
}

std::string Below(const std::string& relative, const std::string& name) {
    return relative.empty() ? name : relative + "/" + name;
}

// Bytes outside A to Z stay as they are, so names that differ only in the case of an accented
// UTF-8 letter have different keys.
std::string Key(std::string name) {
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return name;
}

}  // namespace

SaveFolder::~SaveFolder() {
    CloseFolder(m_ref);
}

Status SaveFolder::Open(const std::string& path, const Permissions& files) {
    std::string reason;
    FolderRef ref;
    bool made = false;
    if (!OpenFolder(path, FolderPermissions(files), ref, made, reason)) {
        return Fail(ExitStatus::kIo, "cannot save in '" + path + "': " + reason);
    }
    // The old folder is given up only once the new one is open, so a failed Open leaves this
    // object unchanged.
    CloseFolder(m_ref);
    m_ref = std::move(ref);
    m_shown = path;
    m_name.clear();
    m_relative.clear();
    m_files = files;
    m_made = made;
    return std::nullopt;
}

Status SaveFolder::MakeOrOpen(const SaveFolder& parent, const std::string& name, bool& isFolder) {
    std::string reason;
    FolderRef ref;
    const MakeOutcome outcome =
        MakeOrOpenFolderIn(parent.m_ref, name, FolderPermissions(parent.m_files), ref, reason);
    // This is true after a failure too, so the returned status has to be checked first.
    isFolder = outcome != MakeOutcome::kNotAFolder;
    if (outcome == MakeOutcome::kFailed) {
        return Fail(ExitStatus::kIo,
                    "cannot save in '" + parent.m_shown + "/" + name + "': " + reason);
    }
    if (isFolder) {
        CloseFolder(m_ref);
        m_ref = std::move(ref);
        Named(parent, name);
        m_made = outcome == MakeOutcome::kMade;
    }
    return std::nullopt;
}

void SaveFolder::Named(const SaveFolder& parent, const std::string& name) {
    m_shown = parent.m_shown + "/" + name;
    m_name = name;
    m_relative = Below(parent.m_relative, name);
    m_files = parent.m_files;
}

void SaveFolder::RemoveIfMadeAndEmpty(const SaveFolder& parent) {
    if (m_made) {
        // The folder is closed before it is removed, as an open handle can keep it in place on
        // Windows.
        CloseFolder(m_ref);
        RemoveEmptyFolder(parent.m_ref, m_name);
        m_made = false;
    }
}

std::uint64_t NameRegistry::FirstNumber(const std::string& name) const {
    const auto next = m_next.find(Key(name));
    return next == m_next.end() ? 1 : next->second;
}

bool NameRegistry::IsTaken(const std::string& candidate) const {
    return m_taken.count(Key(candidate)) > 0;
}

void NameRegistry::Take(const std::string& name, std::uint64_t number,
                        const std::string& candidate) {
    m_taken.insert(Key(candidate));
    // The next number is kept under the name asked for, not the candidate: after "a.pdf" is saved
    // as "a (2).pdf", the next "a.pdf" starts at 3.
    m_next[Key(name)] = number + 1;
}

std::string NumberedFileName(const std::string& name, std::uint64_t number) {
    if (number <= 1) {
        return name;
    }
    const TextResult numbered = MakeLocalName(name, static_cast<ZuULong>(number));
    return numbered.result == S_OK ? numbered.text : name;
}

Placed PlaceFile(const SaveFolder& from, const std::string& provisional, const SaveFolder& to,
                 const std::string& name, ExistingName existing, NameRegistry& registry,
                 std::string& savedAs, std::string& failure) {
    for (std::uint64_t number = registry.FirstNumber(name); number <= kMostNumbers; ++number) {
        const std::string candidate = NumberedFileName(name, number);
        if (registry.IsTaken(candidate)) {
            continue;  // saved by this run: never replaced, never skipped for
        }
        std::string reason;
        const PlaceOutcome outcome = PlaceProvisional(from.Ref(), provisional, to.Ref(), candidate,
                                                      existing == ExistingName::kOverwrite, reason);
        if (outcome == PlaceOutcome::kExists) {
            if (existing == ExistingName::kSkip) {
                RemoveProvisional(from.Ref(), provisional);
                // The skipped name counts as taken, so a second attachment of that name starts at
                // the next number.
                registry.Take(name, number, candidate);
                return Placed::kSkipped;
            }
            continue;
        }
        if (outcome == PlaceOutcome::kFailed) {
            // Nothing is registered on failure, so a later file of this name tries the same number
            // again.
            RemoveProvisional(from.Ref(), provisional);
            failure = "cannot save '" + to.Shown() + "/" + candidate + "': " + reason;
            return Placed::kFailed;
        }
        registry.Take(name, number, candidate);
        savedAs = Below(to.Relative(), candidate);
        return Placed::kSaved;
    }
    RemoveProvisional(from.Ref(), provisional);
    failure = "cannot save '" + name + "' in '" + to.Shown() + "': every name is taken";
    return Placed::kFailed;
}

}  // namespace zuattach::cli
