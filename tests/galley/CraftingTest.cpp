// Crafting: the manager's rules for required items (duplicates, missing ones, none at all), the
// inventory file written after every craft, the crafted item kept as the player's, the crafting
// screen's lists and button, and a craft killed at any moment leaving the file whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GalleyFixture.h"
#include "galley/CraftingSystem.h"
#include "galley/CraftingSystemUIListGenerator.h"
#include "galley/InventorySlot.h"
#include "galley/InventoryUIListGenerator.h"
#include "platform/LogCapture.h"
#include "platform/engine/EngineTypes.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/ConstantClass.h"

namespace {

// Order and duplicates are kept, so a comparison with a literal list also checks where an entry
// stands and how many times it occurs.
std::vector<int> Ids(const std::vector<Item>& items) {
    std::vector<int> ids;
    for (const Item& i : items) ids.push_back(i.ID);
    return ids;
}

// Every test gets a fresh catalogue and one started world. The saved file, the settings keys, the
// singletons and ConstantClass outlive a world, so SetUp and TearDown both clear the inventory
// state, and a test that calls Start() again keeps the catalogue and the file, as a later run of
// the game would.
class CraftingTest : public ::testing::Test {
protected:
    static constexpr int kItems = 6;
    static constexpr int kMealBox = 5;  // requires 1 and 2
    static constexpr int kDouble = 4;   // requires 1 twice

    void SetUp() override {
        cab::RegisterEngineTypes();
        RegisterGalleyTypes();
        Reset();
        galleytest::ForgetSavedInventory();
        ConstantClass::SceneNumber = 1;
        catalogue = galleytest::MakeCatalogue(kItems);
        // MakeCatalogue marks each item available and purchased. Both flags are cleared here, so a
        // test that finds them set on an item knows that crafting or loading did it.
        for (Item& item : catalogue->itemList) item.isAvailable = item.isPurchased = false;
        catalogue->itemList[kMealBox].requiredItems = {1, 2};
        catalogue->itemList[kDouble].requiredItems = {1, 1};
        icons = std::make_shared<InventoryItemIconsList>();
        // One icon per ID at the position equal to the ID, each a separate Sprite object, so
        // comparing sprite pointers tells which item a slot shows.
        for (int i = 0; i < kItems; ++i) {
            auto sprite = std::make_shared<cab::Sprite>();
            sprite->name = "icon" + std::to_string(i);
            icons->itemList.push_back(UIItem{i, sprite, nullptr});
        }
        Start();
    }
    void TearDown() override {
        // The world goes first, while the singletons its components may use are still set; the
        // saved state is removed after it.
        world.reset();
        Reset();
        galleytest::ForgetSavedInventory();
        ConstantClass::ResetToInitial();
    }
    // These references are static and are not renewed with the world, so they are cleared before
    // another world's components register themselves.
    static void Reset() {
        InventoryManager::_instance.Reset();
        CraftingSystem::_instance.Reset();
        InventoryUIListGenerator::Instance.Reset();
    }

    // One start of the process with the manager, the crafting system, its screen and a galley list.
    void Start() {
        // The old world is destroyed before the new one is built, so two managers never exist
        // together. Catalogue, icons and the saved file are left alone.
        world.reset();
        Reset();
        world = std::make_unique<cab::World>();
        // Everything up to EndBatch is wiring. The Starts run in the Tick after it, so they find
        // each reference already set.
        world->BeginBatch();
        cab::SceneObject* managers = world->CreateObject("Managers");
        auto* inventory = managers->AddComponent<Inventory>();
        manager = managers->AddComponent<InventoryManager>();
        manager->inventory = inventory;
        manager->itemsList = catalogue;
        manager->iconsList = icons;
        crafting = world->CreateObject("Crafting")->AddComponent<CraftingSystem>();
        crafting->itemsList = catalogue;

        cab::SceneObject* screenObject = world->CreateObject("Screen");
        screen = screenObject->AddComponent<CraftingSystemUIListGenerator>();
        screen->ScrollList = world->CreateObject("Craftable", &screenObject->transform());
        screen->RequirementsList = world->CreateObject("Needs", &screenObject->transform());
        // The template hangs under the screen object and not under ScrollList or RequirementsList,
        // so it is never counted among the slots built there.
        screen->SlotTemplate = SlotTemplate(screenObject);
        craftButton = world->CreateObject("Craft", &screenObject->transform())->AddComponent<cab::Button>();
        screen->CraftButton = craftButton;
        screen->ResultLabel =
            world->CreateObject("Result", &screenObject->transform())->AddComponent<cab::Text>();

        cab::SceneObject* galley = world->CreateObject("Galley");
        list = galley->AddComponent<InventoryUIListGenerator>();
        list->ScrollList = world->CreateObject("List", &galley->transform());
        list->SlotTemplate = SlotTemplate(galley);
        world->EndBatch();
        world->Tick();
        // Set after the Starts have run, so the manager rebuilds this list in the tests; one test
        // clears it again to see what happens without it.
        manager->UI = list;
    }
    cab::SceneObject* SlotTemplate(cab::SceneObject* parent) {
        cab::SceneObject* t = world->CreateObject("SlotTemplate", &parent->transform());
        auto* slot = t->AddComponent<InventorySlot>();
        t->AddComponent<cab::Button>();
        slot->icon = world->CreateObject("Icon", &t->transform())->AddComponent<cab::Image>();
        slot->itemCount = world->CreateObject("Count", &t->transform())->AddComponent<cab::Text>();
        // A text no real slot should show: a copy whose count reads empty proves that the builder
        // overwrote it.
        slot->itemCount->text = "template";
        t->SetActive(false);
        return t;
    }

    // The inventory holds exactly these entries (catalogue copies).
    void Hold(std::vector<int> ids) {
        // The manager's own vector is emptied in place and filled in the order given, so {1, 1, 2}
        // gives two separate entries of 1.
        manager->Items()->clear();
        for (int id : ids) manager->AddItem(id);
    }
    void Select(int id) { crafting->SetSelectedItem(id); }
    // Loads into a fresh vector, so the result comes from the disk and not from what the manager
    // holds in memory.
    std::vector<int> FileIds() {
        std::vector<Item> items;
        return Ids(XMLSAVESYSTEM::Load(items, InventoryManager::kFileName));
    }
    // IDs in sibling order. A replaced slot stays a child until a later tick, so those being
    // destroyed are skipped; without that, a list rebuilt in the same frame would show old and new
    // slots together. Each remaining child must carry an InventorySlot.
    std::vector<int> SlotIds(cab::SceneObject* container) {
        std::vector<int> ids;
        for (cab::Transform* c : container->transform().children())
            if (!c->gameObject().IsBeingDestroyed())
                ids.push_back(c->gameObject().GetComponent<InventorySlot>()->ID);
        return ids;
    }

    std::shared_ptr<InventoryItemList> catalogue;
    std::shared_ptr<InventoryItemIconsList> icons;
    std::unique_ptr<cab::World> world;
    InventoryManager* manager = nullptr;
    CraftingSystem* crafting = nullptr;
    CraftingSystemUIListGenerator* screen = nullptr;
    InventoryUIListGenerator* list = nullptr;
    cab::Button* craftButton = nullptr;
};

TEST_F(CraftingTest, CraftingTakesOneOfEachRequirementAddsTheItemLastAndKeepsItAsThePlayers) {
    Hold({1, 2, 3});
    Select(kMealBox);
    EXPECT_TRUE(crafting->HasRequiredItems());
    crafting->CraftItem();
    EXPECT_EQ(Ids(*manager->Items()), (std::vector<int>{3, kMealBox}));
    EXPECT_FALSE(craftButton->interactable) << "1 and 2 are gone";
    EXPECT_EQ(FileIds(), (std::vector<int>{3, kMealBox}));
    EXPECT_TRUE(catalogue->itemList[kMealBox].isAvailable && catalogue->itemList[kMealBox].isPurchased);
    EXPECT_EQ(SlotIds(list->ScrollList.Get()), (std::vector<int>{3, kMealBox})) << "the list is rebuilt";

    // A later run reads the crafted item back from the file, and it is still the player's.
    catalogue->itemList[kMealBox].isAvailable = catalogue->itemList[kMealBox].isPurchased = false;
    // The flags were cleared by hand because the catalogue object is shared between runs; if they
    // are set again, the start did it from the loaded file.
    Start();
    EXPECT_EQ(Ids(*manager->Items()), (std::vector<int>{3, kMealBox}));
    EXPECT_TRUE(catalogue->itemList[kMealBox].isAvailable && catalogue->itemList[kMealBox].isPurchased);
    // MakeCatalogue gave this item a cost of 500 (100 * 5), so 0 means that owning it has removed
    // the price.
    EXPECT_EQ(catalogue->itemList[kMealBox].UnlockCost, 0);
}

TEST_F(CraftingTest, RequiredIdsAreTestedByPresenceAndRemovedOnceEach) {
    struct Case {
        const char* name;
        int item;
        std::vector<int> held, after;
    };
    // With {1, 1, 1}, two entries go and one stays before the new 4. With {1, 1, 2}, one 1 and the
    // 2 go. The second case crafts an item the first already made the player's: CraftItem itself
    // does not refuse owned items.
    for (const Case& c : {
             // [1, 1] passes with one entry of 1, and then takes every entry of 1 up to two.
             Case{"[1,1] with one 1", kDouble, {1, 3}, {3, kDouble}},
             Case{"[1,1] with three 1s", kDouble, {1, 1, 1}, {1, kDouble}},
             Case{"two entries of 1 and one of 2", kMealBox, {1, 1, 2}, {1, kMealBox}},
             Case{"2 missing", kMealBox, {1, 3}, {1, 3}},
         }) {
        SCOPED_TRACE(c.name);
        Hold(c.held);
        Select(c.item);
        crafting->CraftItem();
        EXPECT_EQ(Ids(*manager->Items()), c.after);
        EXPECT_EQ(FileIds(), c.after) << "the file is written whether or not anything was crafted";
    }
}

TEST_F(CraftingTest, CraftingWithoutTheRequirementsChangesNothingLogsAndStillRebuildsAndSaves) {
    Hold({1, 3});
    Select(kMealBox);
    // Capturing starts after the set-up, so the message found below comes from the craft.
    cab::LogCapture log;
    crafting->CraftItem();
    EXPECT_EQ(Ids(*manager->Items()), (std::vector<int>{1, 3}));
    EXPECT_FALSE(log.Find(cab::LogLevel::Info, "Does Not Have Required Items for Crafting").empty());
    EXPECT_FALSE(catalogue->itemList[kMealBox].isPurchased);
    EXPECT_EQ(SlotIds(list->ScrollList.Get()), (std::vector<int>{1, 3}));
    EXPECT_EQ(FileIds(), (std::vector<int>{1, 3}));
}

TEST_F(CraftingTest, AnItemWithoutRequirementsOnlyRefreshesTheButtonAndSaves) {
    Hold({1, 2});
    // Switched on first, so the false expected below cannot simply be the value it already had.
    craftButton->interactable = true;
    Select(0);
    crafting->CraftItem();
    EXPECT_EQ(Ids(*manager->Items()), (std::vector<int>{1, 2}));
    EXPECT_FALSE(craftButton->interactable);
    EXPECT_EQ(FileIds(), (std::vector<int>{1, 2}));
}

TEST_F(CraftingTest, WithoutAListBuilderTheErrorIsLoggedAndTheCraftGoesOn) {
    manager->UI.Reset();
    Hold({1, 2});
    Select(kMealBox);
    cab::LogCapture log;
    crafting->CraftItem();
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "InventoryManager UI Refference not Found").size(), 1u);
    // The missing list stops neither the removal of 1 and 2 nor the save.
    EXPECT_EQ(FileIds(), (std::vector<int>{kMealBox}));
}

TEST_F(CraftingTest, TheScreenListsCraftableItemsAndATapShowsOneSlotPerRequirement) {
    Hold({1, 2});
    EXPECT_EQ(crafting->UI.Get(), screen) << "the screen hands itself over";
    screen->GenerateCraftingList();
    cab::SceneObject* craftable = screen->ScrollList.Get();
    // Only items with requirements are listed, in catalogue order, so 4 comes before 5.
    ASSERT_EQ(SlotIds(craftable), (std::vector<int>{kDouble, kMealBox}));
    auto* first = craftable->transform().GetChild(0)->gameObject().GetComponent<InventorySlot>();
    EXPECT_EQ(first->icon->sprite, icons->itemList[kDouble].Icon);
    EXPECT_EQ(first->icon->transform().localScale.x, 0.8f);
    EXPECT_EQ(first->itemCount->text, "");

    // A tap on the [1, 1] item: two requirement slots, and it can be crafted.
    ASSERT_TRUE(first->gameObject().GetComponent<cab::Button>()->Click());
    // One slot per entry of requiredItems, not per distinct ID, so [1, 1] gives two slots for the
    // same item.
    EXPECT_EQ(SlotIds(screen->RequirementsList.Get()), (std::vector<int>{1, 1}));
    EXPECT_TRUE(craftButton->interactable);
    EXPECT_EQ(screen->ResultLabel->text, "Blanket: crafted from the items above.");
    // Crafted: the screen says so, and the item, now the player's, is not offered again (that would
    // only use up stock).
    Hold({1, 1, 2});
    screen->CraftSelected();
    EXPECT_EQ(Ids(*manager->Items()), (std::vector<int>{2, kDouble}));
    EXPECT_EQ(screen->ResultLabel->text, "Blanket is yours: serve it in flight.");
    // The stock would be enough for another Blanket, so the disabled button can only come from the
    // item being owned already.
    Hold({1, 1, 2});
    screen->GenerateRequirementsList();
    EXPECT_FALSE(craftButton->interactable);
    EXPECT_EQ(screen->ResultLabel->text, "Blanket: already yours.");
    // The list again replaces its slots; the other item needs 2 as well.
    Hold({1});
    auto* second = craftable->transform().GetChild(1)->gameObject().GetComponent<InventorySlot>();
    ASSERT_TRUE(second->gameObject().GetComponent<cab::Button>()->Click());
    world->Tick();
    // The missing 2 is still listed; only the button tells that the craft is not possible.
    EXPECT_EQ(SlotIds(screen->RequirementsList.Get()), (std::vector<int>{1, 2}));
    EXPECT_FALSE(craftButton->interactable);

    screen->CraftSelected();  // the craft button's handler: nothing to craft with
    EXPECT_EQ(Ids(*manager->Items()), (std::vector<int>{1}));

    for (Item& item : catalogue->itemList) item.requiredItems.clear();
    screen->GenerateCraftingList();
    // childCount also counts slots waiting to be destroyed, so a tick must remove them first.
    world->Tick();
    EXPECT_EQ(craftable->transform().childCount(), 0) << "no craftable items, no slots";
}

// A child crafts over and over, each craft turning a 1 and a 2 into a 5 and writing the file; it is
// killed at a different moment each round. The file then always reads back, and holds as many
// 5s as it lacks 1s (and 2s): never one without the other.
TEST_F(CraftingTest, ACraftKilledAtAnyMomentLeavesTheFileAsBeforeOrAsAfter) {
    constexpr int kPairs = 150;
    // The wait before the kill grows from 3 ms in round 0 to 25.5 ms in round 9 (3000 + 2500 * 9
    // microseconds), so the kill lands at different points of the crafting and saving.
    for (int round = 0; round < 10; ++round) {
        std::vector<int> held;
        for (int i = 0; i < kPairs; ++i) held.insert(held.end(), {1, 2});
        Hold(held);
        // Puts the full 150 pairs on disk, so a child killed before its first save still leaves a
        // file that fits the sums below.
        manager->Save();
        // Closed before the fork so the child does not inherit an open store, and reopened only
        // once the child is gone.
        cab::SettingsStore::Close();
        // The child works on its own copy of the world; its crafts reach the parent only through
        // the file.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Select(kMealBox);
            // Never returns, so the child cannot run on into the rest of the test program. Once
            // the pairs are used up, each failed craft still writes the file, so a late kill can
            // hit a save too.
            for (;;) crafting->CraftItem();
        }
        ::usleep(static_cast<useconds_t>(3000 + 2500 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child's end makes sure nothing is still writing when the file is read.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        cab::SettingsStore::Reopen();
        std::vector<int> ids;
        ASSERT_NO_THROW(ids = FileIds()) << "round " << round;
        const auto count = [&](int id) { return std::count(ids.begin(), ids.end(), id); };
        // After 40 whole crafts the file has 110 ones, 110 twos and 40 fives, and both sums are
        // 150. A file with an ingredient removed but no 5 added, or the reverse, breaks at least
        // one of them.
        EXPECT_EQ(count(1) + count(kMealBox), kPairs) << "round " << round;
        EXPECT_EQ(count(2) + count(kMealBox), kPairs) << "round " << round;
    }
}

}  // namespace
