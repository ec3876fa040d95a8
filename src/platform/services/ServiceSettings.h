#pragma once
// Settings of the outside services: content/settings/services.json, then services.json in the data
// folder on top of it (only the keys it names). Every value has a default that works without
// either file. A file that is not valid JSON is reported with its line and column and skipped;
// a value of the wrong type or out of range is reported with its place and keeps the value it
// had. Nothing here ever throws for bad input.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AdFormat.h"

namespace cab::services {

struct AdUnitSettings {
    std::string unitId;
    double fillRate = 1.0;     // chance 0..1 that a load is filled
    double loadLatency = 1.0;  // seconds from load request to loaded / load failed
    double duration = 0.0;     // seconds a full-screen ad stays on screen
    double revenue = 0.0;      // USD paid per impression
};

struct MediationSettings {
    std::string name = "LocalMediation";  // how reports name the mediation service
    std::string sdkKey;                   // a secret: masked in every log line and event
    std::vector<std::string> testDevices;
    double initDelay = 1.0;
    std::string attributionSource = "local_mediation";  // the mediation kind for attribution reports
    std::vector<std::string> networks;                  // one is picked for each fill
    std::string rewardLabel = "reward";
    int rewardAmount = 1;
    // Chance 0..1 that a watched video's reward is reported a second time, a second later (some
    // networks do): the game must pay once all the same.
    double rewardRepeatRate = 0.0;
    double bannerRefresh = 30.0;  // seconds between impressions of a visible banner view; 0: never
    double bannerRetry = 10.0;    // seconds before a banner view that got no fill tries again
    std::array<AdUnitSettings, kAllAdFormats.size()> formats;

    AdUnitSettings& Format(AdFormat f) { return formats[Index(f)]; }
    const AdUnitSettings& Format(AdFormat f) const { return formats[Index(f)]; }
};

struct GameAnalyticsSettings {
    std::map<std::string, std::string> remoteValues;
    double refreshLatency = 0.5;
};

struct EventAnalyticsSettings {
    bool dependencyCheckFails = false;
    double dependencyCheckDelay = 0.3;
};

struct RemoteConfigSettings {
    std::map<std::string, std::string> values;  // what a successful fetch returns, as text
    bool fetchFails = false;
    bool fetchCancelled = false;
    double fetchLatency = 0.8;
    double throttleWindow = 60.0;  // a fetch that reaches the service this soon after the last is throttled
};

struct PushSettings {
    double tokenDelay = 0.5;
};

struct LinkSettings {
    std::string feedbackAddress;
    std::string storeAddress;
    std::map<std::string, std::string> links;  // named addresses opened in the browser
};

struct ServiceSettings {
    MediationSettings mediation;
    GameAnalyticsSettings gameAnalytics;
    EventAnalyticsSettings eventAnalytics;
    RemoteConfigSettings remoteConfig;
    PushSettings push;
    LinkSettings links;
    std::optional<std::uint32_t> seed;  // fixes every random choice of the local services

    // Problems met while loading, each naming the file and the place ("services.json:4:7: ..." or
    // "services.json: /mediation/ads/rewarded/fill_rate: ...").
    std::vector<std::string> errors;
    // Files that were read, in order.
    std::vector<std::filesystem::path> sources;

    // The values used when no file says otherwise.
    static ServiceSettings Defaults();
    // Defaults, then contentDir/settings/services.json, then services.json in the data folder.
    // Problems are also written to the log and the EventStream.
    static ServiceSettings Load(const std::filesystem::path& contentDir);

    // Apply one layer on top of the current values. A missing file is not an error.
    void ApplyFile(const std::filesystem::path& file);
    void ApplyText(std::string_view text, const std::string& sourceName);
};

}  // namespace cab::services
