/*
 * Holds the state of one screen fade, which Fade sets and Update advances, and a shared reference
 * to the fader in use. The component whose Awake ran last is the one Instance() gives, until that
 * component is destroyed or SetInstance names another.
 */
#pragma once
// A full-screen fade to black and back, on scaled game time.
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/scene/Component.h"

namespace cab {
class Image;
}

class FadeManager : public cab::Component {
public:
    cab::Ref<cab::Image> fadeImage;
    static cab::Ref<FadeManager>& Instance() { return instance_; }
    static void SetInstance(FadeManager* fader) { instance_ = fader; }
    bool isShowing = false;  // fading towards opaque
    bool isInTransition = false;
    float duration = 0;
    float transition = 0;  // 0 clear, 1 opaque
    bool fade = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Fade(bool showing, float duration);
    void FadeOut();
    cab::Routine Wait(float duration);

    CAB_COMPONENT(FadeManager, cab::Component);

private:
    static inline cab::Ref<FadeManager> instance_;
};
