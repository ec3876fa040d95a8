/*
 * Keeps the player's settings in the SettingsStore and pushes them into audio, canvas text and key
 * bindings. Getters read the store and bring numbers into range; setters write first and then
 * reapply, so the running game follows what the store holds. The two accessibility flags are also
 * cached in static members, refreshed by their setters and by Apply. Rebind works on the live
 * bindings and saves them after a successful change.
 */
#include "state/GameSettings.h"

#include <algorithm>
#include <array>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Debug.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "state/SavedKeys.h"

namespace {

using cab::SettingsStore;

// Rebind saves the actions' keys in one transaction, one entry per action.
static_assert(cab::KeyBindings::kActions == 5);

// The largest keeps the menus, laid out for 720 units of height, on a 600-unit canvas.
constexpr std::array<float, GameSettings::kTextSizes> kTextScales = {1.0f, 1.1f, 1.2f};

// The settings key is built from the action's reflected JSON name, which must be a string.
// Renaming that value would orphan the keys players have saved.
std::string KeyOf(cab::InputAction action) {
    return SavedKeys::SettingsKey(cab::TypeOf<cab::InputAction>().ToJson(&action).get<std::string>());
}

// A missing entry counts as full volume, and a stored value out of range is pulled in: 140 reads
// as 100 and -5 as 0.
int Percent(std::string_view key) {
    return std::clamp(SettingsStore::GetInt(key, 100), 0, 100);
}

bool Flag(std::string_view key) {
    return SettingsStore::GetInt(key, 0) != 0;
}

// Volume goes out as a fraction, 80 percent as 0.8, with mute as a separate argument, so muting
// leaves the stored volume intact for later.
void ApplyAudio() {
    cab::AudioBackend::SetChannel(cab::AudioChannel::Music, GameSettings::MusicVolume() / 100.0f,
                                  GameSettings::MusicMuted());
    cab::AudioBackend::SetChannel(cab::AudioChannel::Sound, GameSettings::SoundVolume() / 100.0f,
                                  GameSettings::SoundMuted());
}

void ApplyText() {
    cab::Canvas::textScale = GameSettings::TextScaleOf(GameSettings::TextSize());
}

// Collects a key for every action before touching the bindings, because SetAll judges the set as a
// whole. An action without a stored key gets its default.
void ApplyKeys() {
    std::array<cab::KeyCode, cab::KeyBindings::kActions> keys{};
    for (size_t i = 0; i < keys.size(); ++i) {
        const cab::InputAction a = cab::KeyBindings::kAll[i];
        keys[i] = static_cast<cab::KeyCode>(
            SettingsStore::GetInt(KeyOf(a), static_cast<int>(cab::KeyBindings::DefaultKeyOf(a))));
    }
    if (!cab::KeyBindings::SetAll(keys)) {
        cab::Debug::LogWarning(
            "The saved keys give one key to two actions or a menu key to walking; "
            "the keys are back to WASD and Escape");
        // Resets the bindings in force but not the stored entries, so the same saved set is
        // refused again on the next call.
        cab::KeyBindings::ResetToDefaults();
    }
}

}  // namespace

// Clamping keeps the index inside the table for any step: -1 gives 1.0 and 7 gives 1.2.
float GameSettings::TextScaleOf(int step) {
    return kTextScales[static_cast<size_t>(std::clamp(step, 0, kTextSizes - 1))];
}

std::string GameSettings::TextSizeName(int step) {
    switch (std::clamp(step, 0, kTextSizes - 1)) {
        case 0:
            return "Normal";
        case 1:
            return "Large";
        default:
            return "Largest";
    }
}

int GameSettings::MusicVolume() {
    return Percent(SavedKeys::SettingsMusicVolume);
}
int GameSettings::SoundVolume() {
    return Percent(SavedKeys::SettingsSoundVolume);
}
bool GameSettings::MusicMuted() {
    return Flag(SavedKeys::SettingsMusicMute);
}
bool GameSettings::SoundMuted() {
    return Flag(SavedKeys::SettingsSoundMute);
}
int GameSettings::TextSize() {
    return std::clamp(SettingsStore::GetInt(SavedKeys::SettingsTextSize, 0), 0, kTextSizes - 1);
}

// Clamps before saving, then lets ApplyAudio read the value back from the store. The result is the
// store's own report on the write; the audio is reapplied either way. The other audio setters
// follow the same pattern.
bool GameSettings::SetMusicVolume(int percent) {
    const bool saved = SettingsStore::SetInt(SavedKeys::SettingsMusicVolume, std::clamp(percent, 0, 100));
    ApplyAudio();
    return saved;
}
bool GameSettings::SetSoundVolume(int percent) {
    const bool saved = SettingsStore::SetInt(SavedKeys::SettingsSoundVolume, std::clamp(percent, 0, 100));
    ApplyAudio();
    return saved;
}
bool GameSettings::SetMusicMuted(bool muted) {
    const bool saved = SettingsStore::SetInt(SavedKeys::SettingsMusicMute, muted ? 1 : 0);
    ApplyAudio();
    return saved;
}
bool GameSettings::SetSoundMuted(bool muted) {
    const bool saved = SettingsStore::SetInt(SavedKeys::SettingsSoundMute, muted ? 1 : 0);
    ApplyAudio();
    return saved;
}
bool GameSettings::SetTextSize(int step) {
    const bool saved =
        SettingsStore::SetInt(SavedKeys::SettingsTextSize, std::clamp(step, 0, kTextSizes - 1));
    ApplyText();
    return saved;
}
bool GameSettings::SetColourFreeCues(bool on) {
    const bool saved = SettingsStore::SetInt(SavedKeys::SettingsColourFreeCues, on ? 1 : 0);
    // Read back from the store rather than copied from the argument, so the cached flag matches
    // what the getter functions would find there.
    colourFreeCues_ = Flag(SavedKeys::SettingsColourFreeCues);
    return saved;
}
bool GameSettings::SetReducedMotion(bool on) {
    const bool saved = SettingsStore::SetInt(SavedKeys::SettingsReducedMotion, on ? 1 : 0);
    reducedMotion_ = Flag(SavedKeys::SettingsReducedMotion);
    return saved;
}

cab::KeyBindings::Result GameSettings::Rebind(cab::InputAction action, cab::KeyCode key) {
    // The bindings in force are the stored ones (another run or a test may have changed them).
    ApplyKeys();
    const cab::KeyBindings::Result r = cab::KeyBindings::Bind(action, key);
    // A swap changes the keys of two actions, so the whole set is written, not just the entry for
    // the requested action. With other outcomes the store stays untouched.
    if (r.outcome == cab::KeyBindings::Outcome::Bound || r.outcome == cab::KeyBindings::Outcome::Swapped) {
        std::array<std::string, cab::KeyBindings::kActions> names;
        for (size_t i = 0; i < names.size(); ++i) names[i] = KeyOf(cab::KeyBindings::kAll[i]);
        // Reads the bindings after Bind has run, so the saved numbers include the other action's
        // new key after a swap.
        auto value = [](size_t i) {
            return static_cast<int>(cab::KeyBindings::KeyOf(cab::KeyBindings::kAll[i]));
        };
        SettingsStore::SetInts({{names[0], value(0)},
                                {names[1], value(1)},
                                {names[2], value(2)},
                                {names[3], value(3)},
                                {names[4], value(4)}});
    }
    return r;
}

std::string GameSettings::ActionName(cab::InputAction action) {
    switch (action) {
        case cab::InputAction::MoveUp:
            return "Walk forward";
        case cab::InputAction::MoveDown:
            return "Walk back";
        case cab::InputAction::MoveLeft:
            return "Walk left";
        case cab::InputAction::MoveRight:
            return "Walk right";
        case cab::InputAction::Pause:
            return "Pause";
    }
    // Reached only by a value outside the named actions; with no default label above, compilers
    // can warn when a new action lacks a case.
    return "?";
}

// Brings the running game in line with the store in one call. Until this or the matching setter
// runs, the cached flags and the audio, text and key systems do not see stored values.
void GameSettings::Apply() {
    colourFreeCues_ = Flag(SavedKeys::SettingsColourFreeCues);
    reducedMotion_ = Flag(SavedKeys::SettingsReducedMotion);
    ApplyAudio();
    ApplyText();
    ApplyKeys();
}
