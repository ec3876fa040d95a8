#pragma once
// The outside services of this run, created from the service settings. Game code reaches them
// through Services::Instance() and uses them through their interfaces (AdMediation&, ...); the
// window and tests also use what only the local services have (the ad on screen, injected push
// messages). Every worker thread belongs to one of these services and is joined when the holder
// goes: by Reset, by Shutdown, or at process exit at the latest.
#include <array>
#include <chrono>
#include <memory>
#include <optional>

#include "platform/services/LocalAdMediation.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/LocalEventAnalytics.h"
#include "platform/services/LocalGameAnalytics.h"
#include "platform/services/LocalPushMessaging.h"
#include "platform/services/LocalRemoteConfig.h"
#include "platform/services/ServiceSettings.h"

namespace cab::services {

class Services {
public:
    explicit Services(ServiceSettings settings);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The run's services; the first call loads the settings from DefaultContentDir().
    static Services& Instance();
    // Replaces the run's services (the old ones are stopped first, so nothing of them runs on);
    // without settings they are loaded again. References to the old services must be dropped.
    static void Reset(std::optional<ServiceSettings> settings = std::nullopt);
    // Stops and destroys the run's services; Instance() creates new ones afterwards.
    static void Shutdown();
    // $CABINORA_CONTENT_DIR, else the content/ folder of the source tree.
    static std::filesystem::path DefaultContentDir();

    const ServiceSettings& Settings() const { return settings_; }
    LocalAdMediation& GetAdMediation() { return *ads_; }
    LocalGameAnalytics& GetGameAnalytics() { return *gameAnalytics_; }
    LocalEventAnalytics& GetEventAnalytics() { return *eventAnalytics_; }
    LocalAttribution& GetAttribution() { return *attribution_; }
    LocalRemoteConfig& GetRemoteConfig() { return *remoteConfig_; }
    LocalPushMessaging& GetPushMessaging() { return *push_; }

    // Once per frame, or after moving a ManualClock: deliver what is due.
    void Pump();
    // Until no service has anything due or running. False on timeout.
    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(2));

private:
    std::array<LocalService*, 5> Workers();

    ServiceSettings settings_;
    std::unique_ptr<LocalAdMediation> ads_;
    std::unique_ptr<LocalGameAnalytics> gameAnalytics_;
    std::unique_ptr<LocalEventAnalytics> eventAnalytics_;
    std::unique_ptr<LocalAttribution> attribution_;
    std::unique_ptr<LocalRemoteConfig> remoteConfig_;
    std::unique_ptr<LocalPushMessaging> push_;
};

}  // namespace cab::services
