// The player's settings: read as today's behaviour when nothing is stored, saved the moment they
// change and put to work at once (sound channels, the text scale, the keys), kept over a restart,
// and read within range however they were stored.
#include "state/GameSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/audio/AudioBackend.h"
#include "platform/io/DataFolder.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "state/SavedKeys.h"

namespace {

namespace fs = std::filesystem;
using cab::AudioBackend;
using cab::AudioChannel;
using cab::Canvas;
using cab::InputAction;
using cab::KeyBindings;
using cab::KeyCode;
using cab::SettingsStore;

// The settings end up in process-wide state: the store, the key bindings, the two channel gains
// and the canvas text scale. Each test therefore gets an empty data folder, and the live state is
// put back to the defaults before and after it.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        // Tests within one process share the path, so it is emptied first.
        folder_ = fs::path(::testing::TempDir()) / ("game-settings-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        cab::DataFolder::SetOverride(folder_);
        SavedKeys::CheckStoredRanges();
        GameSettings::Apply();
    }
    void TearDown() override {
        // The store is closed before its folder is deleted, so that it is not left open on files
        // that are gone.
        SettingsStore::Close();
        cab::DataFolder::SetOverride(std::nullopt);
        fs::remove_all(folder_);
        GameSettings::Apply();  // the defaults again, for the next test
    }
    // A new run of the game on the same data folder.
    void Restart() {
        // Closing the store means the next read has to open it again. The bindings, gains and text
        // scale are statics that outlive the store, so they are put back by hand: otherwise a
        // setting found in effect after Apply could simply be left over from before the restart.
        SettingsStore::Close();
        KeyBindings::ResetToDefaults();
        AudioBackend::SetChannel(AudioChannel::Music, 1, false);
        AudioBackend::SetChannel(AudioChannel::Sound, 1, false);
        Canvas::textScale = 1;
        GameSettings::Apply();
    }
    fs::path folder_;
};

// SetUp has already run Apply on the empty folder, so these checks see what absent keys give. The
// check for an empty store comes last so that it covers the getters as well as Apply.
TEST_F(GameSettingsTest, NothingStoredIsTodaysBehaviour) {
    EXPECT_FLOAT_EQ(AudioBackend::ChannelGain(AudioChannel::Music), 1.0f);
    EXPECT_FLOAT_EQ(AudioBackend::ChannelGain(AudioChannel::Sound), 1.0f);
    EXPECT_FLOAT_EQ(Canvas::textScale, 1.0f);
    EXPECT_FALSE(GameSettings::ColourFreeCues());
    EXPECT_FALSE(GameSettings::ReducedMotion());
    for (InputAction a : KeyBindings::kAll) EXPECT_EQ(KeyBindings::KeyOf(a), KeyBindings::DefaultKeyOf(a));
    EXPECT_TRUE(SettingsStore::All().empty()) << "reading the settings wrote something";
}

// Each setting: what the panel changes, the key it is saved under, and what it does at once.
TEST_F(GameSettingsTest, EachSettingIsSavedAndAppliedAtOnceAndKeptOverARestart) {
    // The key and the stored number are written out apart from the setter, so a row fails if the
    // setting is saved under another key or in another unit.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string key;
        int stored;
        std::function<bool()> applied;
    };
    const Case cases[] = {
        {"music volume", [] { GameSettings::SetMusicVolume(40); },
         std::string(SavedKeys::SettingsMusicVolume), 40,
         [] {
             // Volumes are percentages and gains are fractions: 40 becomes 40 / 100 = 0.4. The
             // sound gain has to stay at 1, which shows that the channels are set separately.
             return AudioBackend::ChannelGain(AudioChannel::Music) == 0.4f &&
                    AudioBackend::ChannelGain(AudioChannel::Sound) == 1.0f;
         }},
        {"sound volume", [] { GameSettings::SetSoundVolume(70); },
         std::string(SavedKeys::SettingsSoundVolume), 70,
         [] { return AudioBackend::ChannelGain(AudioChannel::Sound) == 0.7f; }},
        {"music mute", [] { GameSettings::SetMusicMuted(true); }, std::string(SavedKeys::SettingsMusicMute),
         1,
         [] {
             // Muting takes the gain to 0 but leaves the volume at 100, so the chosen level is not
             // lost while the music is off.
             return AudioBackend::ChannelGain(AudioChannel::Music) == 0.0f &&
                    GameSettings::MusicVolume() == 100;
         }},
        {"sound mute", [] { GameSettings::SetSoundMuted(true); }, std::string(SavedKeys::SettingsSoundMute),
         1, [] { return AudioBackend::ChannelGain(AudioChannel::Sound) == 0.0f; }},
        {"text size", [] { GameSettings::SetTextSize(2); }, std::string(SavedKeys::SettingsTextSize), 2,
         [] { return Canvas::textScale == GameSettings::TextScaleOf(2) && Canvas::textScale > 1.0f; }},
        {"colour-free cues", [] { GameSettings::SetColourFreeCues(true); },
         std::string(SavedKeys::SettingsColourFreeCues), 1, [] { return GameSettings::ColourFreeCues(); }},
        {"reduced motion", [] { GameSettings::SetReducedMotion(true); },
         std::string(SavedKeys::SettingsReducedMotion), 1, [] { return GameSettings::ReducedMotion(); }},
        {"a key", [] { GameSettings::Rebind(InputAction::MoveUp, KeyCode::I); },
         SavedKeys::SettingsKey("MoveUp"), static_cast<int>(KeyCode::I),
         [] { return KeyBindings::KeyOf(InputAction::MoveUp) == KeyCode::I; }},
        {"a swapped key", [] { GameSettings::Rebind(InputAction::MoveLeft, KeyCode::D); },
         SavedKeys::SettingsKey("MoveRight"), static_cast<int>(KeyCode::A),
         [] {
             // MoveLeft takes D, which MoveRight holds by default, and MoveRight gets A in
             // exchange. The row looks at MoveRight's stored key because the action that was not
             // asked for must be saved too; without it, a restart would find both actions on D.
             return KeyBindings::KeyOf(InputAction::MoveRight) == KeyCode::A &&
                    KeyBindings::KeyOf(InputAction::MoveLeft) == KeyCode::D;
         }},
    };
    // Each row is checked twice, straight after the change and again after a restart that has only
    // the store to go by. The fallback of -1 is no row's expected number, so a missing key cannot
    // pass.
    for (const Case& c : cases) {
        // The store is emptied before Restart because Apply reads it; the other way round, the
        // previous row's setting would be applied again and still be in effect here.
        SettingsStore::DeleteAll();
        Restart();
        c.change();
        EXPECT_EQ(SettingsStore::GetInt(c.key, -1), c.stored) << c.what << ": not saved at once";
        EXPECT_TRUE(c.applied()) << c.what << ": not applied at once";
        Restart();
        EXPECT_EQ(SettingsStore::GetInt(c.key, -1), c.stored) << c.what << ": lost over a restart";
        EXPECT_TRUE(c.applied()) << c.what << ": not applied after a restart";
    }
}

// The outcome alone would not show whether the key had been stored before it was turned down.
TEST_F(GameSettingsTest, ARefusedKeyIsNotSaved) {
    const auto r = GameSettings::Rebind(InputAction::MoveUp, KeyCode::Tab);
    EXPECT_EQ(r.outcome, KeyBindings::Outcome::Refused);
    EXPECT_FALSE(SettingsStore::HasKey(SavedKeys::SettingsKey("MoveUp")));
}

// The values go straight into the store, past the setters, so it is the reading side that has to
// bring them into range.
TEST_F(GameSettingsTest, BadStoredValuesAreReadWithinRange) {
    struct Case {
        std::string key;
        int stored;
        std::function<bool()> readAs;
    };
    // Numbers go to the nearest allowed value: 250 to 100, -30 to 0, text size 9 to 2, and -4 to
    // the size whose scale is 1. The switches fit the same pattern, with 7 read as on and -1 as
    // off.
    const Case cases[] = {
        {std::string(SavedKeys::SettingsMusicVolume), 250, [] { return GameSettings::MusicVolume() == 100; }},
        {std::string(SavedKeys::SettingsSoundVolume), -30, [] { return GameSettings::SoundVolume() == 0; }},
        {std::string(SavedKeys::SettingsTextSize), 9, [] { return GameSettings::TextSize() == 2; }},
        {std::string(SavedKeys::SettingsTextSize), -4, [] { return Canvas::textScale == 1.0f; }},
        {std::string(SavedKeys::SettingsReducedMotion), 7, [] { return GameSettings::ReducedMotion(); }},
        {std::string(SavedKeys::SettingsMusicMute), -1, [] { return !GameSettings::MusicMuted(); }},
        // A key code past the last key reads as the last key; a walking key on a menu key, or two
        // actions on one key, give the defaults back.
        {SavedKeys::SettingsKey("MoveUp"), 100000,
         [] { return KeyBindings::KeyOf(InputAction::MoveUp) == KeyCode::BackQuote; }},
        {SavedKeys::SettingsKey("MoveUp"), static_cast<int>(KeyCode::Tab),
         [] { return KeyBindings::KeyOf(InputAction::MoveUp) == KeyCode::W; }},
        {SavedKeys::SettingsKey("MoveDown"), static_cast<int>(KeyCode::W),
         [] {
             // Only MoveDown is stored, as W, while MoveUp has nothing stored and sits on W by
             // default. That makes the clash, and the expected result is S and W again.
             return KeyBindings::KeyOf(InputAction::MoveDown) == KeyCode::S &&
                    KeyBindings::KeyOf(InputAction::MoveUp) == KeyCode::W;
         }},
    };
    for (const Case& c : cases) {
        SettingsStore::DeleteAll();
        // The value has to be stored before Restart, whose Apply is what carries it into the
        // bindings and the text scale.
        SettingsStore::SetInt(c.key, c.stored);
        Restart();
        EXPECT_TRUE(c.readAs()) << c.key << " stored as " << c.stored;
    }
}

}  // namespace
