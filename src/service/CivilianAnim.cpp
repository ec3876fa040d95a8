/*
 * Passes Index to the animator once at start, and lets bound events choose another animation later
 * through SetAnimation.
 */
#include "service/CivilianAnim.h"

#include "platform/render/Animator.h"
#include "platform/scene/SceneObject.h"

void CivilianAnim::Reflect(cab::TypeBuilder<CivilianAnim>& t) {
    t.Field("Index", &CivilianAnim::Index);
    t.Method("SetAnimation", &CivilianAnim::SetAnimation);
}

void CivilianAnim::Start() {
    SetAnimation(Index);
}

// Leaves the Index field unchanged.
void CivilianAnim::SetAnimation(int index) {
    if (cab::Animator* animator = GetComponent<cab::Animator>()) animator->SetInteger("Index", index);
}
