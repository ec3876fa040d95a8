#include "services/FbAnalytics.h"

#include "platform/core/Debug.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "services/RemoteValues.h"

using cab::services::Services;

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
    if (status != cab::services::DependencyStatus::Available) {
        cab::Debug::LogError("Could not resolve all Corvane dependencies: " +
                             std::string(cab::services::StatusName(status)));
        return;
    }
    auto& push = Services::Instance().GetPushMessaging();
    auto core = inbox_.Handle();
    push.AddTokenListener([core, this](const std::string& token) {
        core->RunIfOpen([this, &token] { OnTokenReceived(token); });
    });
    push.AddMessageListener([core, this](const cab::services::PushMessage& message) {
        core->RunIfOpen([this, &message] { OnMessageReceived(message); });
    });
    InitializeCorvane();
}

void FbAnalytics::InitializeCorvane() {
    Services::Instance().GetEventAnalytics().SetCollectionEnabled(true);
    if (RemoteValues* remote = RemoteValues::Instance.Get())
        remote->iniliaze();
    else
        cab::Debug::LogError("FbAnalytics: no RemoteValues object, the remote configuration is not started");
    corvaneInitialized = true;
}

void FbAnalytics::LogEvent(std::string info) {
    if (!corvaneInitialized) return;
    Services::Instance().GetEventAnalytics().LogEvent(info);
}

void FbAnalytics::OnTokenReceived(const std::string& /*token*/) {
    cab::Debug::Log("Received a push registration token");
}

void FbAnalytics::OnMessageReceived(const cab::services::PushMessage& message) {
    cab::Debug::Log("Received a new message from: " + message.from);
}
