/*
 * Holds the state of one rewarded-video offer between the choice and the payout. SetValue must
 * come before WatchVideo, which requests the video; Reward then pays out by the same number. With
 * the initial 0, Reward grants nothing. The three methods are registered by name alongside the
 * fields.
 */
#pragma once
// The rewarded-video offer of the selection screen: a level-up (1) or an airline unlock (2).
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class VideoHandler : public cab::Component {
public:
    static inline cab::Ref<VideoHandler> Instance;
    int Reward_value = 0;  // 1 level-up reward, 2 airline reward
    cab::Ref<cab::SceneObject> video_Panel;
    std::string placement;

    void Awake() override;
    void OnDestroy() override;

    void SetValue(int val);
    void WatchVideo();
    void Reward();

    CAB_COMPONENT(VideoHandler, cab::Component) {
        t.Field("Reward_value", &VideoHandler::Reward_value);
        t.Field("video_Panel", &VideoHandler::video_Panel);
        t.Field("placement", &VideoHandler::placement);
        t.Method("SetValue", &VideoHandler::SetValue);
        t.Method("WatchVideo", &VideoHandler::WatchVideo);
        t.Method("Reward", &VideoHandler::Reward);
    }
};
