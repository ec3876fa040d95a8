/*
 * Adds a fading offset to the camera's local position just before a picture and takes the same
 * offset off again afterwards. `offset_` records exactly what was added, so it and the position
 * must change together; TakeOff does that for Update, OnDisable and the next picture.
 */
#include "progression/CameraShake.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "state/GameSettings.h"

cab::Vector3 CameraShake::OffsetAt(float t, float seed) const {
    // The negated comparisons also catch NaN, which then gives no offset.
    if (!(t >= 0) || !(duration > 0) || t >= duration) return {0, 0, 0};
    // The fade is linear: with the default 0.035 and 0.35, the strength at 0.175 seconds is
    // 0.0175.
    const float fade = amplitude * (1.0f - t / duration);
    return {fade * std::sin(t * 71.0f + seed), fade * 0.6f * std::sin(t * 53.0f + seed * 1.7f), 0};
}

void CameraShake::TakeOff() {
    if (!Shaking()) return;
    transform().localPosition -= offset_;
    offset_ = {0, 0, 0};
}

void CameraShake::Update() {
    TakeOff();
}

void CameraShake::OnDisable() {
    TakeOff();
}

void CameraShake::OnWillRenderObject() {
    // Two pictures may be drawn with no tick between them; without this call their offsets would
    // add up.
    TakeOff();
    cab::Image* panic = panicFill.Get();
    const float now = panic ? panic->fillAmount() : 0.0f;
    // `lastPanic_` starts at -1, so the first picture only records the level and a bar that is
    // already part full starts no shake.
    if (lastPanic_ >= 0 && now > lastPanic_ + 1e-4f) shakeFrom_ = cab::Time::unscaledTime;
    lastPanic_ = now;
    if (GameSettings::ReducedMotion() || shakeFrom_ < 0) return;
    const float t = static_cast<float>(cab::Time::unscaledTime - shakeFrom_);
    // The start time modulo 10 serves as the seed, so it stays the same for the whole shake: a
    // start at 23.5 gives 3.5.
    offset_ = OffsetAt(t, static_cast<float>(std::fmod(shakeFrom_, 10.0)));
    transform().localPosition += offset_;
}

void CameraShake::Reflect(cab::TypeBuilder<CameraShake>& t) {
    t.Field("panicFill", &CameraShake::panicFill);
    t.Field("amplitude", &CameraShake::amplitude);
    t.Field("duration", &CameraShake::duration);
}
