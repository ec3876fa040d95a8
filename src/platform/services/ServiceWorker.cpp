#include "platform/services/ServiceWorker.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <limits>

#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/services/ServiceJournal.h"

namespace cab::services {

namespace {
// How long the worker trusts its own estimate of the next due time before it reads the clock
// again; a ManualClock can jump at any moment.
constexpr double kPollSeconds = 0.02;
// Post() runs before anything that waits for the clock.
constexpr double kAsap = -std::numeric_limits<double>::infinity();
}  // namespace

ServiceWorker::ServiceWorker(std::string name) : name_(std::move(name)) {
    std::lock_guard lock(mutex_);  // Run waits for threadId_ to be set
    thread_ = std::thread([this] { Run(); });
    threadId_ = thread_.get_id();
}

ServiceWorker::~ServiceWorker() {
    Stop();
}

ServiceWorker::TaskId ServiceWorker::Insert(double due, Task task) {
    std::lock_guard lock(mutex_);
    if (stop_) return 0;
    const TaskId id = nextId_++;
    tasks_.emplace(Key{due, id}, std::move(task));
    NoteNextDueLocked();
    dueById_.emplace(id, due);
    poked_ = true;
    wake_.notify_one();
    return id;
}

ServiceWorker::TaskId ServiceWorker::Post(Task task) {
    return Insert(kAsap, std::move(task));
}

ServiceWorker::TaskId ServiceWorker::PostAfter(double seconds, Task task) {
    return Insert(Clock::Get().Now() + std::max(0.0, seconds), std::move(task));
}

ServiceWorker::TaskId ServiceWorker::PostAt(double wallTime, Task task) {
    return Insert(wallTime, std::move(task));
}

bool ServiceWorker::Cancel(TaskId id) {
    Task dropped;  // destroyed after the lock is released: it may own anything
    std::lock_guard lock(mutex_);
    auto it = dueById_.find(id);
    if (it == dueById_.end()) return false;
    auto task = tasks_.find(Key{it->second, id});
    dropped = std::move(task->second);
    tasks_.erase(task);
    NoteNextDueLocked();
    dueById_.erase(it);
    idle_.notify_all();
    return true;
}

void ServiceWorker::NoteNextDueLocked() {
    nextDue_.store(tasks_.empty() ? std::numeric_limits<double>::infinity() : tasks_.begin()->first.first,
                   std::memory_order_release);
}

void ServiceWorker::Pump() {
    // Called every frame: waking the thread costs two context switches, so only when something
    // has come due. A task not yet due is picked up by the thread's own timed wait, or by a later
    // Pump once the clock has moved on. A task posted meanwhile wakes the thread itself.
    if (nextDue_.load(std::memory_order_acquire) > Clock::Get().Now()) return;
    std::lock_guard lock(mutex_);
    poked_ = true;
    wake_.notify_one();
}

bool ServiceWorker::IdleLocked() const {
    if (stop_) return true;
    if (running_) return false;
    return tasks_.empty() || tasks_.begin()->first.first > Clock::Get().Now();
}

bool ServiceWorker::WaitIdle(std::chrono::milliseconds timeout) {
    if (IsWorkerThread()) return false;
    std::unique_lock lock(mutex_);
    if (IdleLocked()) return true;  // nothing to wake the thread for
    poked_ = true;
    wake_.notify_one();
    return idle_.wait_for(lock, timeout, [&] { return IdleLocked(); });
}

std::size_t ServiceWorker::PendingCount() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void ServiceWorker::Stop() {
    std::lock_guard joining(joinMutex_);
    std::map<Key, Task> dropped;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        dropped.swap(tasks_);
        NoteNextDueLocked();
        dueById_.clear();
        wake_.notify_one();
        idle_.notify_all();
    }
    if (thread_.joinable()) {
        if (IsWorkerThread()) {
            // A service destroyed from its own callback cannot join itself; that is a caller bug
            // that would otherwise end in std::terminate with no hint.
            Debug::LogError(fmt::format("service worker '{}' stopped from its own thread", name_));
            std::terminate();
        }
        thread_.join();
    }
}

void ServiceWorker::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (tasks_.empty()) {
            poked_ = false;
            wake_.wait(lock, [&] { return stop_ || !tasks_.empty(); });
            continue;
        }
        const double now = Clock::Get().Now();
        auto first = tasks_.begin();
        if (first->first.first > now) {
            const double wait = std::min(first->first.first - now, kPollSeconds);
            poked_ = false;
            wake_.wait_for(lock, std::chrono::duration<double>(wait), [&] { return stop_ || poked_; });
            continue;
        }
        Task task = std::move(first->second);
        dueById_.erase(first->first.second);
        tasks_.erase(first);
        NoteNextDueLocked();
        running_ = true;
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            Debug::LogError(fmt::format("service worker '{}': a callback threw: {}", name_,
                                        ServiceJournal::MaskSecrets(e.what())));
        } catch (...) {
            Debug::LogError(fmt::format("service worker '{}': a callback threw", name_));
        }
        task = nullptr;
        lock.lock();
        running_ = false;
        idle_.notify_all();
    }
}

}  // namespace cab::services
