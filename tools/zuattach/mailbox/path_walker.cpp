#include "mailbox/path_walker.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <utility>

#include "os/platform.h"

namespace zuattach::cli {
namespace {

namespace fs = std::filesystem;

// `a1` then `a2` compared with `b1` then `b2`, in byte order, without joining them.
int CompareJoined(std::string_view a1, std::string_view a2, std::string_view b1,
                  std::string_view b2) {
    for (;;) {
        if (a1.empty()) {
            a1 = std::exchange(a2, std::string_view());
        }
        if (b1.empty()) {
            b1 = std::exchange(b2, std::string_view());
        }
        if (a1.empty() || b1.empty()) {
            return a1.empty() ? (b1.empty() ? 0 : -1) : 1;
        }
        const std::size_t both = std::min(a1.size(), b1.size());
        if (const int order = a1.substr(0, both).compare(b1.substr(0, both)); order != 0) {
            return order;
        }
        a1.remove_prefix(both);
        b1.remove_prefix(both);
    }
}

// The order of two inputs below one argument: the byte order of their names.
bool NameBefore(const ScanInput& a, const ScanInput& b) {
    if (a.namePrefix != nullptr && a.namePrefix == b.namePrefix) {
        return a.fileName < b.fileName;  // two files of one folder, the common case
    }
    auto first = [](const ScanInput& input) -> std::string_view {
        return input.namePrefix != nullptr ? *input.namePrefix : input.name;
    };
    auto second = [](const ScanInput& input) {
        return input.namePrefix != nullptr ? std::string_view(input.fileName) : std::string_view();
    };
    return CompareJoined(first(a), second(a), first(b), second(b)) < 0;
}

// True when the open `folder` holds the folders cur/ and new/, neither of them a link.
bool HoldsCurAndNew(const FolderHandle& folder) {
    for (const char* part : {"cur", "new"}) {
        FolderHandle opened;
        FileIdentity identity;
        std::string reason;
        if (OpenFolderIn(folder, part, opened, identity, reason) != FolderOutcome::kOpened) {
            return false;
        }
        CloseFolderHandle(opened);
    }
    return true;
}

class ArgumentWalk {
  public:
    ArgumentWalk(const std::string& argument, const std::vector<WrittenFile>& leftOut,
                 const FolderListed& onListed, Walk& walk)
        : m_argument(argument), m_leftOut(leftOut), m_onListed(onListed), m_walk(walk) {}

    // The argument at `path`, a folder: a Maildir, or with `recursive` any folder.
    void Run(const fs::path& path, bool recursive) {
        WalkFolder& top = m_walk.folders.emplace_back();
        top.path = path;
        if (!Reach(top, std::string())) {
            return;
        }
        if (IsMaildir(top)) {
            Maildir(top, std::string());
        } else if (recursive) {
            Tree(top);
        } else {
            AddProblem(path, std::string(),
                       "it is a folder but not a Maildir (-r reads every message below a folder)",
                       InputKind::kNotMail);
        }
    }

    // The inputs found, in order, appended to the walk's.
    void Finish() {
        // Sorted by index: an input is much larger than its index.
        std::vector<std::size_t> order(m_found.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return NameBefore(m_found[a], m_found[b]); });
        m_walk.inputs.reserve(m_walk.inputs.size() + order.size());
        for (std::size_t i : order) {
            m_walk.inputs.push_back(std::move(m_found[i]));
        }
    }

  private:
    // `prefix`, here and below, is the folder's path below the argument, with a '/' at its end.
    void Maildir(const WalkFolder& folder, const std::string& prefix) {
        std::vector<WalkFolder*> subfolders;
        List(folder, prefix, [&](FolderEntry& entry) {
            if (entry.name.size() > 1 && entry.name[0] == '.' && entry.type == EntryType::kFolder) {
                subfolders.push_back(&Below(folder, entry.name));
            }
        });
        MaildirFiles(folder, prefix);
        for (WalkFolder* subfolder : subfolders) {
            const std::string subprefix = prefix + subfolder->name + "/";
            if (Reach(*subfolder, subprefix) && IsMaildir(*subfolder)) {
                MaildirFiles(*subfolder, subprefix);
            }
        }
    }

    void MaildirFiles(const WalkFolder& folder, const std::string& prefix) {
        for (const char* part : {"cur", "new"}) {
            WalkFolder& below = Below(folder, part);
            const std::string partPrefix = prefix + part + "/";
            if (!Reach(below, partPrefix)) {
                continue;
            }
            List(below, partPrefix, [&](FolderEntry& entry) {
                // Names starting with '.' are not messages in a Maildir.
                if (entry.name[0] != '.') {
                    AddFile(InputKind::kMaildirFile, entry);
                }
            });
        }
    }

    // Every file below `top`, the Maildirs among its folders read as Maildirs. The folders wait
    // on a list of their own rather than on the machine stack: a tree may be deep.
    void Tree(const WalkFolder& top) {
        std::vector<std::pair<WalkFolder*, std::string>> pending;
        ListTree(top, std::string(), pending);
        while (!pending.empty()) {
            const std::pair<WalkFolder*, std::string> next = std::move(pending.back());
            pending.pop_back();
            WalkFolder& folder = *next.first;
            if (!Reach(folder, next.second)) {
                continue;
            }
            if (IsMaildir(folder)) {
                Maildir(folder, next.second);
            } else {
                ListTree(folder, next.second, pending);
            }
        }
    }

    void ListTree(const WalkFolder& folder, const std::string& prefix,
                  std::vector<std::pair<WalkFolder*, std::string>>& pending) {
        List(folder, prefix, [&](FolderEntry& entry) {
            if (entry.type != EntryType::kFolder) {
                AddFile(InputKind::kFound, entry);
                return;
            }
            pending.emplace_back(&Below(folder, entry.name), prefix + entry.name + "/");
        });
    }

    // A folder of the walk, named in `parent`, not opened yet.
    WalkFolder& Below(const WalkFolder& parent, const std::string& name) {
        WalkFolder& folder = m_walk.folders.emplace_back();
        folder.parent = &parent;
        folder.name = name;
        folder.path = parent.path / fs::u8path(name);
        folder.depth = parent.depth + 1;
        return folder;
    }

    // Opens `folder` the first time; false when it cannot be: a folder below the argument that
    // is no folder (a link put there since its parent was listed) is skipped and counted, and
    // one that cannot be opened is Unreadable.
    bool Reach(WalkFolder& folder, const std::string& prefix) {
        const FolderHandle* handle = nullptr;
        std::string reason;
        switch (m_opener.OpenFirst(folder, handle, reason)) {
            case FolderOutcome::kOpened:
                return true;
            case FolderOutcome::kNotFolder:
                if (folder.parent != nullptr) {
                    ++m_walk.skipped;
                    return false;
                }
                reason = std::make_error_code(std::errc::not_a_directory).message();
                break;
            case FolderOutcome::kFailed:
                break;
        }
        AddProblem(folder.path, prefix, "cannot list the folder: " + reason);
        return false;
    }

    bool IsMaildir(const WalkFolder& folder) {
        const FolderHandle* handle = nullptr;
        std::string reason;
        return m_opener.Open(folder, handle, reason) == FolderOutcome::kOpened &&
               HoldsCurAndNew(*handle);
    }

    // Calls visit(entry) for each entry of the folder, listed through the folder opened.
    template <typename Visit>
    void List(const WalkFolder& folder, const std::string& prefix, Visit visit) {
        std::vector<FolderEntry> entries;
        std::string reason;
        const FolderHandle* handle = nullptr;
        const FolderOutcome outcome = m_opener.Open(folder, handle, reason);
        if (outcome == FolderOutcome::kNotFolder) {
            ++m_walk.skipped;
            return;
        }
        if (outcome == FolderOutcome::kFailed || !ListFolder(*handle, true, entries, reason)) {
            AddProblem(folder.path, prefix, "cannot list the folder: " + reason);
            return;
        }
        if (m_onListed) {
            m_onListed(folder.path);
        }
        LeaveOut(folder, entries);
        const Listed listed{&folder, &m_walk.namePrefixes.emplace_back(Joined(prefix))};
        m_found.reserve(m_found.size() + entries.size());
        for (FolderEntry& entry : entries) {
            m_listed = listed;  // a visit may list a folder below
            visit(entry);
        }
    }

    // Takes the run's own files out of the entries of `folder`.
    void LeaveOut(const WalkFolder& folder, std::vector<FolderEntry>& entries) const {
        for (const WrittenFile& file : m_leftOut) {
            if (file.placed && file.folder == folder.identity) {
                entries.erase(std::remove_if(entries.begin(), entries.end(),
                                             [&](const FolderEntry& entry) {
                                                 return entry.name == file.name;
                                             }),
                              entries.end());
            }
        }
    }

    // A file of the folder listed last.
    void AddFile(InputKind kind, FolderEntry& entry) {
        if (entry.type != EntryType::kFile) {
            ++m_walk.skipped;
            return;
        }
        ScanInput& input = m_found.emplace_back();
        input.kind = kind;
        input.folder = m_listed.folder;
        input.namePrefix = m_listed.namePrefix;
        input.fileName = std::move(entry.name);
        input.size = entry.size;
    }

    // An input that cannot be read, at `prefix` below the argument.
    void AddProblem(const fs::path& path, const std::string& prefix, std::string problem,
                    InputKind kind = InputKind::kUnreadable) {
        ScanInput input;
        input.kind = kind;
        input.path = path;
        input.name = prefix.empty() ? m_argument : Joined(prefix.substr(0, prefix.size() - 1));
        input.problem = std::move(problem);
        m_found.push_back(std::move(input));
    }

    // The argument, a '/' unless it ends with one, and `below`.
    std::string Joined(const std::string& below) const {
        const char last = m_argument.empty() ? '/' : m_argument.back();
        return last == '/' || last == '\\' ? m_argument + below : m_argument + "/" + below;
    }

    // The folder listed last and the part of its files' names before their own.
    struct Listed {
        const WalkFolder* folder = nullptr;
        const std::string* namePrefix = nullptr;
    };

    const std::string& m_argument;
    const std::vector<WrittenFile>& m_leftOut;
    const FolderListed& m_onListed;
    Walk& m_walk;
    FolderOpener m_opener;
    std::vector<ScanInput> m_found;
    Listed m_listed;
};

ScanInput Argument(InputKind kind, const fs::path& path, const std::string& argument,
                   std::uint64_t size = 0, std::string problem = std::string()) {
    ScanInput input;
    input.kind = kind;
    input.path = path;
    input.name = argument;
    input.size = size;
    input.problem = std::move(problem);
    return input;
}

}  // namespace

Walk WalkPaths(const std::vector<std::string>& arguments, bool recursive,
               const std::vector<WrittenFile>& leftOut, const FolderListed& listed) {
    Walk walk;
    for (const std::string& argument : arguments) {
        if (argument == "-") {
            walk.inputs.push_back(Argument(InputKind::kNamed, fs::path(), argument));
            continue;
        }
        const fs::path path(argument);
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error) {
            walk.inputs.push_back(Argument(InputKind::kUnreadable, path, argument, 0,
                                           "cannot read: " + error.message()));
            continue;
        }
        if (!fs::is_directory(status)) {
            const std::uintmax_t size =
                fs::is_regular_file(status) ? fs::file_size(path, error) : 0;
            walk.inputs.push_back(Argument(InputKind::kNamed, path, argument, error ? 0 : size));
            continue;
        }
        ArgumentWalk below(argument, leftOut, listed, walk);
        below.Run(path, recursive);
        below.Finish();
    }
    return walk;
}

}  // namespace zuattach::cli
