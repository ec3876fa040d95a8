/*
 * Rates the flight each time the panel is enabled and shows the result as filled stars. The
 * meter's panic value becomes starval, which is the index of the last filled star and not a count,
 * so 2 means three stars. Any rating below that also sets the reward kind on the Rewarded_Handler
 * and opens the video panel. Reward3Stars is the other way in: it fills the row, closes the offer
 * and stores 3 for the level.
 */
#include "progression/StarsAnimation.h"

#include "galley/Rewarded_Handler.h"
#include "platform/core/Debug.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "progression/PanelActions.h"
#include "service/PSMeterManagement.h"
#include "state/ConstantClass.h"
#include "state/SavedKeys.h"

namespace {

constexpr double kTwoStarPanicBelow = 0.2;

}  // namespace

void StarsAnimation::Awake() {
    Instance = this;
}

void StarsAnimation::OnEnable() {
    PSMeterManagement* meter = PSMeterManagement::instance.Get();
    if (!meter) {
        cab::Debug::LogError("StarsAnimation: no PSMeterManagement to rate the flight");
        return;
    }
    double panic = meter->CheckMeterStatus();
    if (panic == 0) {
        starval = 2;
    } else {
        // With the bound exclusive, a panic of 0.1 gives 1 (two stars), while 0.2 gives 0 (one
        // star).
        starval = panic > 0 && panic < kTwoStarPanicBelow ? 1 : 0;
        if (Rewarded_Handler* handler = Rewarded_Handler::Instance.Get())
            handler->RewardValue = Rewarded_Handler::kThreeStars;
        else
            cab::Debug::LogError("StarsAnimation: no Rewarded_Handler, the three-star video cannot pay out");
        PanelActions::SetActive(Star_VideoPanel, true);
    }
    FillStars(starval);
}

void StarsAnimation::FillStars(int last) {
    auto filled = cab::Resources::Load<cab::Sprite>(kFilledStar);
    if (!filled) {
        cab::Debug::LogError(std::string("StarsAnimation: sprite resource \"") + kFilledStar +
                             "\" not found");
        return;
    }
    // Stops at the shorter of the rating and the list. Stars past `last` keep the sprite they
    // have, as nothing here empties one.
    for (int i = 0; i <= last && i < static_cast<int>(stars.size()); ++i) {
        cab::SceneObject* star = stars[i].Get();
        cab::Image* image = star ? star->GetComponent<cab::Image>() : nullptr;
        if (image) image->sprite = filled;
    }
}

void StarsAnimation::Reward3Stars() {
    FillStars(2);
    PanelActions::SetActive(Star_VideoPanel, false);
    cab::SettingsStore::SetInt(SavedKeys::LevelStars(ConstantClass::LevelNumber), 3);
}

void StarsAnimation::Reflect(cab::TypeBuilder<StarsAnimation>& t) {
    t.Field("stars", &StarsAnimation::stars);
    t.Field("starval", &StarsAnimation::starval);
    t.Field("Star_VideoPanel", &StarsAnimation::Star_VideoPanel);
    t.Method("Reward3Stars", &StarsAnimation::Reward3Stars);
}
