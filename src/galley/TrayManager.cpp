/*
 * Counts the tray slots in use and has the attendant pick the tray up when the first one is taken.
 * UpdateAndSetUsedSlots and FreeSlots move the count by one; the instance kept in _instance is the
 * one TraySlotUI reads to fill its labels.
 */
#include "galley/TrayManager.h"

#include "galley/TraySlotUI.h"
#include "platform/core/Debug.h"
#include "platform/engine/World.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneObject.h"
#include "progression/LevelManager.h"
#include "service/PlayerOrderManagement.h"

void TrayManager::Reflect(cab::TypeBuilder<TrayManager>& t) {
    t.Field("TotalSlotsInTray", &TrayManager::TotalSlotsInTray);
    t.Field("UsedSlotsInTray", &TrayManager::UsedSlotsInTray);
    t.Field("UI", &TrayManager::UI);
    t.Method("GetTotalSlots", &TrayManager::GetTotalSlots);
    t.Method("GetUsedSlots", &TrayManager::GetUsedSlots);
    t.Method("UpdateAndSetUsedSlots", &TrayManager::UpdateAndSetUsedSlots);
    t.Method("FreeSlots", &TrayManager::FreeSlots);
    t.Method("EnablePlayerTray", &TrayManager::EnablePlayerTray);
}

void TrayManager::Awake() {
    // The first manager to wake stays; a later one destroys its whole scene object, not just this
    // component.
    if (!_instance) {
        _instance = this;
    } else if (_instance.Get() != this) {
        cab::Destroy(&gameObject());
    }
}

int TrayManager::GetTotalSlots() {
    return TotalSlotsInTray;
}

int TrayManager::GetUsedSlots() {
    return UsedSlotsInTray;
}

void TrayManager::UpdateAndSetUsedSlots() {
    // The old count is compared: going from 0 to 1 picks the tray up, from 1 to 2 does not. Once
    // FreeSlots has brought it back to 0, the next unit triggers the pick-up again.
    if (UsedSlotsInTray++ == 0) EnablePlayerTray();
}

void TrayManager::FreeSlots() {
    // A surplus call must not take the count below 0, or the next unit would miss the 0 test
    // above.
    if (UsedSlotsInTray <= 0) return;
    --UsedSlotsInTray;
    if (UI) UI->DisplayTrayUI();
}

void TrayManager::EnablePlayerTray() {
    LevelManager* level = LevelManager::instance.Get();
    cab::SceneObject* player = level ? level->Player.Get() : nullptr;
    // The tutorial flight has no level flow: the attendant is the one carrying the order list.
    if (!player && !level)
        if (PlayerOrderManagement* carrier = PlayerOrderManagement::instance.Get())
            player = &carrier->gameObject();
    if (!player) {
        cab::Debug::LogError("TrayManager: no player object to hand the tray to");
        return;
    }
    if (cab::Animator* animator = player->GetComponent<cab::Animator>()) animator->SetTrigger("PickTray");
    PlayerOrderManagement* orders = player->GetComponent<PlayerOrderManagement>();
    if (orders && orders->Tray) orders->Tray->SetActive(true);
}
