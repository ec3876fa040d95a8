// The galley list of a flight: built 0.1 s after the scene starts from the inventory, one slot per
// item, unlocked when bought and available (a bought item whose level is not reached stays locked),
// and a tap that queues one unit only when the item is available.
#include <gtest/gtest.h>

#include "GalleyScene.h"
#include "platform/LogCapture.h"

namespace {

using galleytest::GalleyScene;

class GalleyListTest : public GalleyScene {};

TEST_F(GalleyListTest, ReferencesAreHandedOverAndTheListIsBuiltATenthOfASecondLater) {
    world->Tick();  // Starts
    EXPECT_EQ(inventoryManager->UI.Get(), list);
    EXPECT_EQ(list->ScrollList.Get(), listContainer);
    EXPECT_EQ(queue->PrepareQueue.Get(), queueContainer);
    EXPECT_NE(queue->SlotTemplate.Get(), nullptr);
    // Entries added before the build appear once each, in first-appearance order.
    inventoryManager->AddItem(2);
    inventoryManager->AddItem(0);
    world->Tick(4);
    EXPECT_EQ(listContainer->transform().childCount(), 0);
    cab::LogCapture log;
    world->Tick(3);
    ASSERT_EQ(listContainer->transform().childCount(), 4);
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Unique Items: 4").size(), 1u);
    EXPECT_EQ(list->populatedItems, (std::vector<int>{0, 1, 2, 3}));

    struct Expect {
        int id;
        bool unlocked;  // bought and available: lock hidden, button interactable
        bool overlay;   // shown unless available and bought
    };
    for (Expect e :
         {Expect{0, true, false}, Expect{1, true, false}, Expect{2, false, true}, Expect{3, false, true}}) {
        InventorySlot* slot = ListSlot(e.id);
        ASSERT_NE(slot, nullptr) << e.id;
        EXPECT_EQ(slot->transform().GetSiblingIndex(), e.id);
        EXPECT_TRUE(slot->gameObject().activeSelf());
        EXPECT_EQ(slot->itemCount->text, std::to_string(catalogue->itemList[e.id].RequiredXP));
        EXPECT_EQ(slot->icon->sprite, icons->itemList[e.id].Icon);
        EXPECT_FLOAT_EQ(slot->transform().localScale.x, 1.2f);
        EXPECT_EQ(slot->LockImage->gameObject().activeSelf(), !e.unlocked) << e.id;
        EXPECT_EQ(ListButton(e.id)->interactable, e.unlocked) << e.id;
        EXPECT_EQ(slot->transform().GetChild(3)->gameObject().activeSelf(), e.overlay) << e.id;
    }
}

TEST_F(GalleyListTest, ATapQueuesOneUnitOnlyForAnAvailableBoughtItem) {
    StartFlight();
    Tap(0);
    ASSERT_EQ(queue->tempItemListInQueue.size(), 1u);
    InventorySlot* slot = QueueSlot(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->ID, 0);
    EXPECT_EQ(TotalLabel(slot), "/1");
    EXPECT_EQ(slot->itemCount->text, "");
    EXPECT_EQ(slot->icon->sprite, icons->itemList[0].Icon);
    EXPECT_EQ(tray->UsedSlotsInTray, 1);
    EXPECT_EQ(trayLabels->NumberofUsedSlot->text, "1");
    EXPECT_EQ(trayLabels->TotalNumeberofSlotsInTray->text, "/3");
    EXPECT_EQ(animator->TriggerCount("PickTray"), 1);
    EXPECT_TRUE(trayObject->activeSelf());
    EXPECT_TRUE(SoundSource("AddToCart")->isPlaying());

    Tap(3);  // bought but not available (its level not reached): locked, so it neither presses nor queues
    Tap(2);  // available but not bought: the locked button does not press
    EXPECT_EQ(queue->tempItemListInQueue.size(), 1u);
    EXPECT_EQ(tray->UsedSlotsInTray, 1);
}

TEST_F(GalleyListTest, NoInventoryManagerBuildsNothingAndHandsNothingOver) {
    world.reset();
    ResetStatics();
    world = std::make_unique<cab::World>();
    Build();
    inventoryManager->gameObject().SetActive(false);  // stands for a galley without the manager
    cab::Destroy(&inventoryManager->gameObject());
    InventoryManager::_instance.Reset();
    StartFlight();
    EXPECT_EQ(listContainer->transform().childCount(), 0);
    EXPECT_EQ(queue->PrepareQueue.Get(), nullptr);
}

}  // namespace
