// The preparation queue and the tray: bars that fill per frame and put finished units on the
// tray, the tray's limit, several units of one item, and taking units back.
#include <gtest/gtest.h>

#include "GalleyScene.h"
#include "guidance/TUTManager.h"
#include "platform/LogCapture.h"
#include "state/ConstantClass.h"

namespace {

using galleytest::GalleyScene;

class GalleyQueueTest : public GalleyScene {
protected:
    void SetUp() override {
        GalleyScene::SetUp();
        StartFlight();
    }
    void TakeBack(InventorySlot* slot) { ASSERT_TRUE(slot->DeleteButton->Click()); }
};

// PrepareTime 6 with fillspeed 0.001 is 0.01 a frame; the float sum first reaches 1 on frame 101.
constexpr int kFramesItem0 = 101;

TEST_F(GalleyQueueTest, BarFillsAFixedStepPerFrameAndAFilledBarPutsTheUnitOnTheTray) {
    Tap(0);
    InventorySlot* slot = QueueSlot(0);
    cab::Image* bar = BarImageOf(slot);
    EXPECT_FALSE(ModelShown(0));  // the tray starts empty

    world->Tick();
    EXPECT_FLOAT_EQ(BarOf(slot)->MyPrepareTime, 6.0f);
    EXPECT_NEAR(bar->fillAmount(), 0.01f, 1e-6);
    // Time standing still does not stop the bar: it advances per frame.
    cab::Time::timeScale = 0;
    world->Tick(49);
    EXPECT_NEAR(bar->fillAmount(), 0.50f, 1e-4);
    cab::Time::timeScale = 1;
    world->Tick(kFramesItem0 - 51);
    EXPECT_EQ(Carried(0), 0);
    EXPECT_FALSE(ModelShown(0));
    world->Tick();
    EXPECT_EQ(Carried(0), 1);
    EXPECT_TRUE(orders->foodProduct[0].HasProduct);
    EXPECT_TRUE(ModelShown(0));
    EXPECT_EQ(DoneLabel(slot), "1");
    EXPECT_EQ(bar->fillAmount(), 0.0f);

    // Idle now: the bar's image is switched off and nothing more is prepared.
    world->Tick(200);
    EXPECT_FALSE(bar->IsEnabled());
    EXPECT_EQ(Carried(0), 1);
    EXPECT_EQ(BarOf(slot)->barRefillCount, 1);
    EXPECT_EQ(tray->UsedSlotsInTray, 1);  // the unit keeps its tray slot
}

TEST_F(GalleyQueueTest, TheTrayLimitRefusesFurtherUnitsSilently) {
    Tap(0);
    Tap(1);
    Tap(0);
    EXPECT_EQ(tray->UsedSlotsInTray, 3);
    EXPECT_EQ(trayLabels->NumberofUsedSlot->text, "3");
    SilenceAll();
    cab::LogCapture log;
    Tap(1);
    Tap(0);
    EXPECT_EQ(tray->UsedSlotsInTray, 3);
    EXPECT_EQ(queue->tempItemListInQueue.size(), 2u);
    EXPECT_EQ(TotalLabel(QueueSlot(0)), "/2");
    EXPECT_EQ(TotalLabel(QueueSlot(1)), "/1");
    EXPECT_FALSE(SoundSource("AddToCart")->isPlaying());
    EXPECT_EQ(log.Count(cab::LogLevel::Error), 0u);
}

TEST_F(GalleyQueueTest, TwoUnitsOfOneItemShareOneSlotAndArePreparedInTurn) {
    Tap(0);
    Tap(0);
    ASSERT_EQ(queueContainer->transform().childCount(), 1);
    InventorySlot* slot = QueueSlot(0);
    EXPECT_EQ(TotalLabel(slot), "/2");
    EXPECT_EQ(animator->TriggerCount("PickTray"), 1);  // only the first unit picks up the tray
    world->Tick(kFramesItem0);
    EXPECT_EQ(Carried(0), 1);
    world->Tick(kFramesItem0);
    EXPECT_EQ(Carried(0), 2);
    EXPECT_EQ(DoneLabel(slot), "2");
    world->Tick(150);
    EXPECT_EQ(Carried(0), 2);
}

TEST_F(GalleyQueueTest, TwoItemsGetSlotsInTapOrderAndFillAtTheirOwnRates) {
    Tap(1);
    Tap(0);
    ASSERT_EQ(queueContainer->transform().childCount(), 2);
    EXPECT_EQ(QueueSlot(0)->ID, 1);
    EXPECT_EQ(QueueSlot(1)->ID, 0);
    EXPECT_EQ(BarOf(QueueSlot(0))->myIndex, 0);
    EXPECT_EQ(BarOf(QueueSlot(1))->myIndex, 1);
    world->Tick(kFramesItem0);
    EXPECT_EQ(Carried(0), 1);  // PrepareTime 6
    EXPECT_EQ(Carried(1), 0);  // PrepareTime 7: about 117 frames
    world->Tick(20);
    EXPECT_EQ(Carried(1), 1);
    EXPECT_TRUE(ModelShown(0));
    EXPECT_TRUE(ModelShown(1));
}

// Each case: units queued, frames let run, one take-back, units queued again, then enough frames
// for everything left. The bar prepares exactly the units queued and not yet prepared.
TEST_F(GalleyQueueTest, TakeBacksLeaveExactlyTheQueuedUnitsToPrepare) {
    struct Case {
        const char* name;
        int queued, framesBefore, queuedAfter;
        int carriedAfterTakeBack;
        int finalCarried;
        int finalUsed;
    };
    const Case cases[] = {
        // Both done, one taken back, one queued again: the bar prepares it (the old count of fills
        // would have kept it unprepared for ever).
        {"requeue after all done", 2, 2 * kFramesItem0, 1, 1, 2, 2},
        // One done, one filling: the take-back removes a done unit, the filling one still finishes.
        {"one done one filling", 2, kFramesItem0 + 30, 0, 0, 1, 1},
        // Nothing done yet: one unit less to prepare.
        {"none done", 3, 10, 0, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        GalleyScene::SetUp();
        StartFlight();
        for (int i = 0; i < c.queued; ++i) Tap(0);
        world->Tick(c.framesBefore);
        InventorySlot* slot = QueueSlot(0);
        SilenceAll();
        TakeBack(slot);
        EXPECT_TRUE(SoundSource("ButtonClick")->isPlaying());
        EXPECT_EQ(Carried(0), c.carriedAfterTakeBack);
        EXPECT_EQ(TotalLabel(slot), "/" + std::to_string(c.queued - 1));
        for (int i = 0; i < c.queuedAfter; ++i) Tap(0);
        world->Tick(3 * kFramesItem0);
        EXPECT_EQ(Carried(0), c.finalCarried);
        EXPECT_EQ(slot->CurrentPreparingitemsinPrepareList, c.finalCarried);
        EXPECT_EQ(slot->TotalItemsinPrepareListFunc(), c.finalCarried);
        EXPECT_EQ(tray->UsedSlotsInTray, c.finalUsed);
    }
}

TEST_F(GalleyQueueTest, TakingBackTheLastUnitRemovesTheSlotAndTheNextSlotMovesUp) {
    Tap(0);
    Tap(1);
    InventorySlot* first = QueueSlot(0);
    cab::Ref<InventorySlot> firstRef(first);
    world->Tick(10);
    TakeBack(first);
    TakeBack(first);  // a second press before the slot is gone frees nothing more
    EXPECT_EQ(queue->tempItemListInQueue.size(), 1u);
    EXPECT_EQ(tray->UsedSlotsInTray, 1);
    EXPECT_EQ(trayLabels->NumberofUsedSlot->text, "1");
    // Gone in the next tick; the bars are renumbered once it has left the container.
    world->Tick(2);
    EXPECT_FALSE(firstRef);
    ASSERT_EQ(queueContainer->transform().childCount(), 1);
    InventorySlot* second = QueueSlot(0);
    EXPECT_EQ(second->ID, 1);
    EXPECT_EQ(BarOf(second)->myIndex, 0);
    world->Tick(120);
    EXPECT_EQ(Carried(1), 1);
    EXPECT_EQ(Carried(0), 0);
    EXPECT_FALSE(ModelShown(0));
}

// Serving takes a prepared unit off the tray: it leaves the queue and frees its tray slot, so a
// full tray that has been served empty takes new units (it used to stay full for the flight).
TEST_F(GalleyQueueTest, AServedUnitLeavesTheQueueAndFreesItsTraySlot) {
    Tap(0);
    Tap(0);
    Tap(1);
    world->Tick(2 * kFramesItem0);
    InventorySlot* slot = QueueSlot(0);
    cab::Ref<InventorySlot> slotRef(slot);
    ASSERT_EQ(Carried(0), 2);
    ASSERT_EQ(tray->UsedSlotsInTray, 3);

    // What the serve press does to the tray and the galley.
    auto serve = [&](int id) {
        orders->UpdatePlayerTrayList(id, false);
        queue->UnitServed(id);
    };
    serve(0);
    EXPECT_EQ(Carried(0), 1);
    EXPECT_TRUE(ModelShown(0));
    EXPECT_EQ(tray->UsedSlotsInTray, 2);
    EXPECT_EQ(trayLabels->NumberofUsedSlot->text, "2");
    EXPECT_EQ(TotalLabel(slot), "/1");
    EXPECT_EQ(DoneLabel(slot), "1");

    // The freed slot takes a new unit, and the bar prepares just that one.
    Tap(0);
    world->Tick(2 * kFramesItem0);
    EXPECT_EQ(Carried(0), 2);
    EXPECT_EQ(slot->CurrentPreparingitemsinPrepareList, 2);

    serve(0);
    serve(0);
    world->Tick();
    EXPECT_FALSE(slotRef);  // its last unit served, the item's slot is gone
    EXPECT_FALSE(ModelShown(0));
    EXPECT_EQ(tray->UsedSlotsInTray, 1);
    ASSERT_EQ(queue->tempItemListInQueue.size(), 1u);
    EXPECT_EQ(QueueSlot(0)->ID, 1);

    // A serve with nothing of that item queued changes nothing.
    serve(0);
    EXPECT_EQ(tray->UsedSlotsInTray, 1);
}

TEST_F(GalleyQueueTest, ItemIdsOutsideTheCatalogueAreRefusedAndLogged) {
    cab::LogCapture log;
    for (int id : {-1, kItems, 1000}) {
        queue->AddItemInPrepareQueue(id);
        prepare->EnableObjectInTray(id);
        EXPECT_FALSE(prepare->isItemAvailable(id));
    }
    EXPECT_EQ(queue->tempItemListInQueue.size(), 0u);
    EXPECT_EQ(tray->UsedSlotsInTray, 0);
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "outside the item catalogue; nothing queued").size(), 3u);
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "no tray model for food id").size(), 3u);
}

TEST_F(GalleyQueueTest, TheMenuScreenQueuesNothingAndFreeingAnEmptyTrayChangesNothing) {
    ConstantClass::SceneNumber = 0;
    queue->AddItemInPrepareQueue(0);
    EXPECT_EQ(queue->tempItemListInQueue.size(), 0u);
    ConstantClass::SceneNumber = 1;

    trayLabels->NumberofUsedSlot->text = "unchanged";
    tray->FreeSlots();
    EXPECT_EQ(tray->UsedSlotsInTray, 0);
    EXPECT_EQ(trayLabels->NumberofUsedSlot->text, "unchanged");
}

}  // namespace

namespace {

TEST_F(GalleyQueueTest, AUnitFinishedDuringTheTutorialMovesItsPointersOn) {
    cab::SceneObject* holder = world->CreateObject("Tutorial");
    auto* tut = holder->AddComponent<TUTManager>();
    tut->Curosr = world->CreateObject("ServePointer");
    tut->Curosr->SetActive(false);
    tut->Curosr1 = world->CreateObject("GalleyPointer");
    world->Tick();  // the manager is the live one from its start
    ASSERT_TRUE(ConstantClass::isTutorial);
    Tap(0);
    world->Tick(kFramesItem0 - 1);
    EXPECT_TRUE(tut->Curosr1->activeSelf());
    world->Tick();
    EXPECT_TRUE(tut->Curosr->activeSelf());
    EXPECT_FALSE(tut->Curosr1->activeSelf());
    TUTManager::instance.Reset();
}

}  // namespace
