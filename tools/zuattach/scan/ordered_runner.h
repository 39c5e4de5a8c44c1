// Tasks run by worker threads, their results handed back in the order the tasks were given.
#ifndef ZUATTACH_TOOL_ORDERED_RUNNER_H
#define ZUATTACH_TOOL_ORDERED_RUNNER_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace zuattach::cli {

template <typename Result>
class OrderedRunner {
  public:
    using Task = std::function<Result()>;
    // Gives a task to the workers; false when the run stops, and the producer should return.
    using Submit = std::function<bool(Task)>;
    using Producer = std::function<void(const Submit&)>;
    // Takes each result, in the order of the tasks; false stops the run.
    using Consumer = std::function<bool(Result&&)>;
    using Idle = std::function<void()>;

    // Runs `produce` on the calling thread and the tasks on at most `workers` threads (at
    // least 1), calls `consume` for each result and `idle` about every `idlePeriod` while the
    // consumer waits. A run of one task starts no thread: the task runs and its result is
    // consumed on the calling thread once the producer has returned. From the second task on,
    // the consumer runs on a thread of its own, and a worker is started for a task that no
    // idle worker takes, so no more workers run than tasks were given. A thread that the system
    // cannot start (a limit of processes or of memory) is done without: the run goes on with
    // the workers it has, with none the calling thread does each task as it is given, and
    // without the consumer's thread it also consumes each result at once. At most `maxInFlight`
    // tasks (at least 1) are between their submission and the end of their consumption: a
    // submission waits for room. An exception of any of them (memory running out) stops the
    // run, and Run throws the first one once every thread has ended. Returns the number of
    // workers started.
    static unsigned Run(unsigned workers, std::size_t maxInFlight, const Producer& produce,
                        const Consumer& consume, const Idle& idle = Idle(),
                        std::chrono::milliseconds idlePeriod = std::chrono::milliseconds(100)) {
        OrderedRunner runner(maxInFlight < 1 ? 1 : maxInFlight, workers < 1 ? 1 : workers, consume,
                             idle, idlePeriod);
        runner.Guarded(
            [&] { produce([&runner](Task task) { return runner.Give(std::move(task)); }); });
        runner.Finish();
        if (runner.m_failure) {
            std::rethrow_exception(runner.m_failure);
        }
        return static_cast<unsigned>(runner.m_workers.size());
    }

  private:
    OrderedRunner(std::size_t maxInFlight, unsigned maxWorkers, const Consumer& consume,
                  const Idle& idle, std::chrono::milliseconds idlePeriod)
        : m_results(maxInFlight),
          m_maxWorkers(maxWorkers),
          m_consume(consume),
          m_idle(idle),
          m_idlePeriod(idlePeriod) {}

    // The first task waits for a second one: alone, it runs on the calling thread. False when
    // the consumer's thread cannot be started.
    bool StartThreads() {
        try {
            m_consumer = std::thread(
                [this] { Guarded([this] { Consume(m_consume, m_idle, m_idlePeriod); }); });
        } catch (const std::system_error&) {
            return false;
        }
        m_threaded = true;
        return true;
    }

    // False when the system cannot start one more thread.
    bool StartWorker() {
        try {
            m_workers.emplace_back([this] { Guarded([this] { Work(); }); });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    // Without the consumer's thread: the task runs and its result is consumed here.
    bool RunHere(Task task) {
        Result result = task();
        task = Task();
        if (!m_consume(std::move(result))) {
            m_stopped = true;
            return false;
        }
        return true;
    }

    // Ends the run on the calling thread, once the producer has returned.
    void Finish() {
        if (!m_threaded) {
            if (m_held && !m_stopped) {
                Guarded([this] {
                    Result result = m_held();
                    m_held = Task();
                    m_consume(std::move(result));
                });
            }
            return;
        }
        EndProduction();
        m_consumer.join();
        for (std::thread& worker : m_workers) {
            worker.join();
        }
    }

    // Runs `step`; an exception it throws is kept and stops the run.
    template <typename Step>
    void Guarded(const Step& step) {
        try {
            step();
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_failure) {
                m_failure = std::current_exception();
            }
            StopLocked();
        }
    }

    // Tasks not started never run: they go now, with what they hold (a message's turn that
    // a running task may wait for).
    void StopLocked() {
        m_stopped = true;
        m_pending.clear();
        m_roomFree.notify_all();
        m_taskGiven.notify_all();
        m_resultReady.notify_all();
    }

    // Each side sleeps on a condition of its own and is woken only when what it waits for may
    // have come: messages are small and many, and waking every thread for every change would
    // cost more than the work.
    bool Give(Task task) {
        if (m_unthreaded) {
            return RunHere(std::move(task));
        }
        if (!m_threaded) {
            if (!m_held) {
                m_held = std::move(task);
                return true;
            }
            if (!StartThreads()) {
                m_unthreaded = true;
                return RunHere(std::exchange(m_held, Task())) && RunHere(std::move(task));
            }
            if (!Give(std::move(m_held))) {
                return false;
            }
            m_held = Task();
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stopped && m_submitted - m_consumed >= m_results.size()) {
            m_producerWaits = true;
            m_roomFree.wait(lock);
            m_producerWaits = false;
        }
        if (m_stopped) {
            return false;
        }
        m_pending.emplace_back(m_submitted++, std::move(task));
        if (m_idleWorkers > 0) {
            m_taskGiven.notify_one();
            return true;
        }
        lock.unlock();
        // Only the producer starts workers, so the list of them is its own.
        if (m_workers.size() < m_maxWorkers && !m_workersRefused && !StartWorker()) {
            m_workersRefused = true;
        }
        if (m_workers.empty()) {
            // No worker could be started: this thread does the task, as a worker would.
            WorkOne();
        }
        return true;
    }

    void EndProduction() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_produced = true;
        m_taskGiven.notify_all();
        m_resultReady.notify_one();
    }

    void Work() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            while (!m_stopped && !m_produced && m_pending.empty()) {
                ++m_idleWorkers;
                m_taskGiven.wait(lock);
                --m_idleWorkers;
            }
            if (m_stopped || m_pending.empty()) {
                return;
            }
            RunPending(lock);
        }
    }

    // The next task waiting, on the calling thread.
    void WorkOne() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_stopped && !m_pending.empty()) {
            RunPending(lock);
        }
    }

    // Runs the first task waiting and puts its result in its place; `lock` is held before and
    // after, not while the task runs.
    void RunPending(std::unique_lock<std::mutex>& lock) {
        auto [number, task] = std::move(m_pending.front());
        m_pending.pop_front();
        lock.unlock();
        Result result = task();
        task = Task();  // what the task holds goes before the result waits its turn
        lock.lock();
        m_results[number % m_results.size()] = std::move(result);
        if (number == m_consumed && m_consumerWaits) {
            m_resultReady.notify_one();
        }
    }

    void Consume(const Consumer& consume, const Idle& idle, std::chrono::milliseconds idlePeriod) {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (m_stopped) {
                return;  // a thread failed
            }
            std::optional<Result>& next = m_results[m_consumed % m_results.size()];
            if (!next.has_value()) {
                if (m_produced && m_consumed == m_submitted) {
                    return;  // every task is consumed
                }
                m_consumerWaits = true;
                const bool woken =
                    m_resultReady.wait_for(lock, idlePeriod) == std::cv_status::no_timeout;
                m_consumerWaits = false;
                if (!woken && !next.has_value() && idle) {
                    lock.unlock();
                    idle();
                    lock.lock();
                }
                continue;
            }
            Result result = std::move(*next);
            next.reset();
            lock.unlock();
            const bool goOn = consume(std::move(result));
            lock.lock();
            ++m_consumed;
            if (m_producerWaits) {
                m_roomFree.notify_one();
            }
            if (!goOn) {
                StopLocked();
                return;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_roomFree;     // the producer waits for room
    std::condition_variable m_taskGiven;    // idle workers wait for a task
    std::condition_variable m_resultReady;  // the consumer waits for the next result
    std::deque<std::pair<std::uint64_t, Task>> m_pending;
    std::vector<std::optional<Result>> m_results;  // by task number, modulo its size
    std::uint64_t m_submitted = 0;
    std::uint64_t m_consumed = 0;
    unsigned m_idleWorkers = 0;
    bool m_producerWaits = false;
    bool m_consumerWaits = false;
    bool m_produced = false;
    bool m_stopped = false;
    std::exception_ptr m_failure;

    const unsigned m_maxWorkers;
    const Consumer& m_consume;
    const Idle& m_idle;
    const std::chrono::milliseconds m_idlePeriod;
    // Before the second task: the first one, held.
    bool m_threaded = false;
    bool m_unthreaded = false;      // the consumer's thread could not be started
    bool m_workersRefused = false;  // the system refused a worker: no more are tried
    Task m_held;
    std::thread m_consumer;
    std::vector<std::thread> m_workers;
};

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_ORDERED_RUNNER_H
