#pragma once
// Wall-clock time for pacing that is measured in real seconds (ad gates, real-time waits).
// One process-wide clock that tests replace with a ManualClock, so nothing needs to sleep.
#include <atomic>
#include <memory>

namespace cab {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch, UTC. Safe to call from any thread.
    virtual double Now() const = 0;

    static Clock& Get();
    // Installs a clock (nullptr restores the system clock). Not thread-safe against Get().
    static void Set(std::shared_ptr<Clock> clock);
};

class SystemClock : public Clock {
public:
    double Now() const override;
};

class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 1'700'000'000.0) : now_(start) {}
    double Now() const override { return now_.load(); }
    void Advance(double seconds) { now_.store(now_.load() + seconds); }
    void SetNow(double t) { now_.store(t); }

private:
    std::atomic<double> now_;
};

}  // namespace cab
