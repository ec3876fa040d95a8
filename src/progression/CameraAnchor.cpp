/*
 * Copies the target's position plus a world-axis offset onto this object at start and on every
 * update, with a fixed rotation.
 */
#include "progression/CameraAnchor.h"

void CameraAnchor::Start() {
    Follow();
}

void CameraAnchor::Update() {
    Follow();
}

void CameraAnchor::Follow() {
    cab::Transform* followed = target.Get();
    if (!followed) return;
    cab::Transform& self = transform();
    self.SetPosition(followed->position() + offset);
    self.SetRotation(cab::Quaternion(1, 0, 0, 0));
}
