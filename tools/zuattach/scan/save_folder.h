// The folder of `scan --extract` and what is saved in it. Every name is made a local name by
// the library's rule (CZuMessageScanner::MakeLocalName), so it is one file name and never a
// path, and nothing lands outside the folder. No link is followed and nothing that exists is
// overwritten: a name that is taken gives the next free name the library numbers,
// "NAME (2).EXT", "NAME (3).EXT", ...
#ifndef ZUATTACH_TOOL_SAVE_FOLDER_H
#define ZUATTACH_TOOL_SAVE_FOLDER_H

#include <cstddef>
#include <string>

#include "base/failure.h"
#include "os/platform.h"

namespace zuattach::cli {

class SavedFile;

class SaveFolder {
  public:
    SaveFolder() = default;
    ~SaveFolder();
    SaveFolder(SaveFolder&& other) noexcept;
    SaveFolder& operator=(SaveFolder&& other) noexcept;
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    // Opens the folder at `path`, making it when it is missing (not its parents). Files made
    // below it get the permission bits `fileMode`, folders those bits with an execute bit beside
    // each read bit (POSIX).
    Status Open(const std::string& path, unsigned fileMode);

    // A new folder in this one, named `name` or the first free numbered name.
    Status MakeFolder(const std::string& name, SaveFolder& folder) const;

    // A new file in this one, named `name` or the first free numbered name, open for writing.
    Status CreateFile(const std::string& name, SavedFile& file) const;

    // Removes the folder `name` of this one if it is empty.
    void RemoveEmptyFolder(const std::string& name) const;

    // The folder's path for messages and the JSON form: the path given to Open, then '/' and
    // the name of each folder below.
    const std::string& Shown() const { return m_shown; }
    // The name this folder was made under in its parent (empty for the one opened).
    const std::string& Name() const { return m_name; }
    // Its path below the folder opened, with '/' (empty for the one opened).
    const std::string& Relative() const { return m_relative; }

  private:
    FolderRef m_ref;
    std::string m_shown;
    std::string m_name;
    std::string m_relative;
    unsigned m_fileMode = 0600;
};

// A file being saved. Finish() closes it; a file that is not finished is removed, so a failed
// write leaves no part of an attachment behind.
class SavedFile {
  public:
    SavedFile() = default;
    ~SavedFile();
    SavedFile(const SavedFile&) = delete;
    SavedFile& operator=(const SavedFile&) = delete;

    Status Write(const char* data, std::size_t size);
    Status Finish();

    const std::string& Shown() const { return m_shown; }
    // Its path below the folder opened, with '/'.
    const std::string& Relative() const { return m_relative; }

  private:
    friend class SaveFolder;
    void Abandon();

    FolderRef m_folder;  // the folder's, not owned: a file does not outlive its folder
    std::string m_name;
    std::string m_shown;
    std::string m_relative;
    int m_descriptor = -1;
};

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_SAVE_FOLDER_H
