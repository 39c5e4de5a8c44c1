// Output of the tool: standard output, or files written whole or not at all.
#ifndef ZUATTACH_TOOL_OUTPUT_FILE_H
#define ZUATTACH_TOOL_OUTPUT_FILE_H

#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "os/platform.h"

namespace zuattach::cli {

// A file that the outputs write, for a command that also reads files: the file itself where it
// exists already, and the folder it is in with its name there, where the system can tell.
struct WrittenFile {
    bool exists = false;
    FileIdentity file;
    bool placed = false;
    FileIdentity folder;
    std::string name;
};

// The outputs of one command. Open() opens them before the input is read, as a shell's `>`
// opens its file before the command runs, so that a file the user cannot write is refused
// first:
// - a regular file (or a link to one) is replaced: a temporary file beside it (beside the
//   link's target) takes the text and is then renamed over it, so a failure leaves no file
//   half-written and an existing file as it was; the new file keeps the old one's permission
//   bits, and its owner and group where the process may. A missing file is made the same way,
//   with the mode the umask gives.
// - anything else (a device such as /dev/null, a FIFO, a terminal) is written in place.
// Until they are renamed, the temporary files are removed when the outputs go away (a failed
// command, an exception) and when SIGINT, SIGTERM or SIGHUP ends the tool (POSIX).
class OutputFiles {
  public:
    OutputFiles() = default;
    ~OutputFiles();
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;

    // Opens each path, "-" for standard output. Fails with status 4 when one cannot be written,
    // and with status 2 when two of them are the same file (by device and inode, whatever the
    // spelling or the links): one text would be lost. Devices and FIFOs may take two outputs.
    Status Open(const std::vector<std::string>& paths);

    // Writes `contents[i]` to the i-th path given to Open, one text for each: first the temporary
    // files, then the files written in place, then the renames, standard output last, once every
    // file is in place.
    Status Write(const std::vector<std::string_view>& contents);

    // The one output opened, written as its text comes (a scan of many messages): Append writes
    // the next piece (into the temporary file of a file that is replaced), Finish ends the
    // output (renames the temporary file over the file). An output that is not finished is not
    // made, as with Write.
    Status Append(std::string_view bytes);
    Status Finish();

    // The files the outputs write: standard output when it is a regular file, a file replaced
    // and its temporary file; not devices and FIFOs, which are no input's file.
    std::vector<WrittenFile> Written() const;

  private:
    enum class Kind { kStandardOutput, kInPlace, kReplace };

    struct Opened {
        std::string path;  // as the user gave it, for messages
        Kind kind = Kind::kStandardOutput;
        int descriptor = -1;    // the file itself (InPlace), the temporary file (Replace)
        std::string target;     // Replace: the file renamed over, links resolved
        std::string temporary;  // Replace
        bool existed = false;   // Replace: the target was there
        bool renamed = false;
        // Which file the output is, when the system can tell: the file itself, or for a file
        // yet to be made its folder and `name`.
        bool identified = false;
        FileIdentity identity;
        std::string name;
        bool regular = false;  // a regular file (standard output may be one)
    };

    Status OpenOne(const std::string& path);
    Status CheckDistinct() const;
    Status CloseAndRename(Opened& output);

    std::vector<Opened> m_outputs;
};

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_OUTPUT_FILE_H
