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

class ArgumentWalk {
  public:
    ArgumentWalk(const std::string& argument, Walk& walk) : m_argument(argument), m_walk(walk) {}

    void Maildir(const fs::path& folder, const std::string& prefix) {
        MaildirFiles(folder, prefix);
        List(folder, prefix, [&](const fs::directory_entry& entry, const std::string& name) {
            std::error_code error;
            if (name.size() > 1 && name[0] == '.' && name != ".." &&
                fs::is_directory(entry.symlink_status(error)) && IsMaildir(entry.path())) {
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
                std::error_code error;
                const fs::file_status status = entry.symlink_status(error);
                if (fs::is_directory(status)) {
                    if (IsMaildir(entry.path())) {
                        Maildir(entry.path(), prefix + name + "/");
                    } else {
                        folders.emplace_back(entry.path(), prefix + name + "/");
                    }
                } else {
                    AddFile(InputKind::Found, entry, status, prefix + name);
                }
            });
        }
    }

    // The inputs found, in order, appended to the walk's.
    void Finish() {
        std::sort(m_found.begin(), m_found.end(),
                  [](const Below& a, const Below& b) { return a.key < b.key; });
        for (Below& below : m_found) {
            m_walk.inputs.push_back(std::move(below.input));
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
                         std::error_code error;
                         AddFile(InputKind::MaildirFile, entry, entry.symlink_status(error),
                                 partPrefix + name);
                     }
                 });
        }
    }

    void AddFile(InputKind kind, const fs::directory_entry& entry, const fs::file_status& status,
                 const std::string& key) {
        if (!fs::is_regular_file(status)) {
            ++m_walk.skipped;
            return;
        }
        std::error_code error;
        const std::uintmax_t size = entry.file_size(error);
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
    Walk& m_walk;
    std::vector<Below> m_found;
};

}  // namespace

bool IsMaildir(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder / "cur", error) && fs::is_directory(folder / "new", error);
}

Walk WalkPaths(const std::vector<std::string>& arguments, bool recursive) {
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
        ArgumentWalk below(argument, walk);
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
