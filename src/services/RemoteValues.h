#pragma once
// The game's layer over the remote configuration service: default values for five keys, one
// fetch per run (activated when it succeeds), typed lookups and an ad-spacing gate on "AdDelay".
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/services/RemoteConfig.h"
#include "services/DateTimeUtc.h"
#include "services/ServiceInbox.h"

class RemoteValues : public cab::Component {
public:
    static inline cab::Ref<RemoteValues> Instance;
    bool is_initialized = false;
    // In the order they are registered.
    std::vector<std::pair<std::string, cab::services::ConfigDefault>> defaults;
    static inline double Time1ForAds = DateTimeUtc::MinValue;
    std::string AdIds;

    void Awake() override;
    void OnDestroy() override;

    void iniliaze();
    // Completes once FetchComplete has run for it, with the task's final state.
    std::shared_future<cab::services::FetchTaskState> FetchDataAsync();
    // Runs on whichever thread finishes the fetch; only logs and activates.
    void FetchComplete(cab::services::FetchTaskState fetchTask);
    cab::services::RemoteValue getRemoteValue(const std::string& key);
    bool isFloorIDEnabled();
    bool isOpenAdEnabled();
    double ModeNumberPos();
    std::string ReturnAdIds();
    bool isDealayCompleteForAds();
    void setTime1ForAds();
    static void log(const std::string& msg);

    CAB_COMPONENT(RemoteValues, cab::Component) {
        t.Field("is_initialized", &RemoteValues::is_initialized);
        t.Field("AdIds", &RemoteValues::AdIds);
        t.Method("iniliaze", &RemoteValues::iniliaze);
        t.Method("isFloorIDEnabled", &RemoteValues::isFloorIDEnabled);
        t.Method("isOpenAdEnabled", &RemoteValues::isOpenAdEnabled);
        t.Method("ModeNumberPos", &RemoteValues::ModeNumberPos);
        t.Method("ReturnAdIds", &RemoteValues::ReturnAdIds);
        t.Method("isDealayCompleteForAds", &RemoteValues::isDealayCompleteForAds);
        t.Method("setTime1ForAds", &RemoteValues::setTime1ForAds);
    }

private:
    ServiceInbox inbox_;
    cab::services::RemoteConfig* config_ = nullptr;  // the service the fetch went to
};
