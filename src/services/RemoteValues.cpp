/*
 * Feeds remotely configured values to the game and paces ads with one of them. iniliaze registers
 * the defaults and starts a fetch; FetchComplete activates the fetched values if the service
 * reports success. The getters give fixed answers until iniliaze has run, then read through
 * getRemoteValue, which logs each read. The ad gate compares the time since its last stamp with
 * the configured delay.
 */
#include "services/RemoteValues.h"

#include <fmt/format.h>

#include <map>
#include <memory>

#include "platform/core/Debug.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"

using cab::services::FetchFailureReason;
using cab::services::FetchStatus;
using cab::services::FetchTaskState;

namespace {

// Numbers as the log shows them: shortest form, no trailing zeros.
std::string NumberText(double value) {
    return fmt::format("{}", value);
}

}  // namespace

void RemoteValues::Awake() {
    // Every copy takes over: the last one created is the live one.
    Instance = this;
    cab::DontDestroyOnLoad(&gameObject());
}

void RemoteValues::OnDestroy() {
    inbox_.Close();
    // An older copy destroyed after a newer one woke must not clear the newer one's reference.
    if (Instance == this) Instance.Reset();
}

void RemoteValues::iniliaze() {
    // Repeat calls do nothing, so the defaults are registered and the first fetch started once per
    // object.
    if (is_initialized) return;
    defaults = {
        {"FloorID", true}, {"OpenAd", true}, {"AdDelay", 60LL}, {"AdIds", AdIds}, {"OpenWorldModeTest", 1LL},
    };
    config_ = &cab::services::Services::Instance().GetRemoteConfig();
    std::map<std::string, cab::services::ConfigDefault> table(defaults.begin(), defaults.end());
    config_->SetDefaults(table);
    FetchDataAsync();
    // Means that the defaults are registered and a fetch was requested, not that fetched values
    // have arrived.
    is_initialized = true;
}

std::shared_future<FetchTaskState> RemoteValues::FetchDataAsync() {
    log("Fetching data...");
    // A fetch may be requested before iniliaze has set the pointer, and FetchComplete dereferences
    // it without a test.
    if (!config_) config_ = &cab::services::Services::Instance().GetRemoteConfig();
    auto done = std::make_shared<std::promise<FetchTaskState>>();
    std::shared_future<FetchTaskState> task = done->get_future().share();
    config_->FetchAsync(60.0, [core = inbox_.Handle(), this, done](FetchTaskState state) {
        core->RunIfOpen([this, state] { FetchComplete(state); });
        // Fulfilled outside the inbox call, so whoever waits on the future is released even if
        // this object has gone. It comes after that call, so when FetchComplete does run, its
        // activation precedes the release. The shared pointer keeps the promise alive until then.
        done->set_value(state);
    });
    return task;
}

void RemoteValues::FetchComplete(FetchTaskState fetchTask) {
    switch (fetchTask) {
        case FetchTaskState::Cancelled:
            log("Fetch canceled.");
            break;
        case FetchTaskState::Faulted:
            log("Fetch encountered an error.");
            break;
        case FetchTaskState::Completed:
            log("Fetch completed successfully!");
            break;
    }
    // The task state above only chooses a log line; whether values are activated depends on the
    // status the service itself reports.
    const cab::services::FetchInfo info = config_->Info();
    switch (info.lastFetchStatus) {
        case FetchStatus::Success:
            config_->Activate();
            log(fmt::format("Remote data loaded and ready (last fetch time {}).",
                            DateTimeUtc::Text(info.fetchTime)));
            break;
        case FetchStatus::Failure:
            switch (info.lastFailureReason) {
                case FetchFailureReason::Throttled:
                    log("Fetch throttled until " + DateTimeUtc::Text(info.throttledEndTime));
                    break;
                case FetchFailureReason::Error:
                    log("Fetch failed for unknown reason");
                    break;
                case FetchFailureReason::Invalid:
                case FetchFailureReason::None:
                    break;
            }
            break;
        case FetchStatus::Pending:
            log("Latest Fetch call still pending.");
            break;
    }
}

cab::services::RemoteValue RemoteValues::getRemoteValue(const std::string& key) {
    if (!config_) config_ = &cab::services::Services::Instance().GetRemoteConfig();
    cab::services::RemoteValue value = config_->GetValue(key);
    cab::Debug::Log("Getting Remote Value for Key: " + key + " Value:" + value.text);
    return value;
}

bool RemoteValues::isFloorIDEnabled() {
    // Before iniliaze the answer matches the registered default, so an early caller sees the
    // feature as enabled.
    if (!is_initialized) return true;
    return getRemoteValue("FloorID").AsBool();
}

bool RemoteValues::isOpenAdEnabled() {
    if (!is_initialized) return true;
    return getRemoteValue("OpenAd").AsBool();
}

double RemoteValues::ModeNumberPos() {
    if (!is_initialized) return 0.0;
    return getRemoteValue("OpenWorldModeTest").AsDouble();
}

std::string RemoteValues::ReturnAdIds() {
    if (!is_initialized) return AdIds;
    return getRemoteValue("AdIds").text;
}

// Asking uses up the turn: a true answer restamps the gate, so a second call straight after gets
// false. With a delay of 60, an ask 61 seconds after the stamp passes, while one at exactly 60
// does not. A refused ask leaves the stamp alone, so frequent asking does not prolong the wait.
bool RemoteValues::isDealayCompleteForAds() {
    // Unlike the feature switches, the gate stays closed until iniliaze has run.
    if (!is_initialized) return false;
    // This is wall-clock time, so setting the clock back makes the elapsed time smaller, even
    // negative, and keeps the gate closed longer.
    const double elapsed = DateTimeUtc::Now() - Time1ForAds;
    const double delay = getRemoteValue("AdDelay").AsDouble();
    log("Value for Ad Delay is:" + NumberText(delay));
    log("Value for SecondsPassed is: " + NumberText(elapsed));
    if (elapsed > getRemoteValue("AdDelay").AsDouble()) {
        setTime1ForAds();
        return true;
    }
    return false;
}

void RemoteValues::setTime1ForAds() {
    Time1ForAds = DateTimeUtc::Now();
}

void RemoteValues::log(const std::string& msg) {
    cab::Debug::Log("RemoteConfig::" + msg);
}
