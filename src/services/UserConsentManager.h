#pragma once
// The consent screen, the game's first scene: asks once whether ads may use the player's data,
// starts the ad service with the answer and moves on to the selection scene by itself. In other
// scenes it only offers the privacy button, through which the answer can be changed.
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/scene/Component.h"

namespace cab {
class Image;
class SceneObject;
}  // namespace cab

class UserConsentManager : public cab::Component {
public:
    cab::Ref<cab::SceneObject> TermsPanel;
    cab::Ref<cab::SceneObject> PrivacyButton;
    cab::Ref<cab::SceneObject> Background;
    bool userConsent = false;
    // Shows how much of the wait before the next scene has passed (0..1); optional.
    cab::Ref<cab::Image> WaitBar;

    static constexpr float kWaitBeforeAppOpen = 12.0f;
    static constexpr float kWaitAfterAppOpen = 3.0f;

    void Start() override;
    void Update() override;

    void OnClickYes();
    void OnClickNo();
    cab::Routine LoadNextScene();

    CAB_COMPONENT(UserConsentManager, cab::Component);

private:
    void Answer(bool agree);
    void Initialise();
    static bool InConsentScene();

    bool waiting_ = false;
    float waited_ = 0;
};
