// The inputs of `zuattach scan`: its arguments, and the files below the folders among them, in
// the order the output follows.
#ifndef ZUATTACH_TOOL_PATH_WALKER_H
#define ZUATTACH_TOOL_PATH_WALKER_H

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "mailbox/folder_opener.h"
#include "os/output_file.h"

namespace zuattach::cli {

enum class InputKind {
    kNamed,        // a file given by name, or standard input: a message or an mbox
    kMaildirFile,  // a file of a Maildir's cur/ or new/: one message
    kFound,        // a file below a folder walked with -r: read when it starts like a message
    kUnreadable,   // a path that cannot be read as asked; `problem` says why
    kNotMail       // a folder that is no Maildir, without -r; `problem` says so
};

struct ScanInput {
    InputKind kind = InputKind::kNamed;
    // An argument: its path, empty for standard input. A file below an argument: its folder,
    // which the walk keeps, and its name there (UTF-8 on Windows, its bytes on POSIX); it is
    // opened through its folder (FolderOpener), never by its path.
    std::filesystem::path path;
    const WalkFolder* folder = nullptr;
    std::string fileName;
    // As the output names it: the argument, then '/' and the path below it. A file below an
    // argument has the part before its name, which the walk keeps for the files of a folder,
    // in `namePrefix`, and `name` empty: a walk lists many.
    std::string name;
    const std::string* namePrefix = nullptr;
    std::uint64_t size = 0;  // as the walk found it, when asked; 0 for standard input
    std::string problem;     // Unreadable, NotMail: why ("cannot read: No such file or directory")

    bool IsStandardInput() const { return folder == nullptr && path.empty(); }
    std::string Name() const { return namePrefix != nullptr ? *namePrefix + fileName : name; }
    // The path of the file, to tell it.
    std::filesystem::path FullPath() const {
        return folder != nullptr ? folder->path / std::filesystem::u8path(fileName) : path;
    }
};

struct Walk {
    std::vector<ScanInput> inputs;
    // The arguments that are folders and the folders below them, each after its parent; a
    // deque, so that they stay where they are.
    std::deque<WalkFolder> folders;
    std::deque<std::string> namePrefixes;  // of the files of each folder listed
    // Entries below a folder that are neither files nor folders of the walk: links, devices,
    // FIFOs, sockets, and folders that had become one of those when they were opened.
    std::uint64_t skipped = 0;
};

// Called with a folder's path once it is listed, before a folder below it is opened.
using FolderListed = std::function<void(const std::filesystem::path& folder)>;

// The inputs of the arguments, in their order ("-" is standard input). A folder that is a
// Maildir (it holds the folders cur/ and new/, neither of them a link) gives the files of its cur/
// and new/ and those of its Maildir++ subfolders (.Name/ with their own cur/ and new/); tmp/ and
// names starting with '.' in cur/ and new/ are left alone. Any other folder is Unreadable without
// `recursive`; with it, every regular file below it is Found, except below the Maildirs among its
// folders, which are read as Maildirs. Below an argument, files come in the byte order of their
// paths relative to it (with '/'). An argument is followed where it leads, but no link below it is:
// each folder is opened from its parent by its name (FolderOpener) and listed through what was
// opened, and a folder that is a link, or has become something else but a folder since its parent
// was listed, is skipped and counted. A folder that cannot be listed is Unreadable in its place.
// Each file's size is looked up (for the batches of work and the progress line) where the listing
// does not tell it. The files of `leftOut` (the run's own output and its temporary file) are no
// inputs below a folder: they are left out, and not counted. `listed`, when given, is called as
// each folder is listed.
Walk WalkPaths(const std::vector<std::string>& arguments, bool recursive,
               const std::vector<WrittenFile>& leftOut = {}, const FolderListed& listed = nullptr);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_PATH_WALKER_H
