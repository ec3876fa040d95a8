#pragma once
// Starts the event-analytics service once the platform's dependency check has passed (and with
// it the remote configuration and the push-message handlers), and is the one path through which
// game code logs named events. It publishes itself when created, so a scene that starts in the same
// tick finds it; events logged before the check returns wait and go out, in order, once it has
// passed. Only a failed check (no service to send to) loses events, and says so.
#include <string>
#include <vector>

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

    void Awake() override;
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

    // More than a run's start-up ever logs; past it the oldest waiting events give way.
    static constexpr std::size_t kMaxWaitingEvents = 256;
    ServiceInbox inbox_;
    bool checked_ = false;
    std::vector<std::string> waiting_;
};
