/*
 * Runs scan tasks and hands out their messages in task order, on the caller's thread or on
 * workers. With several workers, Produce() gives each task a slot, placed both in m_slots and in
 * m_queue; Work() takes tasks from the queue and fills their slots in whatever order they finish.
 * Next() takes slots only from the front of m_slots, which restores the order. All waits share
 * m_changed, so every change is announced with notify_all().
 */
#include "path_scan.h"

#include <utility>

namespace zuattach::python {
namespace {

// Files to a task on worker threads: a task per small message would cost more in waking
// threads than the scan. Alone, one file per task hands out each message as it is read.
constexpr std::size_t kBatchFiles = 32;

}  // namespace

// A worker count of 0 is treated as 1. For 4 workers, 5 threads start, one making tasks and four
// running them, with up to 32 files to a task.
PathScan::PathScan(cli::Walk walk, ScanOptions options, unsigned workers)
    : m_tasks(std::move(walk), options, workers > 1 ? kBatchFiles : 1),
      m_workers(workers > 1 ? workers : 1) {
    if (m_workers == 1) {
        return;
    }
    // Should a thread fail to start, those started are stopped before the exception leaves.
    try {
        m_threads.emplace_back([this] { Produce(); });
        for (unsigned i = 0; i < m_workers; ++i) {
            m_threads.emplace_back([this] { Work(); });
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, and destroying a
        // joinable std::thread ends the program, so the threads are joined here.
        Close();
        throw;
    }
}

PathScan::~PathScan() {
    Close();
}

void PathScan::Close() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, so that a thread that has just tested its condition and is about to
        // wait cannot miss the wake-up.
        m_closed = true;
        m_queue.clear();
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads) {
        // Joined threads stay in the vector, so this test is what lets Close() run a second time
        // from the destructor.
        if (thread.joinable()) {
            thread.join();
        }
    }
}

// Makes a task on the producer thread without holding m_mutex, so workers and Next() go on
// meanwhile. An exception is kept for Next() and ends production like a last task.
bool PathScan::NextTask(ScanTask& task) {
    try {
        return m_tasks.Next(task);
    } catch (...) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_failure = std::current_exception();
        return false;
    }
}

void PathScan::Produce() {
    const std::size_t ahead = 2 * static_cast<std::size_t>(m_workers);
    for (;;) {
        ScanTask task;
        const bool more = NextTask(task);
        std::unique_lock<std::mutex> lock(m_mutex);
        if (more) {
            // Counts slots not yet handed out, whether waiting, running or done. With 4 workers
            // the ninth task waits until Next() has taken one of 8, which bounds memory when the
            // caller is slow.
            m_changed.wait(lock, [&] { return m_closed || m_slots.size() < ahead; });
        }
        if (!more || m_closed) {
            m_produced = true;
            lock.unlock();
            m_changed.notify_all();
            return;
        }
        // The slot enters both queues under one lock, so no worker can finish a task that Next()
        // cannot see.
        auto slot = std::make_shared<Slot>();
        m_slots.push_back(slot);
        m_queue.emplace_back(std::move(slot), std::move(task));
        lock.unlock();
        m_changed.notify_all();
    }
}

void PathScan::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_closed || m_produced || !m_queue.empty(); });
        // After production ends, workers still drain the queue and leave once it is empty; after
        // Close() they leave at once.
        if (m_closed || m_queue.empty()) {
            return;
        }
        auto [slot, task] = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        std::vector<ScannedItem> items;
        std::exception_ptr failure;
        try {
            items = task();
        } catch (...) {
            // An exception leaving a thread function would end the program, so it travels to
            // Next() in the slot.
            failure = std::current_exception();
        }
        lock.lock();
        slot->items = std::move(items);
        slot->failure = failure;
        slot->done = true;
        m_changed.notify_all();
    }
}

bool PathScan::Closed() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_closed;
}

bool PathScan::Next(ScannedItem& item) {
    const std::lock_guard<std::mutex> one(m_nextMutex);
    // Loops because a task may yield no messages at all; returning then would look like the end.
    while (m_items.empty()) {
        std::vector<ScannedItem> items;
        if (m_workers == 1) {
            ScanTask task;
            if (Closed() || !m_tasks.Next(task)) {
                return false;
            }
            items = task();
        } else {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] {
                return m_closed || (!m_slots.empty() && m_slots.front()->done) ||
                       (m_slots.empty() && m_produced);
            });
            // Reached with no slots only once production has ended, so a failure in making tasks
            // surfaces after the messages of all earlier tasks. The exchange lets it be thrown
            // once.
            if (m_closed || m_slots.empty()) {
                if (m_failure) {
                    std::rethrow_exception(std::exchange(m_failure, nullptr));
                }
                return false;
            }
            const std::shared_ptr<Slot> slot = std::move(m_slots.front());
            m_slots.pop_front();
            // The slot has already been removed, so a call after this exception continues with the
            // following task.
            if (slot->failure) {
                lock.unlock();
                m_changed.notify_all();
                std::rethrow_exception(slot->failure);
            }
            items = std::move(slot->items);
            lock.unlock();
            // Wakes the producer, which may be waiting for room in m_slots.
            m_changed.notify_all();
        }
        for (ScannedItem& scanned : items) {
            m_items.push_back(std::move(scanned));
        }
    }
    item = std::move(m_items.front());
    m_items.pop_front();
    return true;
}

}  // namespace zuattach::python
