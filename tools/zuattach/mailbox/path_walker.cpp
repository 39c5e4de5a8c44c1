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

class ArgumentWalk {
  public:
    ArgumentWalk(const std::string& argument, const std::vector<WrittenFile>& leftOut, Walk& walk)
        : m_argument(argument), m_leftOut(leftOut), m_walk(walk) {}

    void Maildir(const fs::path& folder, const std::string& prefix) {
        MaildirFiles(folder, prefix);
        List(folder, prefix, [&](FolderEntry& entry, const fs::path& listed) {
            if (entry.name.size() > 1 && entry.name[0] == '.' && entry.type == EntryType::kFolder) {
                const fs::path child = listed / fs::u8path(entry.name);
                if (IsMaildir(child)) {
                    MaildirFiles(child, prefix + entry.name + "/");
                }
            }
        });
    }

    // Every file below `top`, the Maildirs among its folders read as Maildirs. The folders wait
    // on a list of their own rather than on the machine stack: a tree may be deep.
    void Recursive(const fs::path& top) {
        std::vector<std::pair<fs::path, std::string>> folders = {{top, std::string()}};
        while (!folders.empty()) {
            // Named members, not a structured binding: a lambda may capture those only from
            // C++20 on, and clang refuses it before.
            const std::pair<fs::path, std::string> next = std::move(folders.back());
            folders.pop_back();
            const fs::path& folder = next.first;
            const std::string& prefix = next.second;
            List(folder, prefix, [&](FolderEntry& entry, const fs::path& listed) {
                if (entry.type != EntryType::kFolder) {
                    AddFile(InputKind::kFound, entry);
                    return;
                }
                fs::path child = listed / fs::u8path(entry.name);
                if (IsMaildir(child)) {
                    Maildir(child, prefix + entry.name + "/");
                } else {
                    folders.emplace_back(std::move(child), prefix + entry.name + "/");
                }
            });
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
    // Calls visit(entry, folder) for each entry of the folder, the folder as the walk keeps it.
    // `prefix` is the folder's path below the argument, with a '/' at its end.
    template <typename Visit>
    void List(const fs::path& folder, const std::string& prefix, Visit visit) {
        std::vector<FolderEntry> entries;
        std::string reason;
        if (!ListFolder(folder, true, entries, reason)) {
            const std::string key = prefix.empty() ? prefix : prefix.substr(0, prefix.size() - 1);
            AddProblem(folder, key, "cannot list the folder: " + reason);
            return;
        }
        LeaveOut(folder, entries);
        const Listed listed{&m_walk.folders.emplace_back(folder),
                            &m_walk.namePrefixes.emplace_back(Joined(prefix))};
        m_found.reserve(m_found.size() + entries.size());
        for (FolderEntry& entry : entries) {
            m_listed = listed;  // a visit may list a folder below
            visit(entry, *listed.folder);
        }
    }

    void MaildirFiles(const fs::path& folder, const std::string& prefix) {
        for (const char* part : {"cur", "new"}) {
            const std::string partPrefix = prefix + part + "/";
            List(folder / part, partPrefix, [&](FolderEntry& entry, const fs::path&) {
                // Names starting with '.' are not messages in a Maildir.
                if (entry.name[0] != '.') {
                    AddFile(InputKind::kMaildirFile, entry);
                }
            });
        }
    }

    // Takes the run's own files out of the entries of `folder`.
    void LeaveOut(const fs::path& folder, std::vector<FolderEntry>& entries) const {
        FileIdentity identity;
        std::string reason;
        bool identified = false;
        for (const WrittenFile& file : m_leftOut) {
            if (!file.placed) {
                continue;
            }
            if (!identified && !IdentifyPath(folder.string(), identity, reason)) {
                return;
            }
            identified = true;
            if (file.folder == identity) {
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

    void AddProblem(const fs::path& path, const std::string& key, std::string problem) {
        ScanInput input;
        input.kind = InputKind::kUnreadable;
        input.path = path;
        input.name = NameOf(key);
        input.problem = std::move(problem);
        m_found.push_back(std::move(input));
    }

    std::string NameOf(const std::string& key) const {
        return key.empty() ? m_argument : Joined(key);
    }

    // The argument, a '/' unless it ends with one, and `below`.
    std::string Joined(const std::string& below) const {
        const char last = m_argument.empty() ? '/' : m_argument.back();
        return last == '/' || last == '\\' ? m_argument + below : m_argument + "/" + below;
    }

    // The folder listed last and the part of its files' names before their own.
    struct Listed {
        const fs::path* folder = nullptr;
        const std::string* namePrefix = nullptr;
    };

    const std::string& m_argument;
    const std::vector<WrittenFile>& m_leftOut;
    Walk& m_walk;
    std::vector<ScanInput> m_found;
    Listed m_listed;
};

}  // namespace

bool IsMaildir(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder / "cur", error) && fs::is_directory(folder / "new", error);
}

namespace {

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
               const std::vector<WrittenFile>& leftOut) {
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
        ArgumentWalk below(argument, leftOut, walk);
        if (IsMaildir(path)) {
            below.Maildir(path, std::string());
        } else if (recursive) {
            below.Recursive(path);
        } else {
            walk.inputs.push_back(Argument(
                InputKind::kUnreadable, path, argument, 0,
                "it is a folder but not a Maildir (-r reads every message below a folder)"));
        }
        below.Finish();
    }
    return walk;
}

}  // namespace zuattach::cli
