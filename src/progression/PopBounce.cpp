/*
 * Multiplies the object's scale, captured on Awake, by a factor worked out from the unscaled time
 * since OnEnable.
 */
#include "progression/PopBounce.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "state/GameSettings.h"

void PopBounce::Awake() {
    ownScale_ = transform().localScale;
}

void PopBounce::OnEnable() {
    shownAt_ = cab::Time::unscaledTime;
}

float PopBounce::FactorAt(float t) const {
    // Written as negations so that a NaN also gives the plain scale.
    if (!(t >= 0) || !(duration > 0) || t >= duration) return 1.0f;
    // Starts small, overshoots by `amount`, and settles: a sine under a falling envelope.
    const float u = t / duration;
    const float envelope = 1.0f - u;
    // With the default fields the factor starts near 0.77, peaks near 1.16 at about 0.15 s and
    // ends at 1.
    return 1.0f + amount * envelope * std::sin(u * 3.14159265f * 2.5f - 1.2f);
}

void PopBounce::OnWillRenderObject() {
    const float t = static_cast<float>(cab::Time::unscaledTime - shownAt_);
    const float f = GameSettings::ReducedMotion() || shownAt_ < 0 ? 1.0f : FactorAt(t);
    // Built from ownScale_, not from the current scale, so factors do not pile up from picture to
    // picture.
    transform().localScale = ownScale_ * f;
}

void PopBounce::Reflect(cab::TypeBuilder<PopBounce>& t) {
    t.Field("amount", &PopBounce::amount);
    t.Field("duration", &PopBounce::duration);
}
