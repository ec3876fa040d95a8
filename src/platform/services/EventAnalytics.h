#pragma once
// The event-analytics service and its platform dependency check. Events are accepted only after
// a check reported Available; events before that, after a failed check or with collection
// switched off are dropped, never queued.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cab::services {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther
};
// "Available", "UnavailableOther", ...
std::string_view StatusName(DependencyStatus status);

struct EventParameter {
    std::string name;
    std::variant<std::string, double> value;
};

class EventAnalytics {
public:
    virtual ~EventAnalytics() = default;

    // Reports on the service's thread; the caller moves the result where it needs it.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // On unless switched off.
    virtual void SetCollectionEnabled(bool enabled) = 0;
    // A check reported Available and collection is on.
    virtual bool IsReady() const = 0;
    // Names: a letter, then letters, digits or '_', at most 40 characters; others are dropped.
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) = 0;
};

}  // namespace cab::services
