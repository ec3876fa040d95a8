/*
 * Connects the settings panel's buttons to GameSettings and writes the results back to the labels.
 * A button method changes one setting and calls Refresh, which reads every value anew, so the
 * labels hold no second copy of the settings. Changing a key takes several frames: Rebind sets
 * waiting_, Update looks for a pressed key from the next frame on, and TakeKey applies it and
 * either ends the wait or keeps it open. Back ends a wait before it closes anything.
 */
#include "progression/SettingsMenu.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "progression/PanelActions.h"
#include "state/GameSettings.h"

namespace {

using cab::InputAction;
using cab::KeyBindings;
using cab::KeyCode;

// A label that is not set is skipped, so a panel may leave out some of them.
void Write(const cab::Ref<cab::Text>& label, const std::string& text) {
    if (cab::Text* t = label.Get()) t->text = text;
}

std::string Percent(int value) {
    return std::to_string(value) + "%";
}

std::string OnOff(bool on) {
    return on ? "On" : "Off";
}

std::string Key(KeyCode k) {
    return KeyBindings::KeyName(k);
}

}  // namespace

// Drops a wait left over from before the component was disabled, so an old request cannot take a
// key now.
void SettingsMenu::OnEnable() {
    waiting_ = -1;
    Say("");
    Refresh();
}

void SettingsMenu::Refresh() {
    Write(MusicValue, Percent(GameSettings::MusicVolume()));
    Write(SoundValue, Percent(GameSettings::SoundVolume()));
    // The caption names what a press will do, not the present state: a muted channel reads
    // "Unmute".
    Write(MusicMute, GameSettings::MusicMuted() ? "Unmute" : "Mute");
    Write(SoundMute, GameSettings::SoundMuted() ? "Unmute" : "Mute");
    Write(TextSizeValue, GameSettings::TextSizeName(GameSettings::TextSize()));
    Write(ColourFreeValue, OnOff(GameSettings::ColourFreeCues()));
    Write(ReducedMotionValue, OnOff(GameSettings::ReducedMotion()));
    // Stops at the shorter of the two lists, so a panel with fewer key labels than actions is
    // fine. The row being waited for shows dots in place of its key.
    for (size_t i = 0; i < KeyValues.size() && i < KeyBindings::kAll.size(); ++i)
        Write(KeyValues[i],
              static_cast<int>(i) == waiting_ ? "..." : Key(KeyBindings::KeyOf(KeyBindings::kAll[i])));
}

void SettingsMenu::Say(const std::string& line) {
    Write(Status, line);
}

void SettingsMenu::Open() {
    PanelActions::PlayButtonClick();
    PanelActions::SetActive(Panel, true);
    // Needed besides the one in OnEnable: Panel is a separate reference, and showing it need not
    // enable this component.
    Refresh();
}

void SettingsMenu::Back() {
    // With a wait open, the first call only cancels it and leaves the panel up; the next call
    // closes the panel.
    if (waiting_ >= 0) {
        waiting_ = -1;
        Say("Nothing changed.");
        Refresh();
        return;
    }
    PanelActions::PlayButtonClick();
    PanelActions::SetActive(Panel, false);
}

void SettingsMenu::MusicDown() {
    PanelActions::PlayButtonClick();
    // No limit is applied here: with a step of 10, a press at 0 passes -10 to the setter. Refresh
    // then shows what GameSettings reports, not the sum made here.
    GameSettings::SetMusicVolume(GameSettings::MusicVolume() - volumeStep);
    Refresh();
}
void SettingsMenu::MusicUp() {
    PanelActions::PlayButtonClick();
    GameSettings::SetMusicVolume(GameSettings::MusicVolume() + volumeStep);
    Refresh();
}
void SettingsMenu::ToggleMusicMute() {
    PanelActions::PlayButtonClick();
    GameSettings::SetMusicMuted(!GameSettings::MusicMuted());
    Refresh();
}
void SettingsMenu::SoundDown() {
    GameSettings::SetSoundVolume(GameSettings::SoundVolume() - volumeStep);
    // After the change, so the click is heard at the new volume.
    PanelActions::PlayButtonClick();
    Refresh();
}
void SettingsMenu::SoundUp() {
    GameSettings::SetSoundVolume(GameSettings::SoundVolume() + volumeStep);
    PanelActions::PlayButtonClick();
    Refresh();
}
void SettingsMenu::ToggleSoundMute() {
    // Set before the click, as with the sound volume, so the click is played under the new mute
    // state.
    GameSettings::SetSoundMuted(!GameSettings::SoundMuted());
    PanelActions::PlayButtonClick();
    Refresh();
}
void SettingsMenu::NextTextSize() {
    PanelActions::PlayButtonClick();
    // The remainder wraps the last size round to the first: with three sizes the presses would go
    // 0, 1, 2, 0.
    GameSettings::SetTextSize((GameSettings::TextSize() + 1) % GameSettings::kTextSizes);
    Refresh();
}
void SettingsMenu::ToggleColourFreeCues() {
    PanelActions::PlayButtonClick();
    GameSettings::SetColourFreeCues(!GameSettings::ColourFreeCues());
    Refresh();
}
void SettingsMenu::ToggleReducedMotion() {
    PanelActions::PlayButtonClick();
    GameSettings::SetReducedMotion(!GameSettings::ReducedMotion());
    Refresh();
}

void SettingsMenu::Rebind(int index) {
    // An accepted index is used on kAll without another check, both here and in TakeKey, so
    // anything outside 0 to kActions - 1 must stop here.
    if (index < 0 || index >= KeyBindings::kActions) {
        cab::Debug::LogError("SettingsMenu.Rebind: no action " + std::to_string(index));
        return;
    }
    PanelActions::PlayButtonClick();
    // Calling this during a wait moves the wait to the new action; the Refresh below gives the
    // earlier row its key name back.
    waiting_ = index;
    waitFrom_ = static_cast<long>(cab::Time::frameCount);
    const InputAction action = KeyBindings::kAll[static_cast<size_t>(index)];
    if (action == InputAction::Pause)
        Say("Press a key for Pause (Escape puts it back on Escape).");
    else
        Say("Press a key for " + GameSettings::ActionName(action) + ", or Escape to keep " +
            Key(KeyBindings::KeyOf(action)) + ".");
    Refresh();
}

void SettingsMenu::Update() {
    // A wait begun in frame 100 ignores frame 100 and listens from 101.
    if (waiting_ < 0 || static_cast<long>(cab::Time::frameCount) <= waitFrom_) return;
    // Tries the codes from Escape to BackQuote in order, so of two keys pressed in one frame the
    // lower code is taken. A key whose code lies outside this range cannot be bound from the
    // panel.
    for (int code = static_cast<int>(KeyCode::Escape); code <= static_cast<int>(KeyCode::BackQuote); ++code) {
        const auto k = static_cast<KeyCode>(code);
        if (cab::Input::GetKeyDown(k)) {
            TakeKey(k);
            return;
        }
    }
}

// Needs waiting_ to be a valid index; Update calls this only during a wait, and Rebind has checked
// the range.
void SettingsMenu::TakeKey(KeyCode key) {
    const InputAction action = KeyBindings::kAll[static_cast<size_t>(waiting_)];
    const std::string name = GameSettings::ActionName(action);
    // For Pause, Escape is a key to bind like any other and goes on to GameSettings::Rebind.
    if (key == KeyCode::Escape && action != InputAction::Pause) {
        // The panel's Escape (Back) ends the wait as well; both say the same.
        waiting_ = -1;
        Say("Nothing changed.");
        Refresh();
        return;
    }
    // Read before the rebind, because the messages for a swap and a refusal name the key the
    // action had until now. If Q belongs to another action and this one is on E, a swap on Q
    // reports that the other takes E.
    const KeyCode old = KeyBindings::KeyOf(action);
    const KeyBindings::Result r = GameSettings::Rebind(action, key);
    switch (r.outcome) {
        case KeyBindings::Outcome::Bound:
            Say(name + " is on " + Key(key) + " now.");
            break;
        case KeyBindings::Outcome::Unchanged:
            Say(name + " is on " + Key(key) + " already.");
            break;
        case KeyBindings::Outcome::Swapped:
            Say(name + " is on " + Key(key) + " now; " + GameSettings::ActionName(r.other) + " takes " +
                Key(old) + ".");
            break;
        case KeyBindings::Outcome::Refused:
            // A refusal has two causes: the other action cannot accept the old key in exchange, or
            // the key is reserved for the menus.
            if (r.byOther)
                Say(Key(key) + " is " + GameSettings::ActionName(r.other) + "'s key, and " +
                    GameSettings::ActionName(r.other) + " cannot go on " + Key(old) + ". Pick another key.");
            else
                Say(Key(key) + " moves through the menus, so it stays there. Pick another key.");
            // Still waiting: the next key is tried.
            Refresh();
            return;
    }
    // Cleared before Refresh, or the row would go on showing dots instead of its key.
    waiting_ = -1;
    Refresh();
}

// The wait itself, waiting_ and waitFrom_, is left out: it is run-time state that OnEnable and
// Rebind set.
void SettingsMenu::Reflect(cab::TypeBuilder<SettingsMenu>& t) {
    t.Field("Panel", &SettingsMenu::Panel);
    t.Field("MusicValue", &SettingsMenu::MusicValue);
    t.Field("MusicMute", &SettingsMenu::MusicMute);
    t.Field("SoundValue", &SettingsMenu::SoundValue);
    t.Field("SoundMute", &SettingsMenu::SoundMute);
    t.Field("TextSizeValue", &SettingsMenu::TextSizeValue);
    t.Field("ColourFreeValue", &SettingsMenu::ColourFreeValue);
    t.Field("ReducedMotionValue", &SettingsMenu::ReducedMotionValue);
    t.Field("KeyValues", &SettingsMenu::KeyValues);
    t.Field("Status", &SettingsMenu::Status);
    t.Field("volumeStep", &SettingsMenu::volumeStep);
    t.Method("Open", &SettingsMenu::Open);
    t.Method("Back", &SettingsMenu::Back);
    t.Method("MusicDown", &SettingsMenu::MusicDown);
    t.Method("MusicUp", &SettingsMenu::MusicUp);
    t.Method("ToggleMusicMute", &SettingsMenu::ToggleMusicMute);
    t.Method("SoundDown", &SettingsMenu::SoundDown);
    t.Method("SoundUp", &SettingsMenu::SoundUp);
    t.Method("ToggleSoundMute", &SettingsMenu::ToggleSoundMute);
    t.Method("NextTextSize", &SettingsMenu::NextTextSize);
    t.Method("ToggleColourFreeCues", &SettingsMenu::ToggleColourFreeCues);
    t.Method("ToggleReducedMotion", &SettingsMenu::ToggleReducedMotion);
    t.Method("Rebind", &SettingsMenu::Rebind);
}
