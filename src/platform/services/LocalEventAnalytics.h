#pragma once
// The event-analytics service and its dependency check without the platform: the check takes its
// configured delay, reports on the service's thread and fails when the settings say so. Events
// that the real service would not send are dropped and written down as dropped, with the reason.
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/EventAnalytics.h"
#include "platform/services/LocalService.h"
#include "platform/services/ServiceSettings.h"

namespace cab::services {

class LocalEventAnalytics final : public EventAnalytics, public LocalService {
public:
    explicit LocalEventAnalytics(EventAnalyticsSettings settings);
    ~LocalEventAnalytics() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetCollectionEnabled(bool enabled) override;
    bool IsReady() const override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) override;

    int SentCount() const;
    int DroppedCount() const;

private:
    enum class Check { NotRun, Running, Passed, Failed };

    EventAnalyticsSettings settings_;
    mutable std::mutex mutex_;
    Check check_ = Check::NotRun;
    DependencyStatus status_ = DependencyStatus::UnavailableOther;
    bool collection_ = true;
    int sent_ = 0;
    int dropped_ = 0;
};

}  // namespace cab::services
