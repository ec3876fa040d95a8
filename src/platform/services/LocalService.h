#pragma once
// What every local stand-in for an outside service shares: the worker thread its callbacks run
// on and the journal of what it received and did.
#include <chrono>
#include <string>

#include "platform/services/ServiceJournal.h"
#include "platform/services/ServiceWorker.h"

namespace cab::services {

class LocalService {
public:
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    // The wall clock may have moved (a ManualClock in tests, or once per frame): deliver what is due.
    void Pump() { worker_.Pump(); }
    // Until nothing is due or running; for tests and orderly shutdown.
    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(2)) {
        return worker_.WaitIdle(timeout);
    }
    bool IsServiceThread() const { return worker_.IsWorkerThread(); }
    // Nothing more is delivered; a callback under way finishes first. For an orderly shutdown of
    // services whose callbacks call each other.
    void Stop() { worker_.Stop(); }
    const ServiceJournal& Journal() const { return journal_; }

protected:
    // name: of the service in events and of its file, analytics/<name>.jsonl.
    explicit LocalService(const std::string& name) : worker_(name), journal_(name, name + ".jsonl") {}
    // Derived classes call worker_.Stop() first in their own destructor: a callback still running
    // must not see their members half destroyed.
    ~LocalService() = default;

    ServiceWorker worker_;
    ServiceJournal journal_;
};

}  // namespace cab::services
