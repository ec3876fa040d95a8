// The menu's inventory screen: items unlocked by the player's level, information panels opened
// by their slots, buying with coins, and the header read from the saved values.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GalleyFixture.h"
#include "foundation/AudioManager.h"
#include "galley/InventoryShopManager.h"
#include "galley/InventorySlot.h"
#include "galley/InventoryUIListGenerator.h"
#include "galley/ItemInfoManager.h"
#include "galley/ItemInfoUIManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/EngineTypes.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/EXPManager.h"
#include "state/ConstantClass.h"

namespace {

// Every test gets a freshly built screen, with the saved player, the catalogue and the icons
// prepared before the world that reads them. The managers are reached through static instances
// that outlive a world, so they are cleared before and after each test, and once within a test to
// play a restart.
class InventoryScreenTest : public ::testing::Test {
protected:
    // Ids 0 to 5 against a stored level of 3 leave items on both sides of the lock: 0 to 3 open, 4
    // and 5 closed.
    static constexpr int kItems = 6;

    void SetUp() override {
        cab::RegisterEngineTypes();
        RegisterGalleyTypes();
        // Must come before the writes below: it also puts ConstantClass back to its initial
        // values, which would undo SceneNumber = 1.
        Reset();
        ConstantClass::SceneNumber = 1;  // coming back from a flight
        cab::SettingsStore::SetInt("isXPManagerInit", 1);
        cab::SettingsStore::SetInt("XPManager_CurrentLevel", 3);
        cab::SettingsStore::SetInt("XPManager_CurrentXP", 40);
        // The level changes only when the points exceed this number, so the header shows 1501 for
        // a stored 1500.
        cab::SettingsStore::SetInt("XPManager_LevelUpXP", 1500);
        cab::SettingsStore::SetInt("XPManager_MaxLevelCap", 100);
        cab::SettingsStore::SetInt("Coins", 500);

        catalogue = galleytest::MakeCatalogue(kItems);  // RequiredXP i, price 100 i
        // With both flags cleared, an item found open later was opened by the player's level or by
        // the test itself.
        for (Item& item : catalogue->itemList) item.isAvailable = item.isPurchased = false;
        icons = std::make_shared<InventoryItemIconsList>();
        for (int i = 0; i < kItems; ++i) {
            // The icon and the information picture are two separate sprites, so a panel that shows
            // the wrong one fails the pointer comparison.
            auto info = std::make_shared<cab::Sprite>();
            info->name = "info" + std::to_string(i);
            icons->itemList.push_back(UIItem{i, std::make_shared<cab::Sprite>(), info});
        }
        world = std::make_unique<cab::World>();
        Build();
        world->Tick();  // Starts: the screen is built
    }
    void TearDown() override {
        // The components go before the static instances are cleared, so no live world is left with
        // empty managers.
        world.reset();
        Reset();
        for (const char* key : {"isXPManagerInit", "XPManager_CurrentLevel", "XPManager_CurrentXP",
                                "XPManager_LevelUpXP", "XPManager_MaxLevelCap", "Coins"})
            cab::SettingsStore::DeleteKey(key);
        // Purchases are saved per item, and Build() brings them back. A key left behind could make
        // item 3 start the next test already bought.
        for (int i = 0; i < kItems; ++i) cab::SettingsStore::DeleteKey(InventoryManager::PurchaseKey(i));
    }
    static void Reset() {
        InventoryManager::_instance.Reset();
        InventoryUIListGenerator::Instance.Reset();
        InventoryShopManager::Instance.Reset();
        ItemInfoManager::instance.Reset();
        EXPManager::instance.Reset();
        AudioManager::instance.Reset();
        // This must leave the saved purchases alone: the restart test calls Reset() and still
        // expects item 3 to be bought afterwards.
        galleytest::ForgetSavedInventory();
        ConstantClass::ResetToInitial();
    }

    // The world owns the new object, so the returned pointer is good only until the world is
    // reset.
    cab::SceneObject* Child(cab::SceneObject* parent, const std::string& name) {
        return world->CreateObject(name, &parent->transform());
    }
    template <class T>
    T* Add(cab::SceneObject* parent, const std::string& name) {
        // Each component gets a child object of its own, which lets one parent hold several texts
        // or images. The order of the calls fixes the child indexes.
        return Child(parent, name)->AddComponent<T>();
    }

    void Build() {
        // References are assigned after AddComponent, so the whole wiring stays inside one batch.
        // By the time Build() returns, saved purchases have been applied to the catalogue without
        // a Tick(), and the restart test relies on that.
        world->BeginBatch();
        cab::SceneObject* managers = world->CreateObject("Managers");
        managers->tag = "Manager";
        auto* inventory = managers->AddComponent<Inventory>();
        auto* manager = managers->AddComponent<InventoryManager>();
        manager->inventory = inventory;
        manager->itemsList = catalogue;
        manager->iconsList = icons;
        managers->AddComponent<EXPManager>();
        audio = managers->AddComponent<AudioManager>();
        // Has to stay the first entry, because the click test looks for the playing source in
        // sounds[0].
        audio->sounds.push_back(
            Sound{"ButtonClick", cab::AudioClip::Silent("ButtonClick", 30), 1, 1, false, {}});

        cab::SceneObject* screen = world->CreateObject("InventoryScreen");
        shop = screen->AddComponent<InventoryShopManager>();
        list = screen->AddComponent<InventoryUIListGenerator>();
        auto* info = screen->AddComponent<ItemInfoManager>();
        shop->inventoryUIListGenerator = list;
        shop->ExpAmount = Add<cab::Text>(screen, "ExpAmount");
        shop->ExpLevel = Add<cab::Text>(screen, "ExpLevel");
        shop->MaxLevelCap = Add<cab::Text>(screen, "MaxLevelCap");
        shop->coins = Add<cab::Text>(screen, "Coins");
        listContainer = Child(screen, "List");
        shop->ScrollList = listContainer;

        // The template hangs under the screen and not under the list, so it is never counted among
        // the generated slots.
        cab::SceneObject* slot = Child(screen, "SlotTemplate");
        auto* s = slot->AddComponent<InventorySlot>();
        // Starts disabled, so an interactable button on a generated slot shows that the generator
        // enabled it.
        slot->AddComponent<cab::Button>()->interactable = false;
        s->AllItems = catalogue;
        s->icon = Add<cab::Image>(slot, "Icon");
        s->itemCount = Add<cab::Text>(slot, "Count");
        s->LockImage = Add<cab::Image>(slot, "Lock");
        // The children are added as Icon, Count, Lock, Overlay, which puts the lock at index 2 and
        // the overlay at index 3, the same positions the rewarded-offer tests read in the gameplay
        // scene.
        Child(slot, "Overlay");
        slot->SetActive(false);
        shop->SlotTemplate = slot;

        info->infoParent = Child(screen, "Panels");
        cab::SceneObject* panel = Child(screen, "PanelTemplate");
        auto* p = panel->AddComponent<ItemInfoUIManager>();
        cab::SceneObject* image = Child(panel, "Image");
        // The panel test reads its size from this rectangle and expects 250 by 390 once the panel
        // is filled in.
        image->AddComponent<cab::RectTransform>();
        p->ItemImage = image->AddComponent<cab::Image>();
        p->Name = Add<cab::Text>(panel, "Name");
        p->FoodType = Add<cab::Text>(panel, "FoodType");
        p->PrepareTime = Add<cab::Text>(panel, "PrepareTime");
        p->HappinessMulti = Add<cab::Text>(panel, "HappinessMulti");
        p->UnlockCost = Add<cab::Text>(panel, "UnlockCost");
        p->PurchaseButton = Add<cab::Button>(panel, "Buy");
        // The caption must be the button's first child, since BuyCaption() reads child 0.
        Add<cab::Text>(&p->PurchaseButton->gameObject(), "Caption")->text = "Buy";
        p->NotEnoughCoinsPanel = Child(panel, "NotEnoughCoins");
        // Hidden at first, so finding it active later means that the buy click showed it.
        p->NotEnoughCoinsPanel->SetActive(false);
        panel->SetActive(false);
        info->infoTemplate = panel;
        world->EndBatch();
    }

    InventorySlot* Slot(int id) const {
        // Matched by ID and not by position, so the tests don't depend on the order of the slots.
        // An id without a slot gives null.
        for (cab::Transform* c : listContainer->transform().children())
            if (auto* s = c->gameObject().GetComponent<InventorySlot>(); s && s->ID == id) return s;
        return nullptr;
    }
    // Opens the item's panel through its slot, as a player would, and lets it start.
    ItemInfoUIManager* Open(int id) {
        InventorySlot* slot = Slot(id);
        // Works only for an open item: a disabled button returns false from Click() and fails the
        // expectation.
        EXPECT_TRUE(slot->GetComponent<cab::Button>()->Click());
        world->Tick();
        return slot->MyPanel->GetComponent<ItemInfoUIManager>();
    }

    static std::string BuyCaption(ItemInfoUIManager* panel) {
        return panel->PurchaseButton->transform().GetChild(0)->gameObject().GetComponent<cab::Text>()->text;
    }

    // Shared with the managers and kept when a world is destroyed, so changes made by a purchase
    // stay in it until a test puts them back.
    std::shared_ptr<InventoryItemList> catalogue;
    std::shared_ptr<InventoryItemIconsList> icons;
    std::unique_ptr<cab::World> world;
    // These four point into the current world. Build() sets them again, and they dangle between
    // world.reset() and the next Build().
    AudioManager* audio = nullptr;
    InventoryShopManager* shop = nullptr;
    InventoryUIListGenerator* list = nullptr;
    cab::SceneObject* listContainer = nullptr;
};

TEST_F(InventoryScreenTest, TheHeaderShowsTheSavedValuesAndTheSceneBecomesTheMenu) {
    // SetUp() stored 1, so a 0 here was written while the screen came up.
    EXPECT_EQ(ConstantClass::SceneNumber, 0);
    EXPECT_EQ(shop->ExpLevel->text, "3");
    EXPECT_EQ(shop->ExpAmount->text, "40");
    EXPECT_EQ(shop->MaxLevelCap->text, "1501");  // the points the next level needs
    EXPECT_EQ(shop->coins->text, "500");
    // The saved coins are also copied here, to the balance that purchases are taken from.
    EXPECT_EQ(ConstantClass::TotalAmountCoins, 500);
}

// The header's target is the point at which the player's experience really brings the next level
// (as the flight's counter shows it): one point short keeps the level, the target reaches it.
TEST_F(InventoryScreenTest, TheHeadersXPTargetIsThePointThatBringsTheNextLevel) {
    const int target = std::stoi(shop->MaxLevelCap->text);
    EXPManager exp;
    exp.InitXPManager();  // the stored player: level 3, 40 points
    ASSERT_EQ(exp.CurrentXP, 40);
    // 1501 - 1 - 40 = 1460 points bring the total to exactly 1500, which still counts as level 3.
    exp.AddXP(target - 1 - exp.CurrentXP);
    EXPECT_EQ(exp.CurrentLevel, 3) << "levelled up one point before the header's " << target;
    exp.AddXP(1);
    EXPECT_EQ(exp.CurrentLevel, 4) << "no level-up at the header's " << target;
}

// Up to the player's crew level, and above it an item already the player's (crafted, or unlocked
// by a video): no lock on it, and its panel opens.
TEST_F(InventoryScreenTest, ItemsUpToThePlayersLevelAndItemsAlreadyThePlayersAreUnlocked) {
    constexpr int kCrafted = 5;
    catalogue->itemList[kCrafted].isAvailable = catalogue->itemList[kCrafted].isPurchased = true;
    // SetUp() built the list before the flags were changed, so it has to be generated again to see
    // them.
    list->GenerateInvnetoryList();
    world->Tick();
    // Still six after a second generation: the old slots are replaced, not added to.
    ASSERT_EQ(listContainer->transform().childCount(), kItems);
    for (int id = 0; id < kItems; ++id) {
        SCOPED_TRACE(id);
        InventorySlot* slot = Slot(id);
        // RequiredXP equals the id and the limit is inclusive, so level 3 opens 0 to 3. Item 5 is
        // open through its flags, and only item 4 stays locked.
        const bool open = id <= 3 || id == kCrafted;
        EXPECT_EQ(catalogue->itemList[id].isAvailable, open);
        EXPECT_EQ(slot->LockImage->gameObject().activeSelf(), !open);
        EXPECT_EQ(slot->GetComponent<cab::Button>()->interactable, open);
        EXPECT_EQ(slot->itemCount->text, std::to_string(id));
        ASSERT_TRUE(slot->MyPanel);
        EXPECT_FALSE(slot->MyPanel->activeSelf());
    }
}

TEST_F(InventoryScreenTest, ASlotOpensItsFilledInPanelWithAClick) {
    ItemInfoUIManager* panel = Open(2);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_TRUE(audio->sounds[0].source->isPlaying());
    EXPECT_EQ(panel->Name->text, "Sandwich");
    EXPECT_EQ(panel->FoodType->text, "Beverages");
    EXPECT_EQ(panel->UnlockCost->text, "200");
    EXPECT_EQ(panel->PrepareTime->text, "8");
    EXPECT_EQ(panel->MyIndex, 2);
    EXPECT_EQ(panel->ItemImage->sprite, icons->itemList[2].infoImage);
    cab::RectTransform* rect = panel->ItemImage->GetComponent<cab::RectTransform>();
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, 250);
    EXPECT_FLOAT_EQ(rect->sizeDelta.y, 390);
}

TEST_F(InventoryScreenTest, BuyingTakesTheCoinsOnceAndIsKeptAcrossARestart) {
    ItemInfoUIManager* panel = Open(3);  // price 300 of 500
    EXPECT_EQ(BuyCaption(panel), "Buy");
    EXPECT_TRUE(panel->PurchaseButton->Click());
    // 500 - 300 = 200, and the balance in memory and the saved one must agree.
    EXPECT_EQ(ConstantClass::TotalAmountCoins, 200);
    EXPECT_EQ(cab::SettingsStore::GetInt("Coins"), 200);
    EXPECT_EQ(panel->UnlockCost->text, "0");
    EXPECT_EQ(shop->coins->text, "200");
    EXPECT_TRUE(catalogue->itemList[3].isPurchased);
    // The price in the catalogue record itself drops to 0, not just the text on the panel.
    EXPECT_EQ(catalogue->itemList[3].UnlockCost, 0);
    EXPECT_EQ(BuyCaption(panel), "Yours") << "an item the player has is not offered again";
    EXPECT_FALSE(panel->PurchaseButton->Click());  // bought already: nothing changes
    EXPECT_EQ(ConstantClass::TotalAmountCoins, 200);
    // Showing the panel again makes it refresh, and it must then take its state from the record
    // and not go back to offering the item.
    panel->gameObject().SetActive(false);
    panel->gameObject().SetActive(true);
    EXPECT_EQ(BuyCaption(panel), "Yours");
    EXPECT_FALSE(panel->PurchaseButton->interactable);
    EXPECT_FALSE(panel->NotEnoughCoinsPanel->activeSelf());

    // A new process with the authored catalogue: the purchase is still there.
    world.reset();
    Reset();
    // The catalogue object survived the old world, so the purchase is undone in it by hand.
    // Otherwise the checks below would pass without anything being loaded.
    catalogue->itemList[3].isPurchased = false;
    catalogue->itemList[3].UnlockCost = 300;
    world = std::make_unique<cab::World>();
    Build();
    EXPECT_TRUE(catalogue->itemList[3].isPurchased);
    EXPECT_EQ(catalogue->itemList[3].UnlockCost, 0);
}

TEST_F(InventoryScreenTest, NotEnoughCoinsShowsThePanelAndAFreeItemIsBoughtForNothing) {
    cab::SettingsStore::SetInt("Coins", 100);
    // The screen has already read 500, so the new balance of 100 counts only after the values are
    // read again.
    shop->SetValues();
    ItemInfoUIManager* dear = Open(3);
    dear->PurchaseButton->Click();
    EXPECT_TRUE(dear->NotEnoughCoinsPanel->activeSelf());
    EXPECT_EQ(ConstantClass::TotalAmountCoins, 100);
    EXPECT_FALSE(catalogue->itemList[3].isPurchased);

    // Item 0 costs 100 * 0 = 0, so the purchase succeeds and the balance stays at 100.
    ItemInfoUIManager* free = Open(0);
    free->PurchaseButton->Click();
    EXPECT_TRUE(catalogue->itemList[0].isPurchased);
    EXPECT_EQ(ConstantClass::TotalAmountCoins, 100);
    EXPECT_FALSE(free->NotEnoughCoinsPanel->activeSelf());
}

}  // namespace
