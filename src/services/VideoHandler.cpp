#include "services/VideoHandler.h"

#include "platform/core/Debug.h"
#include "platform/scene/SceneObject.h"
#include "services/AdsManagerWrapper.h"
#include "services/PlacementSupport.h"
#if __has_include("progression/AirLineManager.h")
#include "progression/AirLineManager.h"
#define CAB_HAS_AIRLINES 1
#endif
#if __has_include("progression/LevelSelection.h")
#include "progression/LevelSelection.h"
#define CAB_HAS_LEVEL_SELECTION 1
#endif

void VideoHandler::Awake() {
    Instance = this;
}

void VideoHandler::OnDestroy() {
    if (Instance == this) Instance.Reset();
}

void VideoHandler::SetValue(int val) {
    Reward_value = val;
}

void VideoHandler::WatchVideo() {
    if (Reward_value == 1)
        placement = "LevelUp";
    else if (Reward_value == 2)
        placement = "AirlineReward";
    AdsManagerWrapper* ads = LiveFacade("VideoHandler");
    if (!ads) return;
    // The reward runs a tick or more later: it finds this component through a Ref, not `this`.
    cab::Ref<VideoHandler> self(this);
    ads->ShowRewardedVideo(
        [self] {
            if (VideoHandler* handler = self.Get()) handler->Reward();
        },
        "", placement);
}

void VideoHandler::Reward() {
    if (Reward_value == 2) {
        if (cab::SceneObject* panel = video_Panel.Get()) panel->SetActive(false);
#ifdef CAB_HAS_AIRLINES
        if (AirLineManager* airlines = AirLineManager::Instance.Get()) {
            airlines->AirLine_Reward();
            return;
        }
#endif
        cab::Debug::LogError("VideoHandler: no AirLineManager to unlock the airline");
    } else if (Reward_value == 1) {
        if (cab::SceneObject* panel = video_Panel.Get()) panel->SetActive(false);
#ifdef CAB_HAS_LEVEL_SELECTION
        if (LevelSelection* selection = LevelSelection::Instance.Get()) {
            selection->LevelUp();
            return;
        }
#endif
        cab::Debug::LogError("VideoHandler: no LevelSelection for the level-up reward");
    }
}
