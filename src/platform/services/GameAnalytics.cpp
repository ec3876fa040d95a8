/*
 * Turns progression statuses and ad kinds into fixed lower-case names, with a fallback for values
 * outside the enumerators.
 */
#include "platform/services/GameAnalytics.h"

namespace cab::services {

std::string_view StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "start";
}

// These names differ from FormatName in one place: a rewarded ad is "reward" here and "rewarded"
// there, so the two are not interchangeable.
std::string_view KindName(GameAdKind kind) {
    switch (kind) {
        case GameAdKind::Interstitial:
            return "interstitial";
        case GameAdKind::Reward:
            return "reward";
        case GameAdKind::Banner:
            return "banner";
        case GameAdKind::Mrec:
            return "mrec";
        case GameAdKind::AppOpen:
            return "app_open";
    }
    return "banner";
}

}  // namespace cab::services
