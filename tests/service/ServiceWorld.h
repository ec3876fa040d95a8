/*
 * Provides the fixture that service tests derive from, with helpers to add passengers, move the
 * attendant and let time pass. SetUp clears the process-wide statics, registers the component
 * types and builds the scene in one batch; a test then calls AddPassenger, StandAt, Tick or
 * Seconds and reads the results off the bars, the panel and the order list. The world owns each
 * scene object and the fixture's raw pointers only refer into it, so they end with TearDown. A
 * derived fixture that overrides SetUp or TearDown must call the base version, set-up first and
 * tear-down last.
 */
#pragma once
// A small cabin built in code: one attendant, passengers in rows (passenger first, then its
// order-taking and serve triggers), the order panel, the order list, the counters, the serve button
// and the two meter bars. Tests drive it tick by tick.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/AudioManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "service/ActionTrigger.h"
#include "service/CustomerBehavior.h"
#include "service/CustomerOrderManager.h"
#include "service/ItemId.h"
#include "service/ItemToOrder.h"
#include "service/My_Order.h"
#include "service/PSMeterManagement.h"
#include "service/PlayerOrderManagement.h"
#include "service/ServiceTypes.h"
#include "service/UI_Manager_Test.h"
#include "service/UiReference.h"
#include "state/ConstantClass.h"
#include "state/StateTypes.h"

namespace servicetest {

// Converts seconds to ticks in Seconds(): one tick stands for 1/60 s of game time.
constexpr int kTicksPerSecond = 60;
// Size of the attendant's foodProduct table, so the food ids that tests may use run from 0 to 3.
constexpr int kItems = 4;

// The singletons and ConstantClass outlive a test, so one left set would leak into the next. Runs
// both before a world is built and after it is gone. Singletons that only some fixtures create,
// such as LevelManager and ObjectiveManager, are not listed here and are cleared by those
// fixtures.
inline void ResetServiceStatics() {
    ConstantClass::ResetToInitial();
    cab::Time::Reset();
    AudioManager::instance.Reset();
    PlayerOrderManagement::instance.Reset();
    UiReference::instance.Reset();
    UI_Manager_Test::instance.Reset();
    PSMeterManagement::instance.Reset();
}

// Handles to the parts of one row that tests look at. They are non-owning: the world owns the
// objects, and copies of this struct refer to the same row.
struct Passenger {
    cab::SceneObject* row = nullptr;
    CustomerBehavior* customer = nullptr;
    cab::SceneObject* orderTrigger = nullptr;
    cab::SceneObject* serveTrigger = nullptr;
    cab::Image* placeHolder = nullptr;
    cab::Text* dialogue = nullptr;
};

class ServiceWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the world is built, because the components created below may fill
        // these statics again.
        ResetServiceStatics();
        // The type names must be registered before a scene text can name them, as
        // PassengerSceneTest does through SceneLoader.
        cab::RegisterEngineTypes();
        RegisterStateTypes();
        RegisterServiceTypes();
        // A fixed seed gives each test the same random sequence, whatever ran before it.
        cab::Random::Seed(7);
        world_ = std::make_unique<cab::World>();
        // Built as one batch, like a scene load: set-up runs once every field is in place.
        world_->BeginBatch();
        BuildUi();
        BuildAttendant();
        BuildMeter();
        BuildOrderManager();
        BuildSounds();
        world_->EndBatch();
    }
    void TearDown() override {
        // The world goes first, so anything its components still write to the statics while being
        // destroyed is wiped by the reset after it.
        world_.reset();
        ResetServiceStatics();
    }

    cab::World& world() { return *world_; }
    void Tick(int n = 1) { world_->Tick(n); }
    // Adding 0.5 before the cast rounds to the nearest tick; without it a product just under a
    // whole number would lose one. Seconds(0.1f) is 6 ticks, Seconds(1.05f) is 63.
    void Seconds(float s) { world_->Tick(static_cast<int>(s * kTicksPerSecond + 0.5f)); }

    static cab::Text* AddLabel(cab::SceneObject& o) { return o.AddComponent<cab::Text>(); }

    void BuildUi() {
        cab::SceneObject* canvas = world().CreateObject("HUD");
        canvas->AddComponent<cab::Canvas>();
        ui = canvas->AddComponent<UI_Manager_Test>();
        serveButton = world().CreateObject("Serve", &canvas->transform());
        ui->Serve = serveButton->AddComponent<cab::Button>();
        // Starts hidden, so a test that finds it active knows that something in the service flow
        // showed it.
        serveButton->SetActive(false);
        ui->newOrderText = AddLabel(*world().CreateObject("NewOrders", &canvas->transform()));
        ui->PendingOrderText = AddLabel(*world().CreateObject("PendingOrders", &canvas->transform()));
        ui->MovementControls = world().CreateObject("Joystick", &canvas->transform());
        // The joystick and the store button start hidden while Skip starts visible. The controls
        // tests watch these three flip.
        ui->MovementControls->SetActive(false);
        ui->SkipBtn = world().CreateObject("Skip", &canvas->transform());
        ui->OpenStore = world().CreateObject("OpenStore", &canvas->transform());
        ui->OpenStore->SetActive(false);

        list = canvas->AddComponent<UiReference>();
        // Kept inactive and placed beside OrderList, not inside it, so the pattern line does not
        // sit among the real ones.
        cab::SceneObject* line = world().CreateObject("OrderLine", &canvas->transform());
        AddLabel(*line);
        line->AddComponent<ItemId>();
        line->SetActive(false);
        list->orderText = line;
        list->orderTextParent = world().CreateObject("OrderList", &canvas->transform());
    }

    void BuildAttendant() {
        attendant = world().CreateObject("Attendant");
        attendant->tag = "Player";
        attendant->AddComponent<cab::Rigidbody>();
        auto* body = attendant->AddComponent<cab::BoxCollider>();
        body->size = {0.4f, 1.8f, 0.4f};
        attendant->transform().SetPosition(kAisle);
        player = attendant->AddComponent<PlayerOrderManagement>();
        // Sized up front so that item ids below kItems are valid indexes.
        player->foodProduct.resize(kItems);
        panel = world().CreateObject("OrderPanel", &attendant->transform());
        player->orderTakingPanelParent = panel;
        // The row template is a child of the attendant, not of OrderPanel. PanelRows counts the
        // panel's children, so the template must not be among them.
        cab::SceneObject* rowTemplate = world().CreateObject("OrderRow", &attendant->transform());
        rowTemplate->AddComponent<ItemToOrder>();
        AddLabel(*rowTemplate);
        rowTemplate->AddComponent<My_Order>();
        rowTemplate->SetActive(false);
        player->itemTemplate = rowTemplate;
        player->Tray = world().CreateObject("Tray", &attendant->transform());
    }

    void BuildMeter() {
        cab::SceneObject* bars = world().CreateObject("Meter");
        meter = bars->AddComponent<PSMeterManagement>();
        satisfaction = world().CreateObject("Satisfaction", &bars->transform())->AddComponent<cab::Image>();
        panic = world().CreateObject("Panic", &bars->transform())->AddComponent<cab::Image>();
        meter->SatisfactionImage = satisfaction;
        meter->PanicImage = panic;
        satisfaction->SetFillAmount(0);
        panic->SetFillAmount(0);
        // With five objectives a full serve moves a bar by 1 / 5 = 0.2, the step that the meter
        // tests count on.
        meter->TotalObjectiveCount = 5;
    }

    void BuildOrderManager() {
        cab::SceneObject* o = world().CreateObject("OrderManager");
        orders = o->AddComponent<CustomerOrderManager>();
        orders->SetEnabled(false);  // enabled when the objectives panel is dismissed
        orders->StartDelayToGenerateOrder = 2;
        orders->customerStates.resize(5);
        // The single group that AddPassenger fills through _customers[0]; it must exist before the
        // first passenger is added.
        orders->_customers.resize(1);
        orders->_customers[0].DelayBetweenOrders = 3;
    }

    void BuildSounds() {
        cab::SceneObject* o = world().CreateObject("Sounds");
        audio = o->AddComponent<AudioManager>();
        // Silent half-second clips under these names let sounds be looked up and played without
        // any audio files.
        for (const char* name : {"Buzzer", "ButtonClick", "AddToCart"}) {
            Sound s;
            s.Name = name;
            s.clip = cab::AudioClip::Silent(name, 0.5f);
            audio->sounds.push_back(s);
        }
    }

    // A row at seat position z: passenger (child 0), order-taking trigger, serve trigger.
    Passenger AddPassenger(int customerIndex, std::vector<FoodToOrder> orders_, float expiry = 30,
                           float armServeAfter = 0.5f) {
        Passenger p;
        // A batch of its own: the components must not start before the references below are filled
        // in, and the triggers must be switched off before they could become active.
        world().BeginBatch();
        // Rows stand 3 apart, the first at z 3 and the second at z 6. The value depends on
        // passengers.size(), so it is read before the push_back below.
        const float z = 3.0f * static_cast<float>(passengers.size() + 1);
        p.row = world().CreateObject("Row" + std::to_string(customerIndex));
        p.row->transform().SetPosition({0, 0, z});
        // Created before the two triggers so that it becomes child 0 of the row, where
        // ActionTrigger looks for its customer.
        cab::SceneObject* seat = world().CreateObject("Passenger", &p.row->transform());
        // The seat is 2 to the side, while both triggers lie on the row's centre line where the
        // attendant is placed.
        seat->transform().localPosition = {2, 0, 0};
        p.customer = seat->AddComponent<CustomerBehavior>();
        p.customer->CustomerIndex = customerIndex;
        p.customer->foodToOrder = std::move(orders_);
        p.customer->OrderExpiryTime = expiry;
        p.customer->TimeToActiveOrderReceivedTrigger = armServeAfter;
        p.customer->_CustomerOrderManager = orders;

        cab::SceneObject* status = world().CreateObject("Status", &seat->transform());
        p.customer->MyCanvas = status->AddComponent<cab::Canvas>();
        p.placeHolder = world().CreateObject("State", &status->transform())->AddComponent<cab::Image>();
        p.customer->PlaceHolder = p.placeHolder;
        p.customer->TimeDisplaytextImage = AddLabel(*world().CreateObject("Clock", &status->transform()));
        cab::SceneObject* bubble = world().CreateObject("Bubble", &status->transform());
        p.dialogue = AddLabel(*world().CreateObject("Dialogue", &bubble->transform()));
        world().CreateObject("Icon", &bubble->transform())->AddComponent<cab::Image>();
        bubble->SetActive(false);
        p.customer->BubblePopUp = bubble;
        p.customer->OrderDisplayPlaceHolder = p.dialogue;
        p.customer->Old_Clock = world().CreateObject("OldClock", &status->transform());
        p.customer->New_Clock = AddLabel(*world().CreateObject("NewClock", &bubble->transform()));

        // Order-taking sits at the row's z and serving at z + 1. With boxes 0.8 deep the two
        // volumes stay clear of each other, and the next row's first trigger is another 2 further
        // on.
        p.orderTrigger = AddTrigger(*p.row, "TakeOrder", TriggerType::OrderPlace, {0, 0, 0});
        p.serveTrigger = AddTrigger(*p.row, "Serve", TriggerType::OrderReceived, {0, 0, 1});
        p.serveTrigger->AddComponent<cab::AudioSource>();
        p.customer->OrderGeneratedTrigger = p.orderTrigger;
        p.customer->OrderReceivedTrigger = p.serveTrigger;
        // Both triggers start switched off; the customer activates each one when its stage of the
        // order is reached.
        p.orderTrigger->SetActive(false);
        p.serveTrigger->SetActive(false);

        // Makes the passenger one that the order manager can choose for an order.
        orders->_customers[0].Customers.push_back(seat);
        passengers.push_back(p);
        world().EndBatch();
        return p;
    }

    cab::SceneObject* AddTrigger(cab::SceneObject& row, const char* name, TriggerType type,
                                 cab::Vector3 local) {
        cab::SceneObject* o = world().CreateObject(name, &row.transform());
        o->transform().localPosition = local;
        auto* volume = o->AddComponent<cab::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {0.8f, 2, 0.8f};
        auto* trigger = o->AddComponent<ActionTrigger>();
        trigger->triggerType = type;
        trigger->Index = 2;
        return o;
    }

    // Walks the attendant (teleports) onto a point and lets the trigger step see it.
    void StandAt(const cab::Vector3& world_pos) {
        attendant->transform().SetPosition(world_pos);
        // One tick is needed for the trigger step to notice the new position. Clocks and pending
        // calls move on by that tick too.
        Tick();
    }
    void StandInAisle() { StandAt(kAisle); }
    // The trigger's localPosition is relative to its row, so the world position is what StandAt
    // needs.
    cab::Vector3 OrderSpot(const Passenger& p) const { return p.orderTrigger->transform().position(); }
    cab::Vector3 ServeSpot(const Passenger& p) const { return p.serveTrigger->transform().position(); }

    // Ticks until `done` holds; false when it did not within `maxTicks`.
    template <class Pred>
    bool TickUntil(Pred done, int maxTicks) {
        for (int i = 0; i < maxTicks; ++i) {
            // Checked before ticking, so a condition that already holds costs no tick. With
            // maxTicks 3 there are at most 3 ticks and 4 checks, the last one after the loop.
            if (done()) return true;
            Tick();
        }
        return done();
    }

    float Satisfaction() const { return satisfaction->fillAmount(); }
    float Panic() const { return panic->fillAmount(); }
    // A destroyed row can still be listed among the children until the destruction is carried out,
    // so rows marked for it are left out.
    int PanelRows() const {
        int n = 0;
        for (cab::Transform* c : panel->transform().children())
            if (!c->gameObject().IsBeingDestroyed()) ++n;
        return n;
    }
    // An entry stays in ordersList after its line is gone, and then tests as null; the size of the
    // list would count too many.
    int LiveOrderLines() const {
        int n = 0;
        for (auto& l : list->ordersList)
            if (l) ++n;
        return n;
    }

    // A resting place at z -20, far from the rows that start at z 3, so standing here touches no
    // trigger.
    static inline const cab::Vector3 kAisle{0, 0, -20};

    std::unique_ptr<cab::World> world_;
    UI_Manager_Test* ui = nullptr;
    cab::SceneObject* serveButton = nullptr;
    UiReference* list = nullptr;
    cab::SceneObject* attendant = nullptr;
    PlayerOrderManagement* player = nullptr;
    cab::SceneObject* panel = nullptr;
    PSMeterManagement* meter = nullptr;
    cab::Image* satisfaction = nullptr;
    cab::Image* panic = nullptr;
    CustomerOrderManager* orders = nullptr;
    AudioManager* audio = nullptr;
    std::vector<Passenger> passengers;
};

}  // namespace servicetest
