/*
 * Decides which integers a saved key may hold. RangeOf compares a key with the names in kRanges
 * first, then with the shapes of the per-level, per-item and key-binding names, and answers
 * nullopt for the rest. CheckStoredRanges hands that function to the SettingsStore, so it has to
 * run before game code reads a saved value.
 */
#include "state/SavedKeys.h"

#include <array>
#include <charconv>
#include <climits>

#include "platform/input/Input.h"
#include "platform/io/SettingsStore.h"

std::string SavedKeys::LevelStars(int levelIndex) {
    return "Level" + std::to_string(levelIndex) + "Stars";
}

namespace {

using Range = std::pair<int, int>;

constexpr int kMaxLevelIndex = 10;     // the unlock-all reward stores 10
constexpr int kMaxPlayerLevel = 1000;  // far above any authored cap

struct KeyRange {
    std::string_view key;
    Range range;
};

// RangeOf scans this in order and stops at the first equal name. The upper bound 2 of
// SettingsTextSize equals GameSettings::kTextSizes - 1, so the two change together.
constexpr std::array kRanges{
    KeyRange{SavedKeys::LevelToUnlock, {0, kMaxLevelIndex}},
    KeyRange{SavedKeys::Coins, {0, INT_MAX}},
    KeyRange{SavedKeys::RateUs, {0, 1}},
    KeyRange{SavedKeys::TUT, {0, 1}},
    KeyRange{SavedKeys::TUTDone, {0, 1}},
    KeyRange{SavedKeys::TD, {0, 1}},
    KeyRange{SavedKeys::Cutscene, {0, 1}},
    KeyRange{SavedKeys::SelectedAirline, {0, 99}},
    KeyRange{SavedKeys::Airline, {0, INT_MAX}},
    KeyRange{SavedKeys::RewardedAdCount, {0, INT_MAX}},
    KeyRange{SavedKeys::TermsShown, {0, 1}},
    KeyRange{SavedKeys::userConsent, {0, 1}},
    KeyRange{SavedKeys::InventoryInitialized, {0, 1}},
    KeyRange{SavedKeys::InventoryStartingItems, {0, 1}},
    KeyRange{SavedKeys::isXPManagerInit, {0, 1}},
    KeyRange{SavedKeys::XPManager_MaxLevelCap, {1, kMaxPlayerLevel}},
    KeyRange{SavedKeys::XPManager_CurrentLevel, {0, kMaxPlayerLevel}},
    KeyRange{SavedKeys::XPManager_CurrentXP, {0, INT_MAX}},
    KeyRange{SavedKeys::XPManager_LevelUpXP, {1, INT_MAX}},
    KeyRange{SavedKeys::SettingsMusicVolume, {0, 100}},
    KeyRange{SavedKeys::SettingsSoundVolume, {0, 100}},
    KeyRange{SavedKeys::SettingsMusicMute, {0, 1}},
    KeyRange{SavedKeys::SettingsSoundMute, {0, 1}},
    KeyRange{SavedKeys::SettingsTextSize, {0, 2}},
    KeyRange{SavedKeys::SettingsColourFreeCues, {0, 1}},
    KeyRange{SavedKeys::SettingsReducedMotion, {0, 1}},
};

// "<prefix><decimal index><suffix>", as the per-level and per-item keys are made.
bool IsIndexed(std::string_view key, std::string_view prefix, std::string_view suffix) {
    // The size test rejects a key with nothing between its ends and keeps the subtraction below
    // from wrapping: "LevelStars" has 10 characters, 5 + 5, and fails here.
    if (!key.starts_with(prefix) || !key.ends_with(suffix) || key.size() <= prefix.size() + suffix.size())
        return false;
    std::string_view digits = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
    int index = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The number has to reach the end of the digits: "Level2xStars" stops at the x and fails, and
    // so do a negative index and one too large for an int.
    return r.ec == std::errc() && r.ptr == digits.data() + digits.size() && index >= 0;
}

}  // namespace

std::optional<std::pair<int, int>> SavedKeys::RangeOf(std::string_view key) {
    for (const auto& k : kRanges)
        if (k.key == key) return k.range;
    if (IsIndexed(key, "Level", "Stars")) return Range{0, 3};
    if (IsIndexed(key, "Item", "Purchased")) return Range{0, 1};
    // Matches by prefix alone, whatever action name follows.
    if (key.starts_with("SettingsKey"))
        return Range{static_cast<int>(cab::KeyCode::Escape), static_cast<int>(cab::KeyCode::BackQuote)};
    return std::nullopt;
}

void SavedKeys::CheckStoredRanges() {
    cab::SettingsStore::SetRanges(&SavedKeys::RangeOf);
}
