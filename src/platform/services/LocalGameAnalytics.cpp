/*
 * Journals progression, design and ad events once Initialize has run, and serves remote text
 * values after a delayed refresh. Each Add method checks its own arguments and leaves the verdict
 * and the counting to Accept. Initialize also starts the first refresh; the worker ends it in
 * FinishRefresh, which publishes the values and then emits the signal. mutex_ guards the flags,
 * values and counters.
 */
#include "platform/services/LocalGameAnalytics.h"

#include <cmath>

namespace cab::services {

namespace {

nlohmann::json ParameterList(const TextParameters& parameters) {
    auto list = nlohmann::json::array();
    for (auto& [name, value] : parameters) list.push_back({{"name", name}, {"value", value}});
    return list;
}

}  // namespace

LocalGameAnalytics::LocalGameAnalytics(GameAnalyticsSettings settings)
    : LocalService("gameanalytics"), settings_(std::move(settings)) {
    journal_.Record("started", {{"refresh_latency", settings_.refreshLatency}});
}

LocalGameAnalytics::~LocalGameAnalytics() {
    // The posted refresh captures a bare this and locks mutex_, which is destroyed before the base
    // class's worker_, so the worker has to stop here.
    worker_.Stop();
}

void LocalGameAnalytics::Initialize() {
    std::lock_guard lock(mutex_);
    if (initialized_) {
        journal_.Record("initialize_ignored", {{"reason", "already initialised"}});
        return;
    }
    initialized_ = true;
    journal_.Record("initialized");
    StartRefreshLocked();
}

bool LocalGameAnalytics::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

// An empty problem means the arguments are fine. A missing Initialize replaces any other problem,
// so an unnamed design event sent too early is logged as not initialised.
bool LocalGameAnalytics::Accept(const char* kind, const std::string& what, const std::string& problem) {
    std::string reason = problem;
    if (!initialized_) reason = "the service is not initialised";
    if (reason.empty()) {
        ++sent_;
        return true;
    }
    ++dropped_;
    journal_.Record("dropped", {{"kind", kind}, {"name", what}, {"reason", reason}});
    return false;
}

void LocalGameAnalytics::AddProgressionEvent(const ProgressionEvent& e) {
    std::lock_guard lock(mutex_);
    std::string problem;
    // Levels fill from the left: 1 and 2 without 3 is accepted, 1 and 3 without 2 is not.
    if (e.progression1.empty())
        problem = "progression1 is empty";
    else if (!e.progression3.empty() && e.progression2.empty())
        problem = "progression3 is set without progression2";
    if (!Accept("progression", e.progression1, problem)) return;
    nlohmann::json fields = {{"status", StatusName(e.status)},
                             {"progression1", e.progression1},
                             {"progression2", e.progression2},
                             {"progression3", e.progression3}};
    // The key is left out when there is no score, so a score of 0 can be told from none.
    if (e.score) fields["score"] = *e.score;
    journal_.Record("progression", fields);
}

void LocalGameAnalytics::AddDesignEvent(const std::string& name, const TextParameters& parameters) {
    std::lock_guard lock(mutex_);
    if (!Accept("design", name, name.empty() ? "the event name is empty" : "")) return;
    journal_.Record("design", {{"name", name}, {"parameters", ParameterList(parameters)}});
}

void LocalGameAnalytics::AddAdEvent(GameAdKind kind, const std::string& provider, const std::string& adUnit,
                                    double revenue) {
    std::lock_guard lock(mutex_);
    std::string problem;
    if (!std::isfinite(revenue) || revenue < 0.0) problem = "the revenue is not a number of 0 or more";
    if (!Accept("ad", std::string(KindName(kind)), problem)) return;
    journal_.Record(
        "ad", {{"kind", KindName(kind)}, {"provider", provider}, {"ad_unit", adUnit}, {"revenue", revenue}});
}

void LocalGameAnalytics::RefreshRemoteValues() {
    std::lock_guard lock(mutex_);
    if (!initialized_) {
        journal_.Record("refresh_ignored", {{"reason", "the service is not initialised"}});
        return;
    }
    if (refreshing_) return;  // joins the refresh under way
    StartRefreshLocked();
}

void LocalGameAnalytics::StartRefreshLocked() {
    // Set before the task is posted and cleared in FinishRefresh, so calls to RefreshRemoteValues
    // in between add no second task or signal.
    refreshing_ = true;
    journal_.Record("refresh_started");
    worker_.PostAfter(settings_.refreshLatency, [this] { FinishRefresh(); });
}

void LocalGameAnalytics::FinishRefresh() {
    {
        std::lock_guard lock(mutex_);
        refreshing_ = false;
        ready_ = true;
        values_ = settings_.remoteValues;
        journal_.Record("remote_values_ready", {{"values", values_}});
    }
    // Emitted without the lock so that a listener can call GetRemoteValue or RefreshRemoteValues,
    // which take it.
    remoteValuesReady_.Emit();
}

bool LocalGameAnalytics::RemoteValuesReady() const {
    std::lock_guard lock(mutex_);
    return ready_;
}

std::string LocalGameAnalytics::GetRemoteValue(const std::string& key, const std::string& fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // A key that is present with empty text returns that text, not the fallback. During a later
    // refresh ready_ stays true and the old values still answer.
    return ready_ && it != values_.end() ? it->second : fallback;
}

int LocalGameAnalytics::SentCount() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

int LocalGameAnalytics::DroppedCount() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

}  // namespace cab::services
