/*
 * Offers a rewarded video and pays out through the progression managers. Reward_value links the
 * steps: WatchVideo derives the placement from it, and Reward reads it again when the ad facade
 * calls back, so it must not change in between.
 */
#include "services/VideoHandler.h"

#include "platform/core/Debug.h"
#include "platform/scene/SceneObject.h"
#include "progression/AirLineManager.h"
#include "progression/LevelSelection.h"
#include "services/AdsManagerWrapper.h"
#include "services/PlacementSupport.h"

void VideoHandler::Awake() {
    Instance = this;
}

void VideoHandler::OnDestroy() {
    // The check keeps a newer instance published when an older one is destroyed after it.
    if (Instance == this) Instance.Reset();
}

void VideoHandler::SetValue(int val) {
    Reward_value = val;
}

void VideoHandler::WatchVideo() {
    // Values other than 1 and 2 leave placement as it was, for instance as set in the scene data.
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

// The panel closes before the manager is looked up, so it closes even if the reward cannot be
// granted.
void VideoHandler::Reward() {
    if (Reward_value == 2) {
        if (cab::SceneObject* panel = video_Panel.Get()) panel->SetActive(false);
        if (AirLineManager* airlines = AirLineManager::Instance.Get()) {
            airlines->AirLine_Reward();
            return;
        }
        cab::Debug::LogError("VideoHandler: no AirLineManager to unlock the airline");
    } else if (Reward_value == 1) {
        if (cab::SceneObject* panel = video_Panel.Get()) panel->SetActive(false);
        if (LevelSelection* selection = LevelSelection::Instance.Get()) {
            selection->LevelUp();
            return;
        }
        cab::Debug::LogError("VideoHandler: no LevelSelection for the level-up reward");
    }
}
