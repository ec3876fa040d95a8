/*
 * Applies GameSettings on Awake and keeps no state of its own.
 */
#include "progression/PlayerSettings.h"

#include "state/GameSettings.h"

void PlayerSettings::Awake() {
    GameSettings::Apply();
}

void PlayerSettings::Reflect(cab::TypeBuilder<PlayerSettings>&) {}
