#include "service/FlightTimeManager.h"

#include <string>

#include "galley/Rewarded_Handler.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Text.h"
#include "progression/LevelManager.h"
#include "service/PSMeterManagement.h"
#include "state/ConstantClass.h"
#include "state/SavedKeys.h"

#include "services/AdsManagerWrapper.h"

void FlightTimeManager::Reflect(cab::TypeBuilder<FlightTimeManager>& t) {
    t.Field("FlightTimerSceneItem", &FlightTimeManager::FlightTimerSceneItem);
    t.Field("flightTimeArray", &FlightTimeManager::flightTimeArray);
    t.Field("VideoPanel", &FlightTimeManager::VideoPanel);
    t.Field("timer", &FlightTimeManager::timer);
    t.Field("IsFailed", &FlightTimeManager::IsFailed);
    t.Field("rwrd_value", &FlightTimeManager::rwrd_value);
    t.Field("stars", &FlightTimeManager::stars);
    t.Method("Time_Reward", &FlightTimeManager::Time_Reward);
    t.Method("Cancel", &FlightTimeManager::Cancel);
    t.Method("StartTimerFunc", &FlightTimeManager::StartTimerFunc);
}

namespace {
constexpr float kExtraTime = 60.0f;
constexpr float kFailAbovePanic = 0.5f;
constexpr double kTwoStarsBelowPanic = 0.2;  // compared in double precision
}  // namespace

void FlightTimeManager::Awake() {
    rwrd_value = 0;
    Instance = this;
}

void FlightTimeManager::Start() {
    StartTimerFunc();
    IsFailed = false;
}

void FlightTimeManager::StartTimerFunc() {
    timer.DisplayGameTimetxt = FlightTimerSceneItem;
    const int level = ConstantClass::LevelNumber;
    if (level < 0 || level >= static_cast<int>(flightTimeArray.size())) {
        cab::Debug::LogError("FlightTimeManager: no flight time for level index " + std::to_string(level) +
                             " (" + std::to_string(flightTimeArray.size()) + " given); the clock stays off");
        return;
    }
    timer.timer = flightTimeArray[level];
    timer.GamePlayTimer = true;
}

void FlightTimeManager::Update() {
    // Runs at time scale 0 too; the clock then steps by 0.
    if (!timer.GamePlayTimer) return;
    timer.TimerFunc();
    if (timer.timer >= 0) return;
    if (IsFailed || rwrd_value == 1) {
        IsFailed = true;
        DecideOutcome();
        return;
    }
    // An open offer waits for the player (the video it shows is no longer "ready" while it plays).
    if (offerOpen_) return;
    // Once per flight, when a video is ready; otherwise the outcome is decided in the next frame.
    if (!OfferExtraTime()) IsFailed = true;
}

bool FlightTimeManager::OfferExtraTime() {
    constexpr const char* kOfferText = "Watch Video Ad To Gain Some Extra Time.";
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
    Rewarded_Handler* handler = Rewarded_Handler::Instance.Get();
    if (!ads || !handler || !ads->IsRewardedVideoAvailable()) return false;
    // The offer stays open with the clock frozen; while it is, this repeats without new effect.
    handler->RewardValue = Rewarded_Handler::kExtraTime;
    if (cab::SceneObject* panel = VideoPanel.Get()) {
        panel->SetActive(true);
        cab::Transform* child = panel->transform().GetChild(0);
        cab::Transform* labelHolder = child ? child->GetChild(0) : nullptr;
        if (cab::Text* label = labelHolder ? labelHolder->gameObject().GetComponent<cab::Text>() : nullptr)
            label->text = kOfferText;
    }
    cab::Time::timeScale = 0;
    offerOpen_ = true;
    return true;
}

void FlightTimeManager::DecideOutcome() {
    PSMeterManagement* meter = PSMeterManagement::instance.Get();
    LevelManager* level = LevelManager::instance.Get();
    if (!meter || !level) {
        cab::Debug::LogError(
            "FlightTimeManager: the flight is over but the meter or the LevelManager is missing");
        return;
    }
    // A flight has one outcome: a level already completed (through its objectives) or failed (by a full
    // panic bar) is not decided again.
    if (ConstantClass::isLevelCompleted || ConstantClass::isLevelFailed) return;
    const float panic = meter->CheckMeterStatus();
    if (panic > kFailAbovePanic) {
        level->LevelFailFunc();
        return;
    }
    level->LevelCompleteFunc();
    RateFlight(panic);
}

void FlightTimeManager::RateFlight(float panic) {
    const std::string key = SavedKeys::LevelStars(ConstantClass::LevelNumber);
    const int stored = cab::SettingsStore::GetInt(key);
    if (panic == 0) {
        cab::SettingsStore::SetInt(key, 3);
    } else if (panic > 0 && static_cast<double>(panic) < kTwoStarsBelowPanic) {
        if (stored != 2) cab::SettingsStore::SetInt(key, 2);
    } else {
        // A stored 3 gives way to a later one-star flight; a stored 2 is never lowered to 1.
        if (stored != 2 && stored != 1) cab::SettingsStore::SetInt(key, 1);
    }
}

void FlightTimeManager::RateEarlyCompletion() {
    if (!timer.GamePlayTimer || timer.timer < 0) return;  // the landing rates itself
    if (PSMeterManagement* meter = PSMeterManagement::instance.Get()) RateFlight(meter->CheckMeterStatus());
}

void FlightTimeManager::Time_Reward() {
    // Sixty seconds once per flight, however often a video pays out.
    if (rwrd_value == 1) return;
    timer.timer = kExtraTime;
    if (cab::SceneObject* panel = VideoPanel.Get()) panel->SetActive(false);
    rwrd_value = 1;
    cab::Time::timeScale = 1;
}

void FlightTimeManager::Cancel() {
    IsFailed = true;
}
