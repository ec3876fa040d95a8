#pragma once
// The remote configuration service without the network. A fetch that has to reach the service
// takes the configured latency and returns the configured values, or fails or is cancelled when
// the settings say so; one that comes within the throttle window of the last one is throttled;
// one within the caller's cache expiry of the last successful fetch reuses it. All complete on
// the service's thread.
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/services/LocalService.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ServiceSettings.h"

namespace cab::services {

class LocalRemoteConfig final : public RemoteConfig, public LocalService {
public:
    explicit LocalRemoteConfig(RemoteConfigSettings settings);
    ~LocalRemoteConfig() override;

    void SetDefaults(const std::map<std::string, ConfigDefault>& defaults) override;
    void FetchAsync(double cacheExpirationSeconds, FetchCallback done) override;
    bool Activate() override;
    FetchInfo Info() const override;
    RemoteValue GetValue(const std::string& key) const override;
    std::vector<std::string> Keys() const override;

private:
    // Runs on the worker: stores the outcome, then tells the caller.
    void Complete(FetchCallback done, FetchTaskState state, FetchInfo info,
                  std::optional<std::map<std::string, std::string>> fetched);

    RemoteConfigSettings settings_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::optional<std::map<std::string, std::string>> fetched_;  // not yet activated
    FetchInfo info_;
    std::optional<double> lastRequest_;  // when a fetch last reached the service
};

}  // namespace cab::services
