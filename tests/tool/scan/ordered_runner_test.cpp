// The ordered runner: results in the order of the tasks whatever the number of workers, the
// bound on the tasks in flight, workers that run at once, a stop asked by the consumer, and
// the idle calls while it waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "scan/ordered_runner.h"

namespace zuattach::cli {
namespace {

using Runner = OrderedRunner<int>;
using namespace std::chrono_literals;

// Waits until `count` threads have arrived, or the time is up; true when they all did.
class Meeting {
  public:
    explicit Meeting(int count) : m_count(count) {}
    bool Arrive() {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_arrived;
        m_all.notify_all();
        // The wait gives up the mutex, so that the other threads can arrive, and tests the count
        // first, so the last one to arrive returns at once. The limit of 20 s turns tasks run one
        // after another into a failed test instead of a hang.
        return m_all.wait_for(lock, 20s, [&] { return m_arrived >= m_count; });
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_all;
    int m_count;
    // Guarded by m_mutex and never set back, so a Meeting serves for one gathering.
    int m_arrived = 0;
};

TEST(OrderedRunner, ResultsComeInTaskOrderWithinTheBound) {
    struct Case {
        unsigned workers;
        std::size_t maxInFlight;
    };
    // {1, 1} leaves no room for a second task, and {8, 3} has a bound below the number of workers,
    // so there the bound and not the workers limits what runs.
    const Case cases[] = {{1, 1}, {1, 2}, {2, 4}, {8, 16}, {8, 3}, {16, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.workers) + " workers, " + std::to_string(c.maxInFlight) +
                     " in flight");
        constexpr int kTasks = 300;
        std::atomic<long> started{0};
        std::atomic<long> consumed{0};
        std::atomic<long> mostInFlight{0};
        std::vector<int> order;
        Runner::Run(
            c.workers, c.maxInFlight,
            [&](const Runner::Submit& submit) {
                // A fixed seed per case repeats the same pauses in each run. The pauses of 0 to
                // 299 microseconds let later tasks end before earlier ones. The generator is used
                // by the submitting code alone; a task gets its pause by value.
                std::mt19937 random(c.workers);
                for (int i = 0; i < kTasks; ++i) {
                    const auto pause = std::chrono::microseconds(random() % 300);
                    ASSERT_TRUE(submit([&, i, pause] {
                        // A task counts as in flight from its start until its result is consumed:
                        // with 10 started and 7 consumed, 3 are.
                        const long inFlight = ++started - consumed.load();
                        long most = mostInFlight.load();
                        // Raises the maximum without a lock. A failed exchange loads the current
                        // value into `most`: with 5 in flight against 3, if another worker stores
                        // 6 first, `most` becomes 6 and the loop ends.
                        while (inFlight > most &&
                               !mostInFlight.compare_exchange_weak(most, inFlight)) {
                        }
                        std::this_thread::sleep_for(pause);
                        return i;
                    }));
                }
            },
            [&](int&& result) {
                // The vector has no lock, so the test relies on consumer calls that do not
                // overlap.
                order.push_back(result);
                ++consumed;
                return true;
            });
        std::vector<int> expected(kTasks);
        for (int i = 0; i < kTasks; ++i) {
            expected[i] = i;
        }
        EXPECT_EQ(order, expected);
        EXPECT_LE(mostInFlight.load(), static_cast<long>(c.maxInFlight));
        // A running task counts itself and cannot have been consumed yet, so less than 1 would
        // mean that nothing was measured.
        EXPECT_GE(mostInFlight.load(), 1);
    }
}

TEST(OrderedRunner, WorkersRunTasksAtOnce) {
    // No task can return 1 until all four are running, which takes four workers; the bound of 8
    // lets all four be submitted.
    Meeting meeting(4);
    std::vector<int> met;
    Runner::Run(
        4, 8,
        [&](const Runner::Submit& submit) {
            for (int i = 0; i < 4; ++i) {
                submit([&] { return meeting.Arrive() ? 1 : 0; });
            }
        },
        [&](int&& result) {
            met.push_back(result);
            return true;
        });
    EXPECT_EQ(met, (std::vector<int>{1, 1, 1, 1}));
}

TEST(OrderedRunner, TheConsumerStopsTheRun) {
    std::atomic<int> submitted{0};
    bool refused = false;
    std::vector<int> order;
    Runner::Run(
        3, 6,
        [&](const Runner::Submit& submit) {
            for (int i = 0; i < 100000; ++i) {
                // A refused submit is how the submitting side learns of the stop, and it has to
                // return by itself.
                if (!submit([i] { return i; })) {
                    refused = true;
                    return;
                }
                ++submitted;
            }
        },
        [&](int&& result) {
            order.push_back(result);
            // Result 4 is stored before the answer is false, so five results are expected, not
            // four.
            return result < 4;
        });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(refused);
    // Five consumed and at most six in flight: 11 of the 100000 tasks can have been accepted.
    EXPECT_LE(submitted.load(), 5 + 6);
}

TEST(OrderedRunner, IdleIsCalledWhileATaskRuns) {
    std::atomic<int> idles{0};
    std::vector<int> results;
    Runner::Run(
        1, 2,
        [&](const Runner::Submit& submit) {
            // Two tasks, because a single one would run on the calling thread, leaving nobody to
            // make idle calls meanwhile.
            for (int i = 0; i < 2; ++i) {
                submit([&] {
                    // The time limit ends the task even if idle calls never come; the result is
                    // then below 3 and the check fails.
                    const auto until = std::chrono::steady_clock::now() + 20s;
                    while (idles.load() < 3 && std::chrono::steady_clock::now() < until) {
                        std::this_thread::sleep_for(1ms);
                    }
                    return idles.load();
                });
            }
        },
        [&](int&& result) {
            results.push_back(result);
            return true;
        },
        [&] { ++idles; }, 5ms);
    ASSERT_EQ(results.size(), 2u);
    // The second result is not checked: its task may find the count already at 3 and return at
    // once.
    EXPECT_GE(results[0], 3);
}

// One task runs on the calling thread, with no thread started; more tasks start no more
// workers than there are tasks, and never more than asked for.
TEST(OrderedRunner, StartsNoMoreWorkersThanTasks) {
    struct Case {
        int tasks;
        unsigned workers;
        unsigned mostStarted;
    };
    // With 2 or 3 tasks the tasks set the limit, with 40 the 4 workers do.
    const Case cases[] = {{0, 16, 0}, {1, 16, 0}, {2, 16, 2}, {3, 16, 3}, {40, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tasks) + " tasks");
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<bool> onCaller;
        const unsigned started = Runner::Run(
            c.workers, 8,
            [&](const Runner::Submit& submit) {
                for (int i = 0; i < c.tasks; ++i) {
                    submit([i] { return i; });
                }
            },
            [&](int&&) {
                onCaller.push_back(std::this_thread::get_id() == caller);
                return true;
            });
        EXPECT_EQ(onCaller.size(), static_cast<std::size_t>(c.tasks));
        // This is an upper limit, not an exact number, so a runner that manages with fewer workers
        // passes too.
        EXPECT_LE(started, c.mostStarted);
        if (c.tasks == 1) {
            EXPECT_TRUE(onCaller[0]);
        }
        if (c.tasks > 1) {
            EXPECT_GE(started, 1u);
        }
    }
    // A single task runs on the calling thread too.
    std::thread::id ranOn;
    // The loop above noted where results were consumed; this checks where the task itself ran.
    Runner::Run(
        16, 32,
        [&](const Runner::Submit& submit) {
            submit([&] {
                ranOn = std::this_thread::get_id();
                return 0;
            });
        },
        [](int&&) { return true; });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// Run has to return when the submitting side ends without a task, instead of waiting for a first
// result.
TEST(OrderedRunner, NoTasksNoResults) {
    int consumed = 0;
    Runner::Run(
        4, 8, [](const Runner::Submit&) {},
        [&](int&&) {
            ++consumed;
            return true;
        });
    EXPECT_EQ(consumed, 0);
}

}  // namespace
}  // namespace zuattach::cli
