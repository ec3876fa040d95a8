#pragma once
// Listener lists for service events. Services fire them from their worker threads while game code
// adds and removes listeners on the main thread, so both sides are thread-safe, and Remove waits
// for a call in progress on another thread: once Remove returns, the listener's owner may go.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace cab::services {

using ListenerId = int;

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    ListenerId Add(Listener listener) {
        std::lock_guard lock(mutex_);
        const ListenerId id = next_++;
        slots_.push_back(std::make_shared<Slot>(id, std::move(listener)));
        return id;
    }

    // Returns false for an unknown id. Called from inside a listener it only stops later calls
    // (waiting there would wait for itself).
    bool Remove(ListenerId id) {
        std::unique_lock lock(mutex_);
        auto it = std::find_if(slots_.begin(), slots_.end(), [&](auto& s) { return s->id == id; });
        if (it == slots_.end()) return false;
        (*it)->removed = true;
        slots_.erase(it);
        const auto self = std::this_thread::get_id();
        done_.wait(lock, [&] {
            return std::all_of(emitting_.begin(), emitting_.end(), [&](auto t) { return t == self; });
        });
        return true;
    }

    std::size_t Size() const {
        std::lock_guard lock(mutex_);
        return slots_.size();
    }

    // Calls every listener in the order they were added, without holding the lock, so a listener
    // may add or remove listeners or call back into the service.
    void Emit(Args... args) const {
        Call([](const Slot&) { return true; }, args...);
    }

    // Calls one listener only (a late subscriber catching up). False when it is not registered.
    bool EmitTo(ListenerId id, Args... args) const {
        return Call([id](const Slot& s) { return s.id == id; }, args...) > 0;
    }

private:
    struct Slot {
        Slot(ListenerId i, Listener l) : id(i), listener(std::move(l)) {}
        ListenerId id;
        Listener listener;
        std::atomic<bool> removed{false};
    };

    template <class Filter>
    int Call(Filter filter, Args... args) const {
        std::vector<std::shared_ptr<Slot>> slots;
        {
            std::lock_guard lock(mutex_);
            for (auto& s : slots_)
                if (filter(*s)) slots.push_back(s);
            emitting_.push_back(std::this_thread::get_id());
        }
        // Unregisters this thread even when a listener throws, or Remove would wait forever.
        struct Leave {
            const Signal* signal;
            ~Leave() {
                std::lock_guard lock(signal->mutex_);
                auto& e = signal->emitting_;
                e.erase(std::find(e.begin(), e.end(), std::this_thread::get_id()));
                signal->done_.notify_all();
            }
        } leave{this};
        int called = 0;
        for (auto& s : slots) {
            if (s->removed) continue;
            s->listener(args...);
            ++called;
        }
        return called;
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable done_;
    std::vector<std::shared_ptr<Slot>> slots_;
    mutable std::vector<std::thread::id> emitting_;
    ListenerId next_ = 1;
};

}  // namespace cab::services
