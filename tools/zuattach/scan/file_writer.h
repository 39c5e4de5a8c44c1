// The file work of `scan --extract` on a thread of its own, for a run with one worker: making
// each provisional file, writing it and closing it. The kernel's part of that (making the
// file, copying its content into the page cache, closing it) then overlaps the scan of the
// next content and of the next messages instead of following it. The jobs of a file are done
// in the order they were handed over; a file's failure is kept for it, and its later jobs are
// dropped.
#ifndef ZUATTACH_TOOL_FILE_WRITER_H
#define ZUATTACH_TOOL_FILE_WRITER_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/failure.h"
#include "os/platform.h"

namespace zuattach::cli {

class FileWriter {
  public:
    static constexpr std::size_t kBufferSize = std::size_t{64} << 10;

    // One provisional file: read by its saver once WaitFor has returned.
    struct File {
        bool made = false;
        std::string provisional;  // its name, once made
        int descriptor = -1;
        bool finished = false;  // written and closed, or given up
        bool failed = false;
        bool noFolder = false;  // its folder could not be made: `reason` is that failure's text
        std::string reason;     // the system's text
    };

    // Starts the thread; Started() is false when the system would not start one (the caller
    // then does the work itself).
    FileWriter();
    // Does what is left, then ends the thread.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    bool Started() const { return m_thread.joinable(); }

    // Runs `task` on the writer's thread, after the jobs handed over before it.
    void Task(std::function<void()> task);
    // Makes `file` as CreateProvisional makes one in `folder`, which must stay open until the
    // file is finished; when `folderFailure` holds a failure by then (a Task's), that is the
    // file's.
    void Create(const std::shared_ptr<File>& file, const FolderRef& folder,
                const Status* folderFailure);
    // A buffer of kBufferSize bytes to fill, waiting while the most that may wait are written.
    std::unique_ptr<char[]> Buffer();
    // The first `size` bytes of `buffer` to the file.
    void Write(const std::shared_ptr<File>& file, std::unique_ptr<char[]> buffer, std::size_t size);
    // Ends the file: FinishProvisional (its permission bits, the close).
    void Finish(const std::shared_ptr<File>& file, unsigned permissions);
    // Returns once each of the files is finished.
    void WaitFor(const std::vector<std::shared_ptr<File>>& files);

  private:
    enum class Step { kTask, kCreate, kWrite, kFinish };

    struct Job {
        Step step = Step::kWrite;
        std::shared_ptr<File> file;
        std::function<void()> task;         // kTask
        const FolderRef* folder = nullptr;  // kCreate
        const Status* folderFailure = nullptr;
        std::unique_ptr<char[]> buffer;  // kWrite
        std::size_t size = 0;
        unsigned permissions = 0;  // kFinish
    };

    void Run();
    void Do(Job& job);
    void Push(Job job);

    std::mutex m_mutex;
    std::condition_variable m_work;  // the writer waits for jobs
    std::condition_variable m_done;  // others wait for room or for a file
    bool m_idle = false;             // the writer waits on m_work
    int m_waiting = 0;               // threads waiting on m_done
    std::deque<Job> m_jobs;
    std::vector<std::unique_ptr<char[]>> m_free;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_FILE_WRITER_H
