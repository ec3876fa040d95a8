#pragma once
// The game-analytics service without the network: events are checked as the real service checks
// them and written down; remote values come from the settings after a refresh that takes its
// configured latency and completes on the service's thread.
#include <map>
#include <mutex>
#include <string>

#include "platform/services/GameAnalytics.h"
#include "platform/services/LocalService.h"
#include "platform/services/ServiceSettings.h"

namespace cab::services {

class LocalGameAnalytics final : public GameAnalytics, public LocalService {
public:
    explicit LocalGameAnalytics(GameAnalyticsSettings settings);
    ~LocalGameAnalytics() override;

    void Initialize() override;
    bool IsInitialized() const override;
    using GameAnalytics::AddProgressionEvent;
    void AddProgressionEvent(const ProgressionEvent& event) override;
    void AddDesignEvent(const std::string& name, const TextParameters& parameters) override;
    void AddAdEvent(GameAdKind kind, const std::string& provider, const std::string& adUnit,
                    double revenue) override;
    void RefreshRemoteValues() override;
    bool RemoteValuesReady() const override;
    std::string GetRemoteValue(const std::string& key, const std::string& fallback) const override;
    Signal<>& OnRemoteValuesReady() override { return remoteValuesReady_; }

    // Events accepted and events dropped (before Initialize or invalid) so far.
    int SentCount() const;
    int DroppedCount() const;

private:
    // Callers hold mutex_. Returns false (and writes the drop down) when the event cannot be sent.
    bool Accept(const char* kind, const std::string& what, const std::string& problem);
    void StartRefreshLocked();
    void FinishRefresh();

    GameAnalyticsSettings settings_;
    mutable std::mutex mutex_;
    bool initialized_ = false;
    bool refreshing_ = false;
    bool ready_ = false;
    std::map<std::string, std::string> values_;
    int sent_ = 0;
    int dropped_ = 0;
    Signal<> remoteValuesReady_;
};

}  // namespace cab::services
