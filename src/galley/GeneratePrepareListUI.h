#pragma once
// The preparation queue: one slot per item ID, in the order the items were first queued.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class InventorySlot;

class GeneratePrepareListUI : public cab::Component {
public:
    cab::Ref<cab::SceneObject> PrepareQueue;
    cab::Ref<cab::SceneObject> SlotTemplate;
    std::vector<cab::Ref<InventorySlot>> tempItemListInQueue;

    void AddItemInPrepareQueue(int id);
    bool isCurrentItemAlreadyAvailable(int index);
    void UpdateExitingitemInPreparationList(int id);
    // Position of the last queue slot with this ID; 0 when there is none.
    int HasIndex(int index);
    void RemoveitemFromList(InventorySlot* id);
    // A prepared unit of item `id` was served from the tray: its queue slot lets go of it.
    void UnitServed(int id);

    // The queue slot at `index`, or nullptr when out of range or gone.
    InventorySlot* SlotAt(int index) const;

    void Update() override;

    CAB_COMPONENT(GeneratePrepareListUI, cab::Component);

private:
    // A slot removed between ticks (a press from automation) is destroyed in the next tick, not
    // at once: its own delete button is still running the press.
    std::vector<cab::Ref<cab::SceneObject>> removedBetweenTicks_;
};
