// A scan of paths as an iterator: the tasks of InputTasks run on the thread that asks for the
// next message, or on worker threads, their messages handed out in the order of the tasks.
// Nothing here touches Python: the caller releases the GIL around Next() and Close().
#ifndef ZUATTACH_PYTHON_PATH_SCAN_H
#define ZUATTACH_PYTHON_PATH_SCAN_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "input_tasks.h"

namespace zuattach::python {

class PathScan {
  public:
    // `workers` 1: the tasks run in Next(); more: on that many threads, with a thread that
    // makes the tasks ahead of them, at most 2 per worker waiting to be handed out.
    PathScan(cli::Walk walk, ScanOptions options, unsigned workers);
    ~PathScan();
    PathScan(const PathScan&) = delete;
    PathScan& operator=(const PathScan&) = delete;

    // The next message; false after the last, and after Close(). Rethrows what a task or the
    // making of the tasks threw (std::bad_alloc), in its place. Safe to call from several
    // threads.
    bool Next(ScannedItem& item);

    // Stops the threads and waits for them; the tasks running finish first.
    void Close();

  private:
    // A task's messages, once it has run.
    struct Slot {
        bool done = false;
        std::vector<ScannedItem> items;
        std::exception_ptr failure;  // what the task threw (memory running out)
    };

    bool Closed();
    bool NextTask(ScanTask& task);
    void Produce();
    void Work();

    InputTasks m_tasks;
    unsigned m_workers;
    std::mutex m_nextMutex;           // one caller of Next() at a time
    std::deque<ScannedItem> m_items;  // of the task handed out last, not yet given

    // Shared with the threads, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Slot>> m_slots;  // in task order, handed out from the front
    std::deque<std::pair<std::shared_ptr<Slot>, ScanTask>> m_queue;  // waiting for a worker
    bool m_produced = false;                                         // every task has a slot
    bool m_closed = false;
    std::exception_ptr m_failure;
    std::vector<std::thread> m_threads;
};

}  // namespace zuattach::python

#endif  // ZUATTACH_PYTHON_PATH_SCAN_H
