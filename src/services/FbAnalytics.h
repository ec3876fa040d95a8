#pragma once
// Starts the event-analytics service once the platform's dependency check has passed (and with
// it the remote configuration and the push-message handlers), and is the one path through which
// game code logs named events. Events logged before the check returns, or after it failed, are
// dropped, never queued.
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/services/EventAnalytics.h"
#include "platform/services/PushMessaging.h"
#include "services/ServiceInbox.h"

class FbAnalytics : public cab::Component {
public:
    // The status for other failures until the check returns.
    cab::services::DependencyStatus dependencyStatus = cab::services::DependencyStatus::UnavailableOther;
    bool corvaneInitialized = false;
    static inline cab::Ref<FbAnalytics> _ins;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LogEvent(std::string info);
    void InitializeCorvane();
    // Push-message handlers; they only log (the token is a secret and is never written).
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const cab::services::PushMessage& message);

    CAB_COMPONENT(FbAnalytics, cab::Component) {
        t.Field("corvaneInitialized", &FbAnalytics::corvaneInitialized);
        t.Method("LogEvent", &FbAnalytics::LogEvent);
    }

private:
    void OnDependenciesChecked(cab::services::DependencyStatus status);

    ServiceInbox inbox_;
};
