#pragma once
// Where the outside services' callbacks meet a component. The services call back on their own
// threads and may outlive the component that subscribed (or the component may outlive them), so
// a listener never holds the component itself: it holds the inbox's shared core and either
//  - posts work that the component runs on the main thread in its next Update (Drain), or
//  - runs a short step at once (RunIfOpen), which is skipped once the component has closed it.
// Close waits for a step under way, so after Close nothing of the component runs on a worker.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class ServiceInbox {
public:
    using Work = std::function<void()>;

    class Core {
    public:
        // From any thread. Dropped once the inbox is closed.
        void Post(Work work);
        // From any thread: runs `step` now unless the inbox is closed. Returns whether it ran.
        bool RunIfOpen(const Work& step);

    private:
        friend class ServiceInbox;
        std::mutex gate_;   // held while a step runs, and by Close
        std::mutex queue_;  // guards pending_ and open_ for posts
        std::vector<Work> pending_;
        // Posts waiting, read without the lock: an empty inbox is drained every tick.
        std::atomic<size_t> waiting_{0};
        bool open_ = true;
    };

    ServiceInbox() : core_(std::make_shared<Core>()) {}
    ~ServiceInbox() { Close(); }
    ServiceInbox(const ServiceInbox&) = delete;
    ServiceInbox& operator=(const ServiceInbox&) = delete;

    // What a listener captures.
    std::shared_ptr<Core> Handle() const { return core_; }

    // Main thread: runs what was posted, in order. Work posted meanwhile waits for the next call.
    void Drain();
    // Nothing posted or stepped runs after this returns.
    void Close();
    bool IsOpen() const;

private:
    std::shared_ptr<Core> core_;
};
