#pragma once
// Puts the player's saved settings to work when a scene starts (GameSettings::Apply): the sound
// channels' volumes, the text size and the keys. It sits among the objects every first scene
// carries, so the settings hold from the first picture on, whichever scene the game starts in.
#include "platform/scene/Component.h"

class PlayerSettings : public cab::Component {
public:
    void Awake() override;

    CAB_COMPONENT(PlayerSettings, cab::Component);
};
