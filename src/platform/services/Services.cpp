#include "platform/services/Services.h"

#include <BuildPaths.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace cab::services {

namespace {

struct Holder {
    std::mutex mutex;
    std::unique_ptr<Services> services;
    // services.get(), set under the mutex and read without it: Instance() is asked every frame.
    std::atomic<Services*> current{nullptr};
    bool exitHookInstalled = false;
};
Holder& TheHolder() {
    static Holder h;
    return h;
}

// Each service draws from its own sequence, so adding a draw in one never changes another's.
std::optional<std::uint32_t> SeedFor(const ServiceSettings& s, std::uint32_t salt) {
    if (!s.seed) return std::nullopt;
    return *s.seed ^ (salt * 0x9E3779B9u);
}

void ShutdownAtExit() {
    Services::Shutdown();
}

// Installed after the first services exist: the clock, the data folder and the event stream they
// use were set up before, so at exit the services stop while those still work.
void InstallExitHookLocked(Holder& h) {
    if (h.exitHookInstalled) return;
    h.exitHookInstalled = true;
    std::atexit(ShutdownAtExit);
}

}  // namespace

Services::Services(ServiceSettings settings)
    : settings_(std::move(settings)),
      ads_(std::make_unique<LocalAdMediation>(settings_.mediation, SeedFor(settings_, 1))),
      gameAnalytics_(std::make_unique<LocalGameAnalytics>(settings_.gameAnalytics)),
      eventAnalytics_(std::make_unique<LocalEventAnalytics>(settings_.eventAnalytics)),
      attribution_(std::make_unique<LocalAttribution>()),
      remoteConfig_(std::make_unique<LocalRemoteConfig>(settings_.remoteConfig)),
      push_(std::make_unique<LocalPushMessaging>(settings_.push, SeedFor(settings_, 2))) {}

Services::~Services() {
    // Callbacks of one service call others (revenue goes to three of them): every thread stops
    // before any service is destroyed.
    for (auto* s : Workers()) s->Stop();
}

std::filesystem::path Services::DefaultContentDir() {
    if (const char* dir = std::getenv("CABINORA_CONTENT_DIR"); dir && *dir) return dir;
    return std::filesystem::path(CABINORA_SOURCE_DIR) / "content";
}

Services& Services::Instance() {
    auto& h = TheHolder();
    if (Services* s = h.current.load(std::memory_order_acquire)) return *s;
    // Made outside the lock: loading logs, and a log or event listener may ask for Instance().
    auto fresh = std::make_unique<Services>(ServiceSettings::Load(DefaultContentDir()));
    std::lock_guard lock(h.mutex);
    if (!h.services) {
        h.services = std::move(fresh);
        h.current.store(h.services.get(), std::memory_order_release);
        InstallExitHookLocked(h);
    } else {
        // Another thread was first; ours goes (its threads hold nothing yet).
        fresh.reset();
    }
    return *h.services;
}

void Services::Reset(std::optional<ServiceSettings> settings) {
    Shutdown();
    auto fresh = std::make_unique<Services>(settings ? std::move(*settings)
                                                     : ServiceSettings::Load(DefaultContentDir()));
    std::unique_ptr<Services> raced;  // made by an Instance() call in the meantime
    auto& h = TheHolder();
    {
        std::lock_guard lock(h.mutex);
        raced = std::move(h.services);
        h.services = std::move(fresh);
        h.current.store(h.services.get(), std::memory_order_release);
        InstallExitHookLocked(h);
    }
}

void Services::Shutdown() {
    std::unique_ptr<Services> old;
    auto& h = TheHolder();
    {
        std::lock_guard lock(h.mutex);
        old = std::move(h.services);
        h.current.store(nullptr, std::memory_order_release);
    }
    old.reset();  // joins the workers outside the lock: a callback may still ask for Instance()
}

std::array<LocalService*, 5> Services::Workers() {
    return {ads_.get(), gameAnalytics_.get(), eventAnalytics_.get(), remoteConfig_.get(), push_.get()};
}

void Services::Pump() {
    for (auto* s : Workers()) s->Pump();
}

bool Services::WaitIdle(std::chrono::milliseconds timeout) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + timeout;
    // A callback of one service may call another (a revenue event reports to analytics), so go
    // round until all are idle at the same time.
    while (true) {
        for (auto* s : Workers()) {
            const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
            if (!s->WaitIdle(std::max(left, milliseconds(0)))) return false;
        }
        bool all = true;
        for (auto* s : Workers()) all = all && s->WaitIdle(milliseconds(0));
        if (all) return true;
        if (steady_clock::now() >= deadline) return false;
    }
}

}  // namespace cab::services
