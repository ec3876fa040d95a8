/*
 * Fades a screen image in or out over a given number of seconds. Fade sets the direction and the
 * starting value, and Update then moves transition a little each frame until it passes 0 or 1,
 * writing the image's colour on the way. For a fade out, the Wait routine also switches the
 * image's object off after the same time.
 */
#include "progression/FadeManager.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"

void FadeManager::Awake() {
    SetInstance(this);
}

void FadeManager::OnDestroy() {
    if (instance_ == this) instance_.Reset();
}

void FadeManager::Fade(bool showing, float seconds) {
    if (showing) {
        if (cab::Image* image = fadeImage.Get()) image->gameObject().SetActive(true);
        transition = 0;
    } else {
        StartCoroutine(Wait(seconds));
        transition = 1;
    }
    duration = seconds;
    fade = true;
    isInTransition = true;
    isShowing = showing;
}

void FadeManager::FadeOut() {
    Fade(false, 1);
}

cab::Routine FadeManager::Wait(float seconds) {
    co_await cab::WaitForSeconds(seconds);
    if (cab::Image* image = fadeImage.Get()) image->gameObject().SetActive(false);
}

void FadeManager::Update() {
    if (!isInTransition) return;
    // A zero duration jumps to the end at once rather than dividing by it.
    const float step = duration > 0 ? cab::Time::deltaTime / duration : 2.0f;
    transition += isShowing ? step : -step;
    const float c = std::clamp(transition, 0.0f, 1.0f);
    // Darkness and opacity rise together: at c = 0.25 the image is light grey at a quarter
    // opacity, at c = 1 solid black.
    if (cab::Image* image = fadeImage.Get()) image->color = cab::Color{1 - c, 1 - c, 1 - c, c};
    // A fade starts at exactly 0 or 1, so the tests are strict: a frame with no elapsed time must
    // not end it.
    if (transition > 1 || transition < 0) isInTransition = false;
}

void FadeManager::Reflect(cab::TypeBuilder<FadeManager>& t) {
    t.Field("fadeImage", &FadeManager::fadeImage);
    t.Field("isShowing", &FadeManager::isShowing);
    t.Field("isInTransition", &FadeManager::isInTransition);
    t.Field("duration", &FadeManager::duration);
    t.Field("transition", &FadeManager::transition);
    t.Field("fade", &FadeManager::fade);
    t.Method("FadeOut", &FadeManager::FadeOut);
}
