#include "path_walker.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace zuattach::cli {
namespace {

namespace fs = std::filesystem;

// One input found below an argument, with its path below it ('/' between the parts), by which
// the inputs are ordered.
struct Below {
    std::string key;
    ScanInput input;
};

enum class EntryKind { Folder, File, Other };

// What an entry of a folder is, links not followed, from the type its listing gave where the
// system gives one (no call per entry then).
EntryKind KindOf(const fs::directory_entry& entry) {
    std::error_code error;
    if (entry.is_symlink(error) || error) {
        return EntryKind::Other;
    }
    if (entry.is_directory(error)) {
        return EntryKind::Folder;
    }
    return entry.is_regular_file(error) ? EntryKind::File : EntryKind::Other;
}

class ArgumentWalk {
  public:
    ArgumentWalk(const std::string& argument, bool sizes, Walk& walk)
        : m_argument(argument), m_sizes(sizes), m_walk(walk) {}

    void Maildir(const fs::path& folder, const std::string& prefix) {
        MaildirFiles(folder, prefix);
        List(folder, prefix, [&](const fs::directory_entry& entry, const std::string& name) {
            if (name.size() > 1 && name[0] == '.' && name != ".." &&
                KindOf(entry) == EntryKind::Folder && IsMaildir(entry.path())) {
                MaildirFiles(entry.path(), prefix + name + "/");
            }
        });
    }

    // Every file below `top`, the Maildirs among its folders read as Maildirs. The folders wait
    // on a list of their own rather than on the machine stack: a tree may be deep.
    void Recursive(const fs::path& top) {
        std::vector<std::pair<fs::path, std::string>> folders = {{top, std::string()}};
        while (!folders.empty()) {
            const auto [folder, prefix] = std::move(folders.back());
            folders.pop_back();
            List(folder, prefix, [&](const fs::directory_entry& entry, const std::string& name) {
                if (KindOf(entry) != EntryKind::Folder) {
                    AddFile(InputKind::Found, entry, prefix + name);
                } else if (IsMaildir(entry.path())) {
                    Maildir(entry.path(), prefix + name + "/");
                } else {
                    folders.emplace_back(entry.path(), prefix + name + "/");
                }
            });
        }
    }

    // The inputs found, in order, appended to the walk's.
    void Finish() {
        // Sorted by index: an input is much larger than the index of its key.
        std::vector<std::size_t> order(m_found.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return m_found[a].key < m_found[b].key; });
        m_walk.inputs.reserve(m_walk.inputs.size() + order.size());
        for (std::size_t i : order) {
            m_walk.inputs.push_back(std::move(m_found[i].input));
        }
    }

  private:
    template <typename Visit>
    void List(const fs::path& folder, const std::string& prefix, Visit visit) {
        std::error_code error;
        fs::directory_iterator entries(folder, error);
        const fs::directory_iterator end;
        while (!error && entries != end) {
            visit(*entries, entries->path().filename().u8string());
            entries.increment(error);
        }
        if (error) {
            std::string key = prefix.empty() ? prefix : prefix.substr(0, prefix.size() - 1);
            AddProblem(folder, key, "cannot list the folder: " + error.message());
        }
    }

    void MaildirFiles(const fs::path& folder, const std::string& prefix) {
        for (const char* part : {"cur", "new"}) {
            const std::string partPrefix = prefix + part + "/";
            List(folder / part, partPrefix,
                 [&](const fs::directory_entry& entry, const std::string& name) {
                     // Names starting with '.' are not messages in a Maildir.
                     if (name[0] != '.') {
                         AddFile(InputKind::MaildirFile, entry, partPrefix + name);
                     }
                 });
        }
    }

    void AddFile(InputKind kind, const fs::directory_entry& entry, const std::string& key) {
        if (KindOf(entry) != EntryKind::File) {
            ++m_walk.skipped;
            return;
        }
        std::error_code error;
        const std::uintmax_t size = m_sizes ? entry.file_size(error) : 0;
        Below below{key, ScanInput{kind, entry.path(), NameOf(key), error ? 0 : size, {}}};
        m_found.push_back(std::move(below));
    }

    void AddProblem(const fs::path& path, const std::string& key, std::string problem) {
        m_found.push_back(
            Below{key, ScanInput{InputKind::Unreadable, path, NameOf(key), 0, std::move(problem)}});
    }

    std::string NameOf(const std::string& key) const {
        if (key.empty()) {
            return m_argument;
        }
        const char last = m_argument.empty() ? '/' : m_argument.back();
        return last == '/' || last == '\\' ? m_argument + key : m_argument + "/" + key;
    }

    const std::string& m_argument;
    bool m_sizes;
    Walk& m_walk;
    std::vector<Below> m_found;
};

}  // namespace

bool IsMaildir(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder / "cur", error) && fs::is_directory(folder / "new", error);
}

Walk WalkPaths(const std::vector<std::string>& arguments, bool recursive, bool sizes) {
    Walk walk;
    for (const std::string& argument : arguments) {
        if (argument == "-") {
            walk.inputs.push_back(ScanInput{InputKind::Named, fs::path(), argument, 0, {}});
            continue;
        }
        const fs::path path(argument);
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error) {
            walk.inputs.push_back(ScanInput{InputKind::Unreadable, path, argument, 0,
                                            "cannot read: " + error.message()});
            continue;
        }
        if (!fs::is_directory(status)) {
            const std::uintmax_t size =
                fs::is_regular_file(status) ? fs::file_size(path, error) : 0;
            walk.inputs.push_back(
                ScanInput{InputKind::Named, path, argument, error ? 0 : size, {}});
            continue;
        }
        ArgumentWalk below(argument, sizes, walk);
        if (IsMaildir(path)) {
            below.Maildir(path, std::string());
        } else if (recursive) {
            below.Recursive(path);
        } else {
            walk.inputs.push_back(ScanInput{
                InputKind::Unreadable, path, argument, 0,
                "it is a folder but not a Maildir (-r reads every message below a folder)"});
        }
        below.Finish();
    }
    return walk;
}

}  // namespace zuattach::cli
