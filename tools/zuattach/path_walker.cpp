/*
 * Turns the command line's paths into one list of inputs to scan. WalkPaths takes the arguments in
 * order: "-" and files become inputs directly, while a folder gets an ArgumentWalk, which gathers
 * what lies below it in m_found and appends it, sorted, in Finish. Trouble with a path or a folder
 * becomes an Unreadable input in the same list, so the walk goes on past it. Inputs found in
 * folders point at paths kept in the Walk, which therefore has to outlive their use.
 */
#include "path_walker.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform.h"

namespace zuattach::cli {
namespace {

namespace fs = std::filesystem;

// One input found below an argument, with its path below it ('/' between the parts), by which
// the inputs are ordered.
struct Below {
    // Relative to the argument and free of its spelling; empty when the entry stands for the
    // argument itself.
    std::string key;
    ScanInput input;
};

// Serves one argument. It holds references to the argument and the walk, so both must outlive it,
// and what it found reaches the walk only through Finish.
class ArgumentWalk {
  public:
    ArgumentWalk(const std::string& argument, bool sizes, Walk& walk)
        : m_argument(argument), m_sizes(sizes), m_walk(walk) {}

    // Reads the Maildir's own messages, then those of the folders directly inside it whose names
    // start with a dot, if they are Maildirs too. Such a folder ".Sent" gives keys like
    // ".Sent/cur/name". The children go to MaildirFiles and not back to this method, so nothing
    // deeper is read, and other entries are passed over without being counted as skipped.
    void Maildir(const fs::path& folder, const std::string& prefix) {
        MaildirFiles(folder, prefix);
        List(folder, prefix, [&](const FolderEntry& entry, const fs::path& listed) {
            if (entry.name.size() > 1 && entry.name[0] == '.' && entry.type == EntryType::Folder) {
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
            // Moved out before pop_back destroys the element, and before the visitor below adds
            // folders, which may move the vector's storage.
            const auto [folder, prefix] = std::move(folders.back());
            folders.pop_back();
            List(folder, prefix, [&](const FolderEntry& entry, const fs::path& listed) {
                if (entry.type != EntryType::Folder) {
                    AddFile(InputKind::Found, entry, listed, prefix + entry.name);
                    return;
                }
                fs::path child = listed / fs::u8path(entry.name);
                if (IsMaildir(child)) {
                    // A Maildir is read here in full and not put on the list; otherwise its cur
                    // and new would be walked a second time as plain folders.
                    Maildir(child, prefix + entry.name + "/");
                } else {
                    folders.emplace_back(std::move(child), prefix + entry.name + "/");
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
        // The order is by bytes, with '/' as a plain character: "a.txt" comes before "a/b", and
        // that before "a0". It makes the result independent of the order in which the system lists
        // a folder.
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return m_found[a].key < m_found[b].key; });
        m_walk.inputs.reserve(m_walk.inputs.size() + order.size());
        for (std::size_t i : order) {
            m_walk.inputs.push_back(std::move(m_found[i].input));
        }
    }

  private:
    // Calls visit(entry, folder) for each entry of the folder, the folder as the walk keeps it.
    template <typename Visit>
    void List(const fs::path& folder, const std::string& prefix, Visit visit) {
        std::vector<FolderEntry> entries;
        std::string reason;
        if (!ListFolder(folder, m_sizes, entries, reason)) {
            // The key of a folder is its prefix without the final '/': "x/cur/" gives "x/cur". The
            // top folder has an empty prefix, from which nothing may be taken, as size() - 1 would
            // wrap.
            const std::string key = prefix.empty() ? prefix : prefix.substr(0, prefix.size() - 1);
            AddProblem(folder, key, "cannot list the folder: " + reason);
            return;
        }
        // AddFile stores the address of this copy in each input, so the container has to keep its
        // elements in place while it grows.
        const fs::path& kept = m_walk.folders.emplace_back(folder);
        for (const FolderEntry& entry : entries) {
            visit(entry, kept);
        }
    }

    void MaildirFiles(const fs::path& folder, const std::string& prefix) {
        for (const char* part : {"cur", "new"}) {
            const std::string partPrefix = prefix + part + "/";
            List(folder / part, partPrefix, [&](const FolderEntry& entry, const fs::path& listed) {
                // Names starting with '.' are not messages in a Maildir.
                if (entry.name[0] != '.') {
                    AddFile(InputKind::MaildirFile, entry, listed, partPrefix + entry.name);
                }
            });
        }
    }

    // Anything but a regular file is counted and dropped. `folder` must be the path kept by List,
    // not a temporary, because its address goes into the input.
    void AddFile(InputKind kind, const FolderEntry& entry, const fs::path& folder,
                 const std::string& key) {
        if (entry.type != EntryType::File) {
            ++m_walk.skipped;
            return;
        }
        ScanInput input;
        input.kind = kind;
        input.folder = &folder;
        input.fileName = entry.name;
        input.name = NameOf(key);
        input.size = entry.size;
        m_found.push_back(Below{key, std::move(input)});
    }

    void AddProblem(const fs::path& path, const std::string& key, std::string problem) {
        ScanInput input;
        input.kind = InputKind::Unreadable;
        input.path = path;
        input.name = NameOf(key);
        input.problem = std::move(problem);
        m_found.push_back(Below{key, std::move(input)});
    }

    // The name shown to the user: argument "mail" and key "cur/1" give "mail/cur/1", and so does
    // "mail/", which already ends in a separator. An empty argument gets no separator, as that
    // would turn a relative name into an absolute one.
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

// Both folders must be there; an error while looking counts as no.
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

Walk WalkPaths(const std::vector<std::string>& arguments, bool recursive, bool sizes) {
    Walk walk;
    for (const std::string& argument : arguments) {
        if (argument == "-") {
            walk.inputs.push_back(Argument(InputKind::Named, fs::path(), argument));
            continue;
        }
        const fs::path path(argument);
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error) {
            walk.inputs.push_back(Argument(InputKind::Unreadable, path, argument, 0,
                                           "cannot read: " + error.message()));
            continue;
        }
        if (!fs::is_directory(status)) {
            const std::uintmax_t size =
                fs::is_regular_file(status) ? fs::file_size(path, error) : 0;
            // A file whose size cannot be told stays an input with size 0, since file_size returns
            // the largest value on failure. Pipes and devices also get 0.
            walk.inputs.push_back(Argument(InputKind::Named, path, argument, error ? 0 : size));
            continue;
        }
        ArgumentWalk below(argument, sizes, walk);
        if (IsMaildir(path)) {
            below.Maildir(path, std::string());
        } else if (recursive) {
            below.Recursive(path);
        } else {
            walk.inputs.push_back(Argument(
                InputKind::Unreadable, path, argument, 0,
                "it is a folder but not a Maildir (-r reads every message below a folder)"));
        }
        below.Finish();
    }
    return walk;
}

}  // namespace zuattach::cli
