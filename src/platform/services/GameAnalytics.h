#pragma once
// The game-analytics service: level progression, design (custom) events, ad events, and remote
// values of its own that arrive after a refresh. Events sent before Initialize are dropped.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/services/Signal.h"
#include "platform/services/TextParameters.h"

namespace cab::services {

enum class ProgressionStatus { Start, Complete, Fail };
std::string_view StatusName(ProgressionStatus status);

// The ad kinds the service knows.
enum class GameAdKind { Interstitial, Reward, Banner, Mrec, AppOpen };
std::string_view KindName(GameAdKind kind);

// progression1 is required; progression3 needs progression2.
struct ProgressionEvent {
    ProgressionStatus status = ProgressionStatus::Start;
    std::string progression1;
    std::string progression2;
    std::string progression3;
    std::optional<int> score;
};

class GameAnalytics {
public:
    virtual ~GameAnalytics() = default;

    // Also starts the first refresh of the remote values.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void AddProgressionEvent(const ProgressionEvent& event) = 0;
    void AddProgressionEvent(ProgressionStatus status, std::string progression1,
                             std::string progression2 = {}, std::string progression3 = {},
                             std::optional<int> score = std::nullopt) {
        AddProgressionEvent(ProgressionEvent{status, std::move(progression1), std::move(progression2),
                                             std::move(progression3), score});
    }
    virtual void AddDesignEvent(const std::string& name, const TextParameters& parameters) = 0;
    virtual void AddAdEvent(GameAdKind kind, const std::string& provider, const std::string& adUnit,
                            double revenue) = 0;

    // Completes later, on the service's thread, and then fires OnRemoteValuesReady. Requests while
    // one is under way join it. Ignored before Initialize.
    virtual void RefreshRemoteValues() = 0;
    virtual bool RemoteValuesReady() const = 0;
    // `fallback` until the first refresh completed, or when the key is not served.
    virtual std::string GetRemoteValue(const std::string& key, const std::string& fallback) const = 0;
    // Fired each time a refresh completes.
    virtual Signal<>& OnRemoteValuesReady() = 0;
};

}  // namespace cab::services
