// The folders of a walk, opened again from the argument down by their names alone, so that no
// link below an argument is followed, whatever another user swaps there meanwhile.
#ifndef ZUATTACH_TOOL_FOLDER_OPENER_H
#define ZUATTACH_TOOL_FOLDER_OPENER_H

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "os/platform.h"

namespace zuattach::cli {

// An argument of a walk that is a folder, or a folder below one, as the walk found it.
struct WalkFolder {
    const WalkFolder* parent = nullptr;  // null for an argument
    std::string name;                    // its name in its parent; empty for an argument
    // The argument's path, and below it the names down to the folder: an argument is opened
    // by it, a folder below only told by it.
    std::filesystem::path path;
    FileIdentity identity;  // of the folder the walk listed
    std::size_t depth = 0;  // 0 for an argument
};

// Opens the folders of a walk: an argument by its path, links followed (the user named it),
// each folder below from its parent by its name, a link never followed (OpenFolderIn), and each
// checked to be the folder the walk found there (its identity). The folders of the last line
// it went down stay open for the next call, at most kFoldersKept of them: the files of one
// folder cost one open each, as the folders below one folder do. The folders open are its own
// and are closed with it; one opener serves one thread.
class FolderOpener {
  public:
    static constexpr std::size_t kFoldersKept = 8;

    FolderOpener() = default;
    ~FolderOpener() { Close(); }
    FolderOpener(const FolderOpener&) = delete;
    FolderOpener& operator=(const FolderOpener&) = delete;

    // `folder` open, in `handle`, until the next call. NotFolder when it or a folder above it
    // is no longer the folder the walk found: a link, anything but a folder, another folder.
    FolderOutcome Open(const WalkFolder& folder, const FolderHandle*& handle, std::string& reason);
    // As Open, for a folder that the walk opens the first time: it is taken as it is found,
    // and its identity noted in `folder`.
    FolderOutcome OpenFirst(WalkFolder& folder, const FolderHandle*& handle, std::string& reason);
    // The file `name` of `folder`, opened as OpenFileIn opens it; NotRegular also when the
    // folder is no longer the one the walk found.
    ReadOutcome OpenFile(const WalkFolder& folder, const std::string& name, std::FILE*& stream,
                         std::string& reason);
    // Closes the folders open.
    void Close();

  private:
    struct Held {
        const WalkFolder* folder;
        FolderHandle handle;
    };

    FolderOutcome Reach(const WalkFolder& folder, FileIdentity* first, const FolderHandle*& handle,
                        std::string& reason);
    void Hold(const WalkFolder& folder, const FolderHandle& handle);
    void DropLast();

    // A line of folders, each the parent of the next.
    std::vector<Held> m_held;
};

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_FOLDER_OPENER_H
