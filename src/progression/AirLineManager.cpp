/*
 * Keeps the airline cards and their lock overlays in step with the saved unlock flags, and saves
 * new unlocks and the chosen airline. An unlock takes two calls: WatchVideo stores an index in
 * `ID`, then AirLine_Reward writes the flag for that index. LockUnlock_Airlines copies saved flags
 * into IsPurchased and Starter sets the overlays from IsPurchased, so they run in that order both
 * at start and after a reward.
 */
#include "progression/AirLineManager.h"

#include "platform/core/Debug.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Button.h"
#include "progression/PanelActions.h"
#include "state/SavedKeys.h"

namespace {

// An airline without a card, or a card without a Button, is skipped.
void SetCardUsable(const Airline& airline, bool usable) {
    cab::SceneObject* card = airline.Object.Get();
    if (cab::Button* button = card ? card->GetComponent<cab::Button>() : nullptr)
        button->interactable = usable;
}

}  // namespace

void AirLineManager::Awake() {
    Instance = this;
}

void AirLineManager::OnDestroy() {
    // Only the registered manager clears the reference, so an old one destroyed after a new one
    // has awoken leaves the new one in place.
    if (Instance == this) Instance.Reset();
}

void AirLineManager::Start() {
    LockUnlock_Airlines();
    Starter();
}

void AirLineManager::LockUnlock_Airlines() {
    for (Airline& airline : All_Airlines) {
        // Saved flags only add availability: an airline whose flag is not 1 keeps its IsPurchased,
        // so one authored as purchased stays available with nothing saved.
        if (cab::SettingsStore::GetInt(SavedKeys::AirlineUnlocked(airline.Name), 0) != 1) continue;
        airline.IsPurchased = true;
        SetCardUsable(airline, true);
    }
}

void AirLineManager::Starter() {
    for (Airline& airline : All_Airlines) {
        if (airline.IsPurchased) {
            // The card's button is left alone here; for a saved unlock LockUnlock_Airlines has
            // already enabled it.
            PanelActions::SetActive(airline.Lock, false);
        } else {
            SetCardUsable(airline, false);
            PanelActions::SetActive(airline.Lock, true);
        }
    }
}

void AirLineManager::WatchVideo(int value) {
    ID = value;
}

void AirLineManager::AirLine_Reward() {
    if (ID < 0 || ID >= static_cast<int>(All_Airlines.size())) {
        cab::Debug::LogError("AirLineManager: no airline " + std::to_string(ID) + " to unlock (" +
                             std::to_string(All_Airlines.size()) + " airlines)");
        return;
    }
    cab::SettingsStore::SetInt(SavedKeys::AirlineUnlocked(All_Airlines[ID].Name), 1);
    // This running count is separate from the per-airline flags. The event name uses the count
    // plus one: with 0 saved, 1 is stored and the event reads "VideoWatched_Airline_2_Unlocked".
    const int unlocked = cab::SettingsStore::GetInt(SavedKeys::Airline, 0) + 1;
    cab::SettingsStore::SetInt(SavedKeys::Airline, unlocked);
    LockUnlock_Airlines();
    Starter();
    PanelActions::LogEvent("VideoWatched_Airline_" + std::to_string(unlocked + 1) + "_Unlocked");
}

void AirLineManager::SelectAirLine(int value) {
    // The flight loads the livery "Textures/" + this index: one that names no airline is refused.
    if (value < 0 || value >= static_cast<int>(All_Airlines.size())) {
        cab::Debug::LogError("AirLineManager: no airline " + std::to_string(value) + " to select (" +
                             std::to_string(All_Airlines.size()) + " airlines)");
        return;
    }
    // The zero-based index is what gets saved, while the event name counts from one: index 0 is
    // logged as airline 1.
    cab::SettingsStore::SetInt(SavedKeys::SelectedAirline, value);
    PanelActions::LogEvent("AirlineSelec_Airline_" + std::to_string(value + 1) + "_selected");
}

void AirLineManager::Reflect(cab::TypeBuilder<AirLineManager>& t) {
    t.Field("All_Airlines", &AirLineManager::All_Airlines);
    t.Field("ID", &AirLineManager::ID);
    t.Method("LockUnlock_Airlines", &AirLineManager::LockUnlock_Airlines);
    t.Method("Starter", &AirLineManager::Starter);
    t.Method("WatchVideo", &AirLineManager::WatchVideo);
    t.Method("AirLine_Reward", &AirLineManager::AirLine_Reward);
    t.Method("SelectAirLine", &AirLineManager::SelectAirLine);
}
