/*
 * Queues file jobs and runs them one at a time on a single thread, in the order given. The public
 * calls fill in a Job and push it; Run takes each from the front and hands it to Do, which keeps a
 * failure in the File instead of reporting it to the caller. The queue, the free buffers and the
 * flags are shared under one mutex, which is released while a job's work is done. A file needs
 * Create, then its writes, then Finish, before WaitFor can return for it.
 */
#include "scan/file_writer.h"

#include <system_error>
#include <utility>

namespace zuattach::cli {
namespace {

// At most 1 MiB waits to be written: enough for the writing to keep up with the scan, little
// to hold.
constexpr std::size_t kMostJobs = 16;

}  // namespace

FileWriter::FileWriter() {
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to be had (ulimit -u): the caller does the work itself.
    }
}

FileWriter::~FileWriter() {
    if (!Started()) {
        return;
    }
    {
        // Set under the lock, so that Run cannot check for it, miss it and then go to sleep past
        // the notification.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_work.notify_one();
    m_thread.join();
}

void FileWriter::Task(std::function<void()> task) {
    Job job;
    job.step = Step::kTask;
    job.task = std::move(task);
    Push(std::move(job));
}

void FileWriter::Create(const std::shared_ptr<File>& file, const FolderRef& folder,
                        const Status* folderFailure) {
    Job job;
    job.step = Step::kCreate;
    job.file = file;
    job.folder = &folder;
    job.folderFailure = folderFailure;
    Push(std::move(job));
}

std::unique_ptr<char[]> FileWriter::Buffer() {
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_waiting;
    // The limit holds back only this call; Push never waits. With 16 jobs of whatever kind queued,
    // the caller sleeps until Run has taken one out, leaving 15, and has finished it.
    m_done.wait(lock, [&] { return m_jobs.size() < kMostJobs; });
    --m_waiting;
    if (!m_free.empty()) {
        std::unique_ptr<char[]> buffer = std::move(m_free.back());
        m_free.pop_back();
        return buffer;
    }
    lock.unlock();
    return std::unique_ptr<char[]>(new char[kBufferSize]);
}

void FileWriter::Write(const std::shared_ptr<File>& file, std::unique_ptr<char[]> buffer,
                       std::size_t size) {
    Job job;
    job.step = Step::kWrite;
    job.file = file;
    job.buffer = std::move(buffer);
    job.size = size;
    Push(std::move(job));
}

void FileWriter::Finish(const std::shared_ptr<File>& file, unsigned permissions) {
    Job job;
    job.step = Step::kFinish;
    job.file = file;
    job.permissions = permissions;
    Push(std::move(job));
}

void FileWriter::Push(Job job) {
    bool idle = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
        // If false, the writer is busy and looks at the queue again under the lock before it
        // sleeps, so no job is missed.
        idle = m_idle;
    }
    // Woken only when it waits: a call per piece would cost more than the writing saves.
    if (idle) {
        m_work.notify_one();
    }
}

void FileWriter::WaitFor(const std::vector<std::shared_ptr<File>>& files) {
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_waiting;
    for (const std::shared_ptr<File>& file : files) {
        // Never ends for a file whose Finish was not queued, nor when called from a Task, which
        // would block the very thread it waits for.
        m_done.wait(lock, [&] { return file->finished; });
    }
    --m_waiting;
}

void FileWriter::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_idle = true;
        m_work.wait(lock, [&] { return !m_jobs.empty() || m_stopping; });
        m_idle = false;
        if (m_jobs.empty()) {
            return;  // stopping, and everything done
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        Do(job);
        lock.lock();
        // Set under the lock after Do, so a waiter that sees it also sees the file's other fields.
        if (job.step == Step::kFinish) {
            job.file->finished = true;
        }
        if (job.buffer) {
            m_free.push_back(std::move(job.buffer));
        }
        if (m_waiting > 0) {
            m_done.notify_all();
        }
    }
}

// On the writer's thread; a file is read by its saver only once it is finished.
void FileWriter::Do(Job& job) {
    if (job.step == Step::kTask) {
        job.task();
        return;
    }
    File& file = *job.file;
    std::string reason;
    switch (job.step) {
        case Step::kTask:
            return;
        case Step::kCreate:
            // Read when the job runs, not when it is queued, so a Task queued earlier can still
            // set it.
            if (job.folderFailure != nullptr && *job.folderFailure) {
                file.failed = true;
                file.noFolder = true;
                file.reason = (*job.folderFailure)->message;
                return;
            }
            file.made = CreateProvisional(*job.folder, file.provisional, file.descriptor, reason);
            if (!file.made) {
                file.failed = true;
                file.reason = reason;
            }
            return;
        case Step::kWrite:
            if (!file.failed && !WriteAll(file.descriptor, job.buffer.get(), job.size, reason)) {
                file.failed = true;
                file.reason = reason;
            }
            return;
        case Step::kFinish:
            if (file.descriptor < 0) {
                return;  // never made
            }
            // The close's own reason is dropped here, which keeps the first failure's text.
            if (file.failed) {
                CloseFile(file.descriptor, reason);
            } else if (!FinishProvisional(file.descriptor, job.permissions, reason)) {
                file.failed = true;
                file.reason = reason;
            }
            file.descriptor = -1;
            return;
    }
}

}  // namespace zuattach::cli
