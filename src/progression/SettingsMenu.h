#pragma once
// The settings panel, from the main menu and from the flight's pause: music and sound volume with
// their mutes, the text size, colour-free cues, reduced motion and a key for every action. Each
// button saves its setting at once (GameSettings) and the panel shows what is set. A key button
// waits for the next key pressed: a key another action holds is swapped with it, a key of the menus
// is refused, and the status line says what happened.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/KeyBindings.h"
#include "platform/scene/Component.h"

namespace cab {
class SceneObject;
class Text;
}  // namespace cab

class SettingsMenu : public cab::Component {
public:
    cab::Ref<cab::SceneObject> Panel;
    cab::Ref<cab::Text> MusicValue;
    cab::Ref<cab::Text> MusicMute;  // the mute button's caption
    cab::Ref<cab::Text> SoundValue;
    cab::Ref<cab::Text> SoundMute;
    cab::Ref<cab::Text> TextSizeValue;
    cab::Ref<cab::Text> ColourFreeValue;
    cab::Ref<cab::Text> ReducedMotionValue;
    std::vector<cab::Ref<cab::Text>> KeyValues;  // one per action, in KeyBindings::kAll order
    cab::Ref<cab::Text> Status;
    int volumeStep = 10;  // percent per press

    void OnEnable() override;
    void Update() override;

    void Open();
    // Escape and the Back button: stops waiting for a key, else closes the panel.
    void Back();
    void MusicDown();
    void MusicUp();
    void ToggleMusicMute();
    void SoundDown();
    void SoundUp();
    void ToggleSoundMute();
    void NextTextSize();
    void ToggleColourFreeCues();
    void ToggleReducedMotion();
    // Waits for the key of action `index` (KeyBindings::kAll order).
    void Rebind(int index);

    // The action waited for, or -1.
    int waitingFor() const { return waiting_; }
    // Writes every label from the saved settings.
    void Refresh();

    CAB_COMPONENT(SettingsMenu, cab::Component);

private:
    void Say(const std::string& line);
    void TakeKey(cab::KeyCode key);
    int waiting_ = -1;
    long waitFrom_ = 0;  // the tick the wait began: the key that pressed the button is not taken
};
