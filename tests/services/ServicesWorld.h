#pragma once
// A world with the run's outside services on a wall clock under the test's control. Tests move the
// clock (the services deliver what became due on their own threads) and tick the world (the
// components pick up what was delivered), so every path runs as in the game, without sleeping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/World.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/ServiceTestSupport.h"
#include "platform/services/Services.h"
#include "services/AdsManagerWrapper.h"
#include "services/Analytics_Handler.h"
#include "services/DateTimeUtc.h"
#include "services/FbAnalytics.h"
#include "services/RemoteValues.h"
#include "services/ServicesTypes.h"
#include "services/VideoHandler.h"
#include "state/ConstantClass.h"

namespace servicestest {

using cab::services::AdFormat;
using cab::services::Services;
using cab::services::ServiceSettings;

constexpr const char* kInter = "test-inter";
constexpr const char* kRewarded = "test-rewarded";
constexpr const char* kAppOpen = "test-app-open";
constexpr const char* kBanner = "test-banner";
constexpr const char* kMrec = "test-mrec";
constexpr int kTicksPerSecond = 60;

// Fast, always-filled services with round latencies, so a test can say when things happen.
inline ServiceSettings TestSettings() {
    ServiceSettings s = ServiceSettings::Defaults();
    s.seed = 11;
    auto& m = s.mediation;
    m.name = "TestMediation";
    m.sdkKey = "test-mediation-key-5b7e21c4";
    m.initDelay = 1.0;
    m.attributionSource = "test_mediation";
    m.networks = {"NetA"};
    m.bannerRefresh = 0.0;
    m.Format(AdFormat::Interstitial) = {kInter, 1.0, 1.0, 5.0, 0.01};
    m.Format(AdFormat::Rewarded) = {kRewarded, 1.0, 1.0, 15.0, 0.02};
    m.Format(AdFormat::AppOpen) = {kAppOpen, 1.0, 1.0, 4.0, 0.005};
    m.Format(AdFormat::Banner) = {kBanner, 1.0, 0.5, 0.0, 0.001};
    m.Format(AdFormat::Mrec) = {kMrec, 1.0, 0.5, 0.0, 0.002};
    s.gameAnalytics.remoteValues = {{"InterDelay", "20"}};
    s.gameAnalytics.refreshLatency = 0.5;
    s.eventAnalytics.dependencyCheckDelay = 0.3;
    s.remoteConfig.values = {{"FloorID", "false"},
                             {"OpenAd", "true"},
                             {"AdDelay", "90"},
                             {"AdIds", "remote-ids"},
                             {"OpenWorldModeTest", "3"}};
    s.remoteConfig.fetchLatency = 0.8;
    s.remoteConfig.throttleWindow = 600.0;
    s.push.tokenDelay = 0.5;
    return s;
}

inline void ResetServicesStatics() {
    AdsManagerWrapper::Instance.Reset();
    AdsManagerWrapper::ResetGates();
    RemoteValues::Instance.Reset();
    RemoteValues::Time1ForAds = DateTimeUtc::MinValue;
    FbAnalytics::_ins.Reset();
    Analytics_Handler::Instance.Reset();
    VideoHandler::Instance.Reset();
    ConstantClass::LevelNumber = 0;
    cab::Time::Reset();
}

class ServicesWorld : public cab::services::testing::ServiceFixture {
protected:
    ServicesWorld() : ServicesWorld(TestSettings()) {}
    explicit ServicesWorld(ServiceSettings settings) {
        cab::RegisterEngineTypes();
        RegisterServicesTypes();
        cab::SettingsStore::DeleteAll();
        Restart(std::move(settings));
    }
    ~ServicesWorld() override {
        world_.reset();
        Services::Shutdown();
        ResetServicesStatics();
        cab::SettingsStore::DeleteAll();
    }

    // A new run: a fresh world and fresh services with `settings`, and empty service journals.
    void Restart(ServiceSettings settings = TestSettings()) {
        world_.reset();
        ResetServicesStatics();
        Services::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_ / "analytics", ec);
        Services::Reset(std::move(settings));
        world_ = std::make_unique<cab::World>();
    }

    cab::World& world() { return *world_; }
    Services& services() { return Services::Instance(); }

    // Moves the wall clock, lets the services deliver what became due, then runs one tick so the
    // components take it up.
    void Step(double seconds) {
        clock_->Advance(seconds);
        Settle();
    }
    void Settle() {
        services().Pump();
        ASSERT_TRUE(services().WaitIdle(cab::services::testing::kWait));
        world_->Tick();
        // What the tick asked of the services (a reload after a close) is delivered too.
        services().Pump();
        ASSERT_TRUE(services().WaitIdle(cab::services::testing::kWait));
    }
    // Game time only (routines, delayed calls); the wall clock stands.
    void TickSeconds(double seconds) { world_->Tick(static_cast<int>(seconds * kTicksPerSecond + 0.5)); }

    template <class T>
    T* Make(const std::string& name) {
        cab::SceneObject* o = world_->CreateObject(name);
        return o->AddComponent<T>();
    }

    // The facade, initialised (consent given), every full-screen format loaded, game analytics on.
    AdsManagerWrapper* ReadyFacade() {
        auto* ads = Make<AdsManagerWrapper>("Ads");
        TickSeconds(2.0);  // the facade starts the game-analytics service
        ads->initialize(true);
        Step(services().Settings().mediation.initDelay);  // "initialised" arrives; loads start
        Step(1.0);                                        // every load latency is 1 s
        EXPECT_TRUE(ads->InitSucceded);
        return ads;
    }

    // The ads and the analytics objects, with the analytics start-up done.
    FbAnalytics* ReadyAnalytics() {
        Make<RemoteValues>("RemoteValues");
        auto* fb = Make<FbAnalytics>("FbAnalytics");
        world_->Tick();  // Start: the dependency check begins
        Step(services().Settings().eventAnalytics.dependencyCheckDelay);
        return fb;
    }

    std::vector<nlohmann::json> Journal(const std::string& file, const std::string& event) const {
        return Lines(file, event);
    }
    // Design (custom) events of the game-analytics service with this name.
    std::vector<nlohmann::json> DesignEvents(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (auto& j : Lines("gameanalytics.jsonl", "design"))
            if (j.value("name", "") == name) out.push_back(j);
        return out;
    }
    // Named events the event-analytics service accepted.
    std::vector<std::string> SentEventNames() const {
        std::vector<std::string> out;
        for (auto& j : Lines("events.jsonl", "event")) out.push_back(j.value("name", ""));
        return out;
    }
    // Requests the mediation service received for one format.
    std::size_t Requests(const std::string& event, const std::string& formatName) const {
        std::size_t n = 0;
        for (auto& j : Lines("ads.jsonl", event))
            if (j.value("format", "") == formatName) ++n;
        return n;
    }

    static std::string Param(const nlohmann::json& event, const std::string& name) {
        for (auto& p : event.at("parameters"))
            if (p.value("name", "") == name)
                return p.at("value").is_string() ? p.at("value").get<std::string>() : p.at("value").dump();
        return "<missing>";
    }

    std::unique_ptr<cab::World> world_;
};

}  // namespace servicestest
