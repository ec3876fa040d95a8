#pragma once
// Every key the game writes to the SettingsStore, in one place, so no caller spells one by hand.
// All values are 32-bit integers; the read default is the one noted beside each key.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct SavedKeys {
    static constexpr std::string_view LevelToUnlock = "LevelToUnlock";  // default 0
    static constexpr std::string_view Coins = "Coins";                  // default 0
    static constexpr std::string_view RateUs = "RateUs";                // default 0
    static constexpr std::string_view TUT = "TUT";                      // default 0
    static constexpr std::string_view TUTDone = "TUTDone";              // tested for presence only
    static constexpr std::string_view TD = "TD";                        // default 0
    static constexpr std::string_view Cutscene = "Cutscene";            // default 0
    static constexpr std::string_view SelectedAirline = "SelectedAirline";
    static constexpr std::string_view Airline = "Airline";
    static constexpr std::string_view RewardedAdCount = "RewardedAdCount";
    static constexpr std::string_view TermsShown = "TermsShown";
    static constexpr std::string_view userConsent = "userConsent";
    static constexpr std::string_view InventoryInitialized = "InventoryInitialized";
    // 1 once the inventory file holds the starting items (files from before hold the scene list only).
    static constexpr std::string_view InventoryStartingItems = "InventoryStartingItems";
    static constexpr std::string_view isXPManagerInit = "isXPManagerInit";
    static constexpr std::string_view XPManager_MaxLevelCap = "XPManager_MaxLevelCap";
    static constexpr std::string_view XPManager_CurrentLevel = "XPManager_CurrentLevel";
    static constexpr std::string_view XPManager_CurrentXP = "XPManager_CurrentXP";
    static constexpr std::string_view XPManager_LevelUpXP = "XPManager_LevelUpXP";

    // The player's settings (the settings panel). Absent keys read as the game's behaviour before
    // there were settings: full volume, no mute, normal text, colours only, full motion, WASD and
    // Escape.
    static constexpr std::string_view SettingsMusicVolume = "SettingsMusicVolume";  // 0..100, default 100
    static constexpr std::string_view SettingsSoundVolume = "SettingsSoundVolume";  // 0..100, default 100
    static constexpr std::string_view SettingsMusicMute = "SettingsMusicMute";      // default 0
    static constexpr std::string_view SettingsSoundMute = "SettingsSoundMute";      // default 0
    static constexpr std::string_view SettingsTextSize = "SettingsTextSize";        // 0..2, default 0
    static constexpr std::string_view SettingsColourFreeCues = "SettingsColourFreeCues";  // default 0
    static constexpr std::string_view SettingsReducedMotion = "SettingsReducedMotion";    // default 0
    // "SettingsKey" + action name ("SettingsKeyMoveUp"): the action's key (a KeyCode); default the
    // action's own key.
    static std::string SettingsKey(std::string_view actionName) {
        return "SettingsKey" + std::string(actionName);
    }

    // "Level" + index + "Stars", index from 0 in decimal: the first level is "Level0Stars".
    static std::string LevelStars(int levelIndex);
    // "Item" + ID + "Purchased": 1 once the item was bought with coins or unlocked by a video.
    static std::string ItemPurchased(int itemId) { return "Item" + std::to_string(itemId) + "Purchased"; }
    // Airlines are keyed by their own Name (set in the scene data): 1 once unlocked.
    static std::string AirlineUnlocked(std::string_view airlineName) { return std::string(airlineName); }

    // The values a key may hold; a stored value outside reads as the nearest bound. Keys without a
    // range (airline names) are read as stored.
    static std::optional<std::pair<int, int>> RangeOf(std::string_view key);
    // Hands RangeOf to the SettingsStore.
    static void CheckStoredRanges();
};
