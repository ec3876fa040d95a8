#pragma once
// The player's settings: volumes, text size, colour-free cues, reduced motion and the keys. Each is
// read from the SettingsStore (SavedKeys), saved the moment it changes and put to work at once:
// the volumes on the sound channels, the text size on every screen canvas, the keys on the
// window's bindings; the cues and the motion are read by the components that draw them.
#include <string>

#include "platform/input/KeyBindings.h"

struct GameSettings {
    static constexpr int kTextSizes = 3;
    // Screen canvases' scale per text size step: normal, large, largest.
    static float TextScaleOf(int step);
    // What a player reads for a step: "Normal", "Large", "Largest".
    static std::string TextSizeName(int step);

    static int MusicVolume();  // percent, 0..100
    static int SoundVolume();
    static bool MusicMuted();
    static bool SoundMuted();
    static int TextSize();  // 0..kTextSizes - 1
    // These two are read every tick or picture by many components: kept in memory by Apply and
    // by their setters rather than asked of the store each time.
    static bool ColourFreeCues() { return colourFreeCues_; }
    static bool ReducedMotion() { return reducedMotion_; }

    // Each saves the value (kept within its range) and applies it. False when the value could not
    // be saved (it still holds for this run).
    static bool SetMusicVolume(int percent);
    static bool SetSoundVolume(int percent);
    static bool SetMusicMuted(bool muted);
    static bool SetSoundMuted(bool muted);
    static bool SetTextSize(int step);
    static bool SetColourFreeCues(bool on);
    static bool SetReducedMotion(bool on);
    // Binds the key (KeyBindings::Bind) and saves every action's key when anything changed.
    static cab::KeyBindings::Result Rebind(cab::InputAction action, cab::KeyCode key);

    // The player's name of an action: "Walk forward", "Walk back", "Walk left", "Walk right", "Pause".
    static std::string ActionName(cab::InputAction action);

    // Puts every stored setting to work (at start-up, after the data folder changed). A stored key
    // set that gives one key to two actions, or a menu key to a walking action, is set back to the
    // defaults with a warning.
    static void Apply();

private:
    static inline bool colourFreeCues_ = false;
    static inline bool reducedMotion_ = false;
};
