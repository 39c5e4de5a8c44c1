// The inputs of a scan of paths turned into tasks, in the tool's order: a task scans a batch of
// message files, or one message of an mbox, which is split here as it is read, or stands for an
// input that cannot be read. What a task gives is what `zuattach scan` writes for it.
#ifndef ZUATTACH_PYTHON_INPUT_TASKS_H
#define ZUATTACH_PYTHON_INPUT_TASKS_H

#include <zuattach/zuattach.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "mailbox/folder_opener.h"
#include "mailbox/mbox_reader.h"
#include "mailbox/message_files.h"
#include "mailbox/path_walker.h"

namespace zuattach::python {

// One message of the scan, or one that cannot be read.
struct ScannedItem {
    std::string file;         // as the tool names it
    std::uint64_t index = 0;  // from 1 in an mbox, 0 for a message file
    Message message;
    cli::Status failure;  // set: the message could not be read or scanned
};

// Runs on any thread; never touches Python. Only std::bad_alloc escapes it.
using ScanTask = std::function<std::vector<ScannedItem>()>;

class InputTasks {
  public:
    // `walk` is read in its order; files are gathered `batchFiles` to a task (at least 1).
    InputTasks(cli::Walk walk, ScanOptions options, std::size_t batchFiles);
    ~InputTasks();
    InputTasks(const InputTasks&) = delete;
    InputTasks& operator=(const InputTasks&) = delete;

    // The next task; false after the last. Reads the first bytes of named and found files, and
    // the messages of an mbox, on the calling thread.
    bool Next(ScanTask& task);

  private:
    struct Mbox;

    void AddInput(const cli::ScanInput& input);
    void AddMboxMessage();
    // A task that stands alone, after the files gathered before it.
    void Add(ScanTask task);
    void AddFile(const cli::ScanInput& input, bool check);
    void Flush();

    cli::Walk m_walk;
    ScanOptions m_options;
    std::size_t m_batchFiles;
    std::size_t m_next = 0;
    std::vector<std::pair<const cli::ScanInput*, bool>> m_batch;  // (input, check its start)
    std::unique_ptr<Mbox> m_mbox;                                 // the mbox being split
    std::deque<ScanTask> m_ready;
    cli::FolderOpener m_folders;  // for the first bytes read here
};

// The scan of one message's bytes as the tool scans it: its Message, or the failure.
ScannedItem ScanBytes(std::string file, std::uint64_t index, std::string_view bytes,
                      const ScanOptions& options);

}  // namespace zuattach::python

#endif  // ZUATTACH_PYTHON_INPUT_TASKS_H
