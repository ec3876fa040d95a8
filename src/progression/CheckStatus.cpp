/*
 * Reads the fill of the Image on its own object every update and switches three buttons by range:
 * img_1 goes live between 0.5 and 0.9, img_2 above 0.9, defaultimg at 0 or below. There is no
 * stored state; the buttons themselves hold the result of the last range that matched.
 */
#include "progression/CheckStatus.h"

#include "platform/render/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

// The button and the Animator on its object are switched together; an unset button is skipped, and
// the Animator is optional.
void SetLive(const cab::Ref<cab::Button>& button, bool live) {
    cab::Button* b = button.Get();
    if (!b) return;
    b->interactable = live;
    if (cab::Animator* animator = b->gameObject().GetComponent<cab::Animator>()) animator->SetEnabled(live);
}

}  // namespace

void CheckStatus::Start() {
    SetLive(defaultimg, true);
}

void CheckStatus::Update() {
    cab::Image* image = gameObject().GetComponent<cab::Image>();
    // Without an Image the buttons stay as Start left them.
    if (!image) return;
    const float f = image->fillAmount();
    // The bounds are strict, so a fill of exactly 0.5 matches no range and changes nothing.
    if (f > 0.5f && f < 0.9f) {
        SetLive(img_1, true);
        SetLive(img_2, false);
        SetLive(defaultimg, false);
    }
    if (f > 0.9f) {
        SetLive(img_2, true);
        SetLive(img_1, false);
        SetLive(defaultimg, false);
    }
    if (f > 0.5f && f < 0.9f) SetLive(img_2, false);
    if (f > 0.0f && f < 0.5f) {
        SetLive(img_1, false);
        SetLive(img_2, false);
    }
    if (f <= 0.0f) SetLive(defaultimg, true);
}

void CheckStatus::Reflect(cab::TypeBuilder<CheckStatus>& t) {
    t.Field("img_1", &CheckStatus::img_1);
    t.Field("img_2", &CheckStatus::img_2);
    t.Field("defaultimg", &CheckStatus::defaultimg);
}
