/*
 * Keeps three sets of values: defaults, fetched ones that wait, and active ones. FetchAsync
 * decides under mutex_ whether to refuse, reuse or make a request, and each path ends in Complete
 * on the worker, which stores the outcome and calls the caller back. Fetched values stay invisible
 * to GetValue and Keys until Activate moves them into active_. lastRequest_ and info_.fetchTime
 * hold Clock times that drive throttling and reuse.
 */
#include "platform/services/LocalRemoteConfig.h"

#include <cmath>

#include "platform/core/Clock.h"

namespace cab::services {

LocalRemoteConfig::LocalRemoteConfig(RemoteConfigSettings settings)
    : LocalService("remoteconfig"), settings_(std::move(settings)) {
    journal_.Record("started", {{"served_keys", settings_.values.size()},
                                {"fetch_fails", settings_.fetchFails},
                                {"fetch_cancelled", settings_.fetchCancelled},
                                {"throttle_window", settings_.throttleWindow}});
}

LocalRemoteConfig::~LocalRemoteConfig() {
    worker_.Stop();
}

void LocalRemoteConfig::SetDefaults(const std::map<std::string, ConfigDefault>& defaults) {
    // Converted before locking, then swapped in whole: a key from an earlier call that is missing
    // here loses its default.
    std::map<std::string, std::string> texts;
    for (auto& [key, value] : defaults) texts[key] = DefaultText(value);
    std::lock_guard lock(mutex_);
    journal_.Record("defaults_set", {{"defaults", texts}});
    defaults_ = std::move(texts);
}

void LocalRemoteConfig::FetchAsync(double cacheExpirationSeconds, FetchCallback done) {
    std::lock_guard lock(mutex_);
    const double now = Clock::Get().Now();
    // JSON has no NaN or infinity, so such an expiry is recorded as text.
    journal_.Record("fetch_requested", {{"cache_expiration", std::isfinite(cacheExpirationSeconds)
                                                                 ? nlohmann::json(cacheExpirationSeconds)
                                                                 : nlohmann::json("not a number")}});
    // A copy taken before info_ turns Pending, so a cancelled fetch can put the earlier status
    // back.
    FetchInfo info = info_;
    // Even an immediate refusal is posted: Complete locks mutex_, which is held here, so a direct
    // call would deadlock.
    auto failNow = [&](FetchFailureReason reason) {
        info.lastFetchStatus = FetchStatus::Failure;
        info.lastFailureReason = reason;
        worker_.Post(
            [this, done = std::move(done), info] { Complete(done, FetchTaskState::Faulted, info, {}); });
    };
    if (!std::isfinite(cacheExpirationSeconds) || cacheExpirationSeconds < 0.0)
        return failNow(FetchFailureReason::Invalid);
    // No reuse while fetchTime is 0. Fetched at 1000 with an expiry of 3600, a call at 2000 reuses
    // the values; at 4600 the age is exactly 3600 and the code goes on.
    if (info_.fetchTime > 0.0 && now - info_.fetchTime < cacheExpirationSeconds) {
        // Still fresh: the service is not asked, the values already fetched stand.
        info.lastFetchStatus = FetchStatus::Success;
        info.lastFailureReason = FetchFailureReason::None;
        worker_.Post(
            [this, done = std::move(done), info] { Complete(done, FetchTaskState::Completed, info, {}); });
        return;
    }
    // Failed and cancelled requests count here too, since lastRequest_ is set before the outcome
    // is known; reused ones do not. With a window of 60 and a request at 100, a call at 130 is
    // refused and reports 160 as the end.
    if (lastRequest_ && now - *lastRequest_ < settings_.throttleWindow) {
        info.throttledEndTime = *lastRequest_ + settings_.throttleWindow;
        return failNow(FetchFailureReason::Throttled);
    }
    lastRequest_ = now;
    info_.lastFetchStatus = FetchStatus::Pending;
    worker_.PostAfter(settings_.fetchLatency, [this, done = std::move(done), before = info] {
        FetchInfo info = before;
        if (settings_.fetchCancelled) {
            journal_.Record("fetch_cancelled");
            return Complete(done, FetchTaskState::Cancelled, before, {});
        }
        if (settings_.fetchFails) {
            info.lastFetchStatus = FetchStatus::Failure;
            info.lastFailureReason = FetchFailureReason::Error;
            return Complete(done, FetchTaskState::Faulted, info, {});
        }
        info.lastFetchStatus = FetchStatus::Success;
        info.lastFailureReason = FetchFailureReason::None;
        info.fetchTime = Clock::Get().Now();
        Complete(done, FetchTaskState::Completed, info, settings_.values);
    });
}

void LocalRemoteConfig::Complete(FetchCallback done, FetchTaskState state, FetchInfo info,
                                 std::optional<std::map<std::string, std::string>> fetched) {
    {
        std::lock_guard lock(mutex_);
        info_ = info;
        // Without new values, an earlier fetch that awaits Activate is kept.
        if (fetched) fetched_ = std::move(fetched);
        nlohmann::json fields = {{"state", StateName(state)}, {"status", StatusName(info.lastFetchStatus)}};
        if (info.lastFetchStatus == FetchStatus::Failure)
            fields["reason"] = ReasonName(info.lastFailureReason);
        if (info.lastFailureReason == FetchFailureReason::Throttled)
            fields["throttled_until"] = info.throttledEndTime;
        if (info.fetchTime > 0.0) fields["fetch_time"] = info.fetchTime;
        journal_.Record("fetch_completed", fields);
    }
    // Runs without the lock, so done may call Activate or GetValue.
    if (done) done(state);
}

bool LocalRemoteConfig::Activate() {
    std::lock_guard lock(mutex_);
    if (!fetched_) {
        journal_.Record("activate", {{"activated", false}});
        return false;
    }
    // Replaces the whole set, so a key the new fetch lacks falls back to its default.
    active_ = std::move(*fetched_);
    fetched_.reset();
    journal_.Record("activate", {{"activated", true}, {"keys", active_.size()}});
    return true;
}

FetchInfo LocalRemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

RemoteValue LocalRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::Default};
    return {"", ValueSource::Static};
}

std::vector<std::string> LocalRemoteConfig::Keys() const {
    std::lock_guard lock(mutex_);
    // The map merges both sets: a key in both appears once, and the result is sorted.
    std::map<std::string, bool> keys;
    for (auto& [k, v] : defaults_) keys[k] = true;
    for (auto& [k, v] : active_) keys[k] = true;
    std::vector<std::string> out;
    for (auto& [k, v] : keys) out.push_back(k);
    return out;
}

}  // namespace cab::services
