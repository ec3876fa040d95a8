/*
 * Builds a whole galley in memory before each test and takes it apart afterwards. SetUp clears
 * statics and saved state, makes a four-item catalogue with matching icons, and then calls Build,
 * which creates the objects and wires the components to each other inside one batch. The catalogue
 * and icon list are handed to several components, so they must be complete before Build runs.
 * After StartFlight, the lookup helpers find slots by walking the children of the list and queue
 * containers, and Tap clicks a list button. The component and object pointers are valid only while
 * the world lives.
 */
#pragma once
// A galley of a flight, built in code as the gameplay scene lays it out: the persistent
// inventory manager and sound catalogue, the attendant with the tray records and tray models,
// the galley list with its slot template, the preparation queue with its slot template (bar at
// child 2 / child 0), the tray and its labels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GalleyFixture.h"
#include "foundation/AudioManager.h"
#include "galley/BarFiller.h"
#include "galley/GeneratePrepareListUI.h"
#include "galley/InventoryReferences.h"
#include "galley/InventorySlot.h"
#include "galley/InventoryUIListGenerator.h"
#include "galley/Inventory_Icons.h"
#include "galley/ItemPrepareManager.h"
#include "galley/TrayManager.h"
#include "galley/TraySlotUI.h"
#include "galley/ingametest.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/engine/EngineTypes.h"
#include "platform/render/Animator.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/LevelManager.h"
#include "service/PlayerOrderManagement.h"
#include "state/ConstantClass.h"

namespace galleytest {

class GalleyScene : public ::testing::Test {
protected:
    // Sizes the catalogue, the icons, foodProduct and the tray models alike, so an item ID from 0
    // to 3 can index each of them directly.
    static constexpr int kItems = 4;

    void SetUp() override {
        cab::RegisterEngineTypes();
        RegisterGalleyTypes();
        ResetStatics();
        ForgetSavedInventory();
        cab::Time::Reset();
        ConstantClass::ResetToInitial();
        // Set after ResetToInitial so that the reset cannot overwrite it.
        ConstantClass::SceneNumber = 1;

        // Items 0 and 1 are available and bought; 2 is available only; 3 bought only.
        catalogue = MakeCatalogue(kItems);
        catalogue->itemList[2].isPurchased = false;
        catalogue->itemList[3].isAvailable = false;
        icons = std::make_shared<InventoryItemIconsList>();
        for (int i = 0; i < kItems; ++i) {
            auto sprite = std::make_shared<cab::Sprite>();
            // Each sprite has its own name, so a test can tell which item a slot shows: item 2 has
            // "icon2".
            sprite->name = "icon" + std::to_string(i);
            icons->itemList.push_back(UIItem{i, sprite, nullptr});
        }
        world = std::make_unique<cab::World>();
        Build();
    }

    void TearDown() override {
        // The world goes before the statics are reset, so a component that uses one of them while
        // being destroyed still meets the state it ran with.
        world.reset();
        ResetStatics();
        ForgetSavedInventory();
        ConstantClass::ResetToInitial();
        cab::Time::Reset();
    }

    // These static references outlive a world, which is why they are cleared both before and after
    // a test. A further singleton added to the scene needs its line here, or the next test would
    // start with a reference from the previous world.
    static void ResetStatics() {
        InventoryManager::_instance.Reset();
        ItemPrepareManager::instance.Reset();
        TrayManager::_instance.Reset();
        Inventory_Icons::Instance.Reset();
        InventoryUIListGenerator::Instance.Reset();
        PlayerOrderManagement::instance.Reset();
        LevelManager::instance.Reset();
        AudioManager::instance.Reset();
    }

    cab::SceneObject* Child(cab::SceneObject* parent, const std::string& name) {
        return world->CreateObject(name, &parent->transform());
    }
    template <class T>
    T* Add(cab::SceneObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<T>();
    }

    void Build() {
        // The batch stays open until the last reference is set, so that no component starts up
        // half wired.
        world->BeginBatch();
        // First scene's long-lived objects.
        cab::SceneObject* managers = world->CreateObject("Managers");
        auto* inventory = managers->AddComponent<Inventory>();
        inventoryManager = managers->AddComponent<InventoryManager>();
        inventoryManager->inventory = inventory;
        inventoryManager->itemsList = catalogue;
        inventoryManager->iconsList = icons;
        audio = managers->AddComponent<AudioManager>();
        // SoundSource looks sounds up by exactly these names; the clips are silent because tests
        // look only at the state of the source.
        for (const char* name : {"AddToCart", "ButtonClick"})
            audio->sounds.push_back(Sound{name, cab::AudioClip::Silent(name, 30), 1, 1, false, {}});

        // The attendant.
        player = world->CreateObject("Player");
        player->tag = "Player";
        animator = player->AddComponent<cab::Animator>();
        orders = player->AddComponent<PlayerOrderManagement>();
        // Carried indexes this list by item ID without a range check, so it needs an entry for
        // each item.
        orders->foodProduct.resize(kItems);
        trayObject = Child(player, "Tray");
        trayObject->SetActive(false);
        orders->Tray = trayObject;
        cab::SceneObject* models = Child(player, "Models");
        std::vector<cab::Ref<cab::SceneObject>> trayModels;
        // The position in this list is the item ID: ModelShown(2) reads Model2. Unlike the tray,
        // the models are not switched off here.
        for (int i = 0; i < kItems; ++i) trayModels.emplace_back(Child(models, "Model" + std::to_string(i)));

        cab::SceneObject* levelObject = world->CreateObject("Level");
        level = levelObject->AddComponent<LevelManager>();
        level->Player = player;
        level->Levels.emplace_back(Child(levelObject, "Level1Props"));

        // The galley.
        cab::SceneObject* galley = world->CreateObject("Galley");
        prepare = galley->AddComponent<ItemPrepareManager>();
        queue = galley->AddComponent<GeneratePrepareListUI>();
        barIcons = galley->AddComponent<Inventory_Icons>();
        tray = galley->AddComponent<TrayManager>();
        trayLabels = galley->AddComponent<TraySlotUI>();
        auto* references = galley->AddComponent<InventoryReferences>();
        galley->AddComponent<ingametest>();
        list = galley->AddComponent<InventoryUIListGenerator>();

        prepare->itemsList = catalogue;
        prepare->iconsList = icons;
        prepare->itemsToActive = trayModels;
        prepare->UI = queue;
        tray->TotalSlotsInTray = 3;
        tray->UI = trayLabels;
        trayLabels->NumberofUsedSlot = Add<cab::Text>(galley, "UsedLabel");
        trayLabels->TotalNumeberofSlotsInTray = Add<cab::Text>(galley, "TotalLabel");

        queueContainer = Child(galley, "Queue");
        // The same container goes to references->PrepareQueue below, so both components work on
        // the children that QueueSlot counts.
        barIcons->ItemBar = queueContainer;
        barIcons->Passengers_Icon = icons;
        listContainer = Child(galley, "List");

        references->ScrollList = listContainer;
        // The template hangs under the galley and not under the list container, so ListSlot does
        // not find the template itself.
        references->SlotTemplate = BuildListSlotTemplate(galley);
        references->PrepareQueue = queueContainer;
        references->SlotQueueTemplate = BuildQueueSlotTemplate(galley);
        references->_inventoryUIListGenerator = list;
        world->EndBatch();
    }

    cab::SceneObject* BuildQueueSlotTemplate(cab::SceneObject* parent) {
        cab::SceneObject* t = Child(parent, "QueueSlotTemplate");
        auto* slot = t->AddComponent<InventorySlot>();
        slot->icon = Add<cab::Image>(t, "Icon");
        cab::SceneObject* counts = Child(t, "Counts");
        slot->itemCount = counts->AddComponent<cab::Text>();
        // A recognisable text shows up in a test if a copied slot's count label was not written.
        slot->itemCount->text = "template";
        slot->TotalIItemsinPrepareListxt = Add<cab::Text>(counts, "Total");
        slot->CurrentPreparingitemsinPrepareListxt = Add<cab::Text>(counts, "Done");
        // Creation order matters here: Icon is child 0, Counts child 1 and BarHolder child 2, with
        // Bar as its child 0. BarOf and BarImageOf walk exactly this path, so a child inserted
        // earlier would break both.
        cab::SceneObject* holder = Child(t, "BarHolder");
        cab::SceneObject* barObject = Child(holder, "Bar");
        auto* barImage = barObject->AddComponent<cab::Image>();
        barImage->SetFillAmount(0);
        auto* bar = barObject->AddComponent<BarFiller>();
        bar->SelectedImageToFill = barImage;
        bar->barRefillCount = 0;
        slot->DeleteButton = Add<cab::Button>(t, "Delete");
        t->SetActive(false);
        return t;
    }

    cab::SceneObject* BuildListSlotTemplate(cab::SceneObject* parent) {
        cab::SceneObject* t = Child(parent, "ListSlotTemplate");
        auto* slot = t->AddComponent<InventorySlot>();
        // Starts out not interactable, so a list slot that can be tapped must have been enabled by
        // the list code.
        t->AddComponent<cab::Button>()->interactable = false;
        slot->AllItems = catalogue;
        slot->icon = Add<cab::Image>(t, "Icon");
        slot->itemCount = Add<cab::Text>(t, "Count");
        slot->LockImage = Add<cab::Image>(t, "Lock");
        // Child 3, after Icon, Count and Lock. No field of the slot refers to it, so its place and
        // name are the only ways to reach it.
        Child(t, "Overlay");
        t->SetActive(false);
        return t;
    }

    // The galley list's slot of an item, or nullptr.
    InventorySlot* ListSlot(int id) const {
        // Children without an InventorySlot are skipped, and the first match wins if two slots
        // carry the same ID.
        for (cab::Transform* c : listContainer->transform().children())
            if (auto* s = c->gameObject().GetComponent<InventorySlot>(); s && s->ID == id) return s;
        return nullptr;
    }
    cab::Button* ListButton(int id) const {
        InventorySlot* s = ListSlot(id);
        return s ? s->GetComponent<cab::Button>() : nullptr;
    }
    // The queue slot at a position among the queue container's children, or nullptr.
    InventorySlot* QueueSlot(int position) const {
        // Relies on GetChild giving null for a position without a child, so a test can ask for a
        // slot that should be gone.
        cab::Transform* c = queueContainer->transform().GetChild(position);
        return c ? c->gameObject().GetComponent<InventorySlot>() : nullptr;
    }
    // Needs a non-null slot with the template's child layout; check the result of QueueSlot first.
    static BarFiller* BarOf(InventorySlot* slot) {
        return slot->transform().GetChild(2)->GetChild(0)->gameObject().GetComponent<BarFiller>();
    }
    static cab::Image* BarImageOf(InventorySlot* slot) {
        return slot->transform().GetChild(2)->GetChild(0)->gameObject().GetComponent<cab::Image>();
    }
    static std::string TotalLabel(InventorySlot* slot) { return slot->TotalIItemsinPrepareListxt->text; }
    static std::string DoneLabel(InventorySlot* slot) {
        return slot->CurrentPreparingitemsinPrepareListxt->text;
    }
    int Carried(int id) const { return orders->foodProduct[id].ProductCount; }
    bool ModelShown(int id) const { return prepare->itemsToActive[id]->activeSelf(); }
    // Null means either that no sound has this name or that its source is not set yet.
    cab::AudioSource* SoundSource(const std::string& name) const {
        for (Sound& s : audio->sounds)
            if (s.Name == name) return s.source.Get();
        return nullptr;
    }
    // Lets a test check for a sound started from here on, without one still playing from an
    // earlier step.
    void SilenceAll() {
        for (Sound& s : audio->sounds)
            if (s.source) s.source->Stop();
    }

    // Scene start and the list built 0.1 s later.
    void StartFlight() { world->Tick(8); }
    // A failed ASSERT_NE returns from Tap only, not from the calling test, which carries on after
    // the failure is recorded.
    void Tap(int id) {
        cab::Button* b = ListButton(id);
        ASSERT_NE(b, nullptr) << "no list slot for item " << id;
        b->Click();
    }

    std::shared_ptr<InventoryItemList> catalogue;
    std::shared_ptr<InventoryItemIconsList> icons;
    // Owns the objects behind the raw pointers below; world.reset() in TearDown leaves those
    // pointers dangling, while catalogue and icons live on.
    std::unique_ptr<cab::World> world;
    InventoryManager* inventoryManager = nullptr;
    AudioManager* audio = nullptr;
    cab::SceneObject* player = nullptr;
    cab::Animator* animator = nullptr;
    PlayerOrderManagement* orders = nullptr;
    cab::SceneObject* trayObject = nullptr;
    LevelManager* level = nullptr;
    ItemPrepareManager* prepare = nullptr;
    GeneratePrepareListUI* queue = nullptr;
    Inventory_Icons* barIcons = nullptr;
    TrayManager* tray = nullptr;
    TraySlotUI* trayLabels = nullptr;
    InventoryUIListGenerator* list = nullptr;
    cab::SceneObject* queueContainer = nullptr;
    cab::SceneObject* listContainer = nullptr;
};

}  // namespace galleytest
