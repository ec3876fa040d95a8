#include "progression/Flight_Type.h"

#include "platform/core/Debug.h"
#include "platform/io/SettingsStore.h"
#include "progression/PanelActions.h"
#include "state/SavedKeys.h"

void Flight_Type::Awake() {
    Instance = this;
}

void Flight_Type::OnDestroy() {
    if (Instance == this) Instance.Reset();
}

void Flight_Type::OnEnable() {
    Starter();
}

void Flight_Type::OnDisable() {
    PanelActions::SetActive(Btn, false);
}

void Flight_Type::Starter() {
    const int unlocked = cab::SettingsStore::GetInt(SavedKeys::LevelToUnlock, 0);
    // The short-hops card's video is the only way past its last flight: completing level 4 with
    // "LevelToUnlock" at 4 opens nothing by itself, so that offer stays up until the next flight is
    // open (hiding it at 4 left the player stuck on the first five flights for good).
    const int openFrom = value == kShortHopsValue ? value + 1 : value;
    if (unlocked >= openFrom) {
        PanelActions::SetActive(Btn, false);
    } else if (value == 9) {
        if (unlocked < 5) return;
        Count_Stars();
        if (stars >= kStarsForLastCard)
            PanelActions::SetActive(Btn, true);
        else
            cab::Debug::Log("Low On stars...");
    } else if (value == kShortHopsValue) {
        PanelActions::SetActive(Btn, true);
    }
}

void Flight_Type::Count_Stars() {
    stars = 0;
    for (int i = 0; i < 5; ++i) {
        stars += cab::SettingsStore::GetInt(SavedKeys::LevelStars(i), 0);
        cab::Debug::Log("Total Stars are " + std::to_string(stars));
    }
}

void Flight_Type::Reflect(cab::TypeBuilder<Flight_Type>& t) {
    t.Field("Btn", &Flight_Type::Btn);
    t.Field("value", &Flight_Type::value);
    t.Field("stars", &Flight_Type::stars);
    t.Method("Starter", &Flight_Type::Starter);
    t.Method("Count_Stars", &Flight_Type::Count_Stars);
}
