/*
 * Accepts analytics events only after a simulated dependency check has passed, and journals what
 * was sent or dropped. CheckAndFixDependenciesAsync schedules the check on the worker, whose task
 * moves check_ to Passed or Failed; LogEvent reads check_ and collection_ to decide. mutex_ guards
 * this state and the counters for both the callers' threads and the worker. Events logged before
 * the check has passed are dropped, not kept for later.
 */
#include "platform/services/LocalEventAnalytics.h"

#include <cctype>
#include <cmath>

namespace cab::services {

namespace {

constexpr std::size_t kMaxNameLength = 40;
constexpr std::size_t kMaxTextValueLength = 100;

// A letter first, then letters, digits or underscores, 40 bytes at most: "level_1" passes,
// "1level" and "_level" do not.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

// Returns the first problem found, or an empty string when there is none. Only strings and doubles
// have a limit on the value; other types need just a valid name.
std::string ParameterProblem(const std::vector<EventParameter>& parameters) {
    for (auto& p : parameters) {
        if (!ValidName(p.name)) return "parameter name '" + p.name + "' is not valid";
        if (auto* text = std::get_if<std::string>(&p.value); text && text->size() > kMaxTextValueLength)
            return "parameter '" + p.name + "' is longer than 100 characters";
        if (auto* number = std::get_if<double>(&p.value); number && !std::isfinite(*number))
            return "parameter '" + p.name + "' is not a finite number";
    }
    return {};
}

nlohmann::json ParameterList(const std::vector<EventParameter>& parameters) {
    auto list = nlohmann::json::array();
    for (auto& p : parameters) {
        nlohmann::json value;
        // The visit gives the JSON value the type the variant holds, so a number stays a number
        // instead of becoming text.
        std::visit([&](auto& v) { value = v; }, p.value);
        list.push_back({{"name", p.name}, {"value", value}});
    }
    return list;
}

}  // namespace

LocalEventAnalytics::LocalEventAnalytics(EventAnalyticsSettings settings)
    : LocalService("events"), settings_(settings) {
    journal_.Record("started", {{"dependency_check_fails", settings_.dependencyCheckFails},
                                {"dependency_check_delay", settings_.dependencyCheckDelay}});
}

LocalEventAnalytics::~LocalEventAnalytics() {
    worker_.Stop();
}

void LocalEventAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    std::lock_guard lock(mutex_);
    journal_.Record("dependency_check_started");
    // Once passed, a repeated check leaves the state alone, so events are still accepted while it
    // runs. After a failure it goes back to Running.
    if (check_ != Check::Passed) check_ = Check::Running;
    worker_.PostAfter(settings_.dependencyCheckDelay, [this, done = std::move(done)] {
        DependencyStatus status =
            settings_.dependencyCheckFails ? DependencyStatus::UnavailableOther : DependencyStatus::Available;
        {
            std::lock_guard doneLock(mutex_);
            status_ = status;
            check_ = status == DependencyStatus::Available ? Check::Passed : Check::Failed;
            journal_.Record("dependency_check_finished", {{"status", StatusName(status)}});
        }
        // Called after doneLock is released, because mutex_ is not recursive: done may call
        // IsReady or LogEvent, and both lock it.
        if (done) done(status);
    });
}

void LocalEventAnalytics::SetCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collection_ = enabled;
    journal_.Record("collection_set", {{"enabled", enabled}});
}

bool LocalEventAnalytics::IsReady() const {
    std::lock_guard lock(mutex_);
    return check_ == Check::Passed && collection_;
}

void LocalEventAnalytics::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void LocalEventAnalytics::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
    std::lock_guard lock(mutex_);
    std::string reason;
    switch (check_) {
        case Check::NotRun:
        case Check::Running:
            reason = "the dependency check has not passed yet";
            break;
        case Check::Failed:
            reason = "the dependency check failed: " + std::string(StatusName(status_));
            break;
        case Check::Passed:
            break;
    }
    // An earlier reason wins, so an invalid name sent before the check has passed is reported as a
    // check problem.
    if (reason.empty() && !collection_) reason = "collection is switched off";
    if (reason.empty() && !ValidName(name)) reason = "the event name is not valid";
    if (reason.empty()) reason = ParameterProblem(parameters);
    if (!reason.empty()) {
        ++dropped_;
        journal_.Record("dropped", {{"name", name}, {"reason", reason}});
        return;
    }
    ++sent_;
    journal_.Record("event", {{"name", name}, {"parameters", ParameterList(parameters)}});
}

int LocalEventAnalytics::SentCount() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

int LocalEventAnalytics::DroppedCount() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

}  // namespace cab::services
