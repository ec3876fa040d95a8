/*
 * Writes the tray's used count and capacity into two labels, at Start and whenever DisplayTrayUI
 * is called, as TrayManager::FreeSlots does.
 */
#include "galley/TraySlotUI.h"

#include "galley/TrayManager.h"
#include "platform/ui/Text.h"

void TraySlotUI::Reflect(cab::TypeBuilder<TraySlotUI>& t) {
    t.Field("TotalNumeberofSlotsInTray", &TraySlotUI::TotalNumeberofSlotsInTray);
    t.Field("NumberofUsedSlot", &TraySlotUI::NumberofUsedSlot);
    t.Method("DisplayTrayUI", &TraySlotUI::DisplayTrayUI);
}

void TraySlotUI::Start() {
    DisplayTrayUI();
}

void TraySlotUI::DisplayTrayUI() {
    TrayManager* tray = TrayManager::_instance.Get();
    // With 2 of 6 slots used the labels read "2" and "/6"; without a manager they keep their text.
    if (!tray) return;
    if (TotalNumeberofSlotsInTray)
        TotalNumeberofSlotsInTray->text = "/" + std::to_string(tray->TotalSlotsInTray);
    if (NumberofUsedSlot) NumberofUsedSlot->text = std::to_string(tray->UsedSlotsInTray);
}
