#include "services/ServiceInbox.h"

void ServiceInbox::Core::Post(Work work) {
    std::lock_guard lock(queue_);
    if (!open_ || !work) return;
    pending_.push_back(std::move(work));
    waiting_.store(pending_.size(), std::memory_order_release);
}

bool ServiceInbox::Core::RunIfOpen(const Work& step) {
    std::lock_guard gate(gate_);
    {
        std::lock_guard lock(queue_);
        if (!open_) return false;
    }
    if (step) step();
    return true;
}

void ServiceInbox::Drain() {
    // A post that comes while this looks waits for the next call, as one that comes after the swap.
    if (core_->waiting_.load(std::memory_order_acquire) == 0) return;
    std::vector<Work> work;
    {
        std::lock_guard lock(core_->queue_);
        if (!core_->open_) return;
        work.swap(core_->pending_);
        core_->waiting_.store(0, std::memory_order_relaxed);
    }
    for (auto& w : work) {
        w();
        if (!IsOpen()) return;  // the owner went away during that work
    }
}

void ServiceInbox::Close() {
    // Taking the gate waits for a step that is running on a worker.
    std::lock_guard gate(core_->gate_);
    std::lock_guard lock(core_->queue_);
    core_->open_ = false;
    core_->pending_.clear();
    core_->waiting_.store(0, std::memory_order_relaxed);
}

bool ServiceInbox::IsOpen() const {
    std::lock_guard lock(core_->queue_);
    return core_->open_;
}
