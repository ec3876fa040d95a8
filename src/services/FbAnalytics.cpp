/*
 * Start requests the dependency check and passes the answer through the inbox, which Update
 * drains. Until it arrives, LogEvent queues names. Success registers the push listeners, starts
 * analytics and the remote configuration, then replays the queue, while failure empties it. The
 * callbacks capture a raw pointer to this object, so they go through the inbox handle, and
 * OnDestroy closes the inbox first.
 */
#include "services/FbAnalytics.h"

#include "platform/core/Debug.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "services/RemoteValues.h"

using cab::services::Services;

void FbAnalytics::Awake() {
    _ins = this;
}

void FbAnalytics::Start() {
    cab::DontDestroyOnLoad(&gameObject());
    _ins = this;
    // The check reports on the service's thread; the rest of the start-up runs on the main thread.
    Services::Instance().GetEventAnalytics().CheckAndFixDependenciesAsync(
        [core = inbox_.Handle(), this](cab::services::DependencyStatus status) {
            core->Post([this, status] { OnDependenciesChecked(status); });
        });
}

void FbAnalytics::Update() {
    inbox_.Drain();
}

void FbAnalytics::OnDestroy() {
    inbox_.Close();
    if (_ins == this) _ins.Reset();
}

void FbAnalytics::OnDependenciesChecked(cab::services::DependencyStatus status) {
    dependencyStatus = status;
    // Set while corvaneInitialized is still false, this marks a failed check, after which LogEvent
    // drops names instead of queueing them.
    checked_ = true;
    if (status != cab::services::DependencyStatus::Available) {
        cab::Debug::LogError("Could not resolve all Corvane dependencies: " +
                             std::string(cab::services::StatusName(status)));
        if (!waiting_.empty())
            cab::Debug::LogWarning(
                "FbAnalytics: " + std::to_string(waiting_.size()) +
                " events logged before the check are not sent (no event-analytics service)");
        waiting_.clear();
        return;
    }
    auto& push = Services::Instance().GetPushMessaging();
    auto core = inbox_.Handle();
    push.AddTokenListener([core, this](const std::string& token) {
        // The token is captured by reference, so this work must finish inside the callback; queued
        // work would need its own copy.
        core->RunIfOpen([this, &token] { OnTokenReceived(token); });
    });
    push.AddMessageListener([core, this](const cab::services::PushMessage& message) {
        core->RunIfOpen([this, &message] { OnMessageReceived(message); });
    });
    InitializeCorvane();
    std::vector<std::string> early;
    // Replay has to follow InitializeCorvane: checked_ is already true, so with corvaneInitialized
    // still false LogEvent would discard each name. Swapping the queue out first leaves the loop a
    // vector that LogEvent never touches.
    early.swap(waiting_);
    for (std::string& name : early) LogEvent(std::move(name));
}

void FbAnalytics::InitializeCorvane() {
    Services::Instance().GetEventAnalytics().SetCollectionEnabled(true);
    if (RemoteValues* remote = RemoteValues::Instance.Get())
        remote->iniliaze();
    else
        cab::Debug::LogError("FbAnalytics: no RemoteValues object, the remote configuration is not started");
    // Set even when no RemoteValues object exists, so events still go out without the remote
    // configuration.
    corvaneInitialized = true;
}

void FbAnalytics::LogEvent(std::string info) {
    if (!corvaneInitialized) {
        // Before the check returns the event waits; after a failed check there is nowhere to send it.
        if (checked_) return;
        // With 256 names waiting, the next one pushes out the first and the count stays at 256.
        if (waiting_.size() >= kMaxWaitingEvents) waiting_.erase(waiting_.begin());
        waiting_.push_back(std::move(info));
        return;
    }
    Services::Instance().GetEventAnalytics().LogEvent(info);
}

void FbAnalytics::OnTokenReceived(const std::string& /*token*/) {
    cab::Debug::Log("Received a push registration token");
}

void FbAnalytics::OnMessageReceived(const cab::services::PushMessage& message) {
    cab::Debug::Log("Received a new message from: " + message.from);
}
