#pragma once
// The worker thread a local service delivers its callbacks on. Tasks run in order of their due
// time on the wall clock (cab::Clock, a ManualClock in tests). The thread re-reads the clock when
// poked (Pump) and at least every few milliseconds while something is pending, so a clock that
// jumps is noticed without anybody sleeping through the delay.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

namespace cab::services {

class ServiceWorker {
public:
    using TaskId = std::uint64_t;
    using Task = std::function<void()>;

    explicit ServiceWorker(std::string name);
    // Stops and joins. Must not be destroyed from its own thread.
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    // As soon as possible, after earlier posts.
    TaskId Post(Task task);
    // When the wall clock reaches now + seconds (negative counts as 0).
    TaskId PostAfter(double seconds, Task task);
    TaskId PostAt(double wallTime, Task task);
    // False when the task already ran, is running or is unknown.
    bool Cancel(TaskId id);

    // The wall clock may have moved: run what is due now.
    void Pump();
    // Waits until nothing is running and nothing is due on the wall clock. False on timeout, or
    // when called from the worker itself.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // Drops what has not started, lets a running task finish, joins. Idempotent.
    void Stop();

    bool IsWorkerThread() const { return std::this_thread::get_id() == threadId_; }
    std::size_t PendingCount() const;
    const std::string& Name() const { return name_; }

private:
    using Key = std::pair<double, TaskId>;  // due time, then order of posting
    void Run();
    bool IdleLocked() const;
    // After any change of tasks_, under the lock.
    void NoteNextDueLocked();
    TaskId Insert(double due, Task task);

    std::string name_;
    std::mutex joinMutex_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<Key, Task> tasks_;
    // The first task's due time (+inf when none), readable without the lock: the per-frame Pump
    // looks at it alone.
    std::atomic<double> nextDue_{std::numeric_limits<double>::infinity()};
    std::unordered_map<TaskId, double> dueById_;
    TaskId nextId_ = 1;
    bool running_ = false;
    bool poked_ = false;
    bool stop_ = false;
    std::thread::id threadId_;
    std::thread thread_;  // last: starts after everything above exists
};

}  // namespace cab::services
