// The folders of `scan --extract` and how a file saved in them gets its name. Every name is made
// a local name by the library's rule (CZuMessageScanner::MakeLocalName), so it is one file name
// and never a path, and nothing lands outside the folder. A file is written under a provisional
// name and takes its own name only once it is complete, by a rename that never replaces what is
// there (unless asked to), so no link is followed and no half-written file has a name of its own.
#ifndef ZUATTACH_TOOL_SAVE_FOLDER_H
#define ZUATTACH_TOOL_SAVE_FOLDER_H

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "base/failure.h"
#include "os/platform.h"

namespace zuattach::cli {

// What --extract does when a name is there already.
enum class ExistingName {
    kNumber,     // the next free numbered name, "a (2).pdf" (the default)
    kOverwrite,  // the file there is replaced (never one this run saved)
    kSkip        // the attachment is not saved
};

// An open folder of --extract: the one named, or one made (or found) in it for a message.
class SaveFolder {
  public:
    SaveFolder() = default;
    ~SaveFolder();
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    // Opens the folder at `path`, making it when it is missing (not its parents), as
    // OpenFolder (platform.h) says. Files saved below get `files`; folders made get the same
    // bits with an execute bit beside each read bit, or all bits less the umask.
    Status Open(const std::string& path, const Permissions& files);

    // Makes the folder `name` (a local name) in this one, or opens the folder of that name
    // there. False in `isFolder` when something else has the name, which stays as it is.
    Status MakeOrOpen(const SaveFolder& parent, const std::string& name, bool& isFolder);

    // Removes this folder if the run made it and it is empty.
    void RemoveIfMadeAndEmpty(const SaveFolder& parent);

    const FolderRef& Ref() const { return m_ref; }
    // Its path for messages: the path given to Open, then '/' and the name below.
    const std::string& Shown() const { return m_shown; }
    // Its path below the folder opened, with '/' (empty for the one opened).
    const std::string& Relative() const { return m_relative; }
    const Permissions& Files() const { return m_files; }
    bool Made() const { return m_made; }

  private:
    void Named(const SaveFolder& parent, const std::string& name);

    FolderRef m_ref;
    std::string m_shown;
    std::string m_name;
    std::string m_relative;
    Permissions m_files;
    bool m_made = false;
};

// The names taken in one folder by this run, compared without regard to ASCII case (the
// library's local names are unique that way, as Windows folders compare), with the next number
// kept per name, so that n files or folders of one name are named in linear time.
class NameRegistry {
  public:
    // The numbers to try for `name`: from 1 (the name itself) on the first call, else from
    // the number after the last one taken.
    std::uint64_t FirstNumber(const std::string& name) const;
    bool IsTaken(const std::string& candidate) const;
    // `candidate` is `name` numbered `number`, taken now.
    void Take(const std::string& name, std::uint64_t number, const std::string& candidate);

  private:
    std::set<std::string> m_taken;
    std::map<std::string, std::uint64_t> m_next;
};

// `name` numbered as the library numbers local names: " (N)" before its last extension.
std::string NumberedFileName(const std::string& name, std::uint64_t number);

// What became of one file placed.
enum class Placed { kSaved, kSkipped, kFailed };

// Gives the provisional file `provisional` of `from` its name in `to`: `name`, or the numbers
// of NumberedFileName as `existing` says, skipping those `registry` holds and taking the one it
// gets. `savedAs` is then its path below the folder opened (when saved); `failure` says why it
// failed.
Placed PlaceFile(const SaveFolder& from, const std::string& provisional, const SaveFolder& to,
                 const std::string& name, ExistingName existing, NameRegistry& registry,
                 std::string& savedAs, std::string& failure);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_SAVE_FOLDER_H
