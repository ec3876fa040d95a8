#pragma once
// The attendant's tray: how many of its slots the queued units take.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class TraySlotUI;

class TrayManager : public cab::Component {
public:
    int TotalSlotsInTray = 0;
    int UsedSlotsInTray = 0;
    cab::Ref<TraySlotUI> UI;
    static inline cab::Ref<TrayManager> _instance;

    void Awake() override;

    int GetTotalSlots();
    int GetUsedSlots();
    void UpdateAndSetUsedSlots();
    void FreeSlots();
    // The player picks the tray up: "PickTray" trigger, tray object shown.
    void EnablePlayerTray();

    CAB_COMPONENT(TrayManager, cab::Component);
};
