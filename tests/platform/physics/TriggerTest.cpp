// Trigger volumes: enter/stay/exit between moving bodies and volumes, delivered from a buffer.
#include "platform/physics/TriggerSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/CallLog.h"
#include "platform/LogCapture.h"
#include "platform/core/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace cab {
namespace {

// Records "<self> <Enter|Stay|Exit> <other>@<tick>"; `hook` lets a test act inside a callback.
class Sensor : public Component {
public:
    // One hook shared by all Sensors, so a test's hook has to look at the object's name and at
    // `what` to pick its moment. The collider is null for "Update" and must not be used there.
    static inline std::function<void(Sensor&, std::string_view, Collider*)> hook;
    void Start() override { CallLog::Add(gameObject().name + " Start@" + std::to_string(Time::frameCount)); }
    void Update() override {
        CallLog::Add(gameObject().name + " Update@" + std::to_string(Time::frameCount));
        if (hook) hook(*this, "Update", nullptr);
    }
    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }
    CAB_COMPONENT(Sensor, Component) {}

private:
    // Logs before running the hook, so the line is recorded whatever the hook then does to the
    // objects.
    void Note(std::string_view what, Collider& other) {
        CallLog::Add(gameObject().name + " " + std::string(what) + " " + other.gameObject().name + "/" +
                     other.tag() + "@" + std::to_string(Time::frameCount));
        if (hook) hook(*this, what, &other);
    }
};

class Clumsy : public Component {
public:
    // Throws on every enter, to show that one failing component does not silence the others.
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("spilled"); }
    CAB_COMPONENT(Clumsy, Component) {}
};

class TriggerTest : public ::testing::Test {
protected:
    TriggerTest() { CallLog::Clear(); }
    // The hooks capture locals of the test by reference. This body runs before the world member is
    // destroyed, so callbacks during the teardown find no hook.
    ~TriggerTest() override { Sensor::hook = nullptr; }

    // A trigger box (no body) at `at`.
    SceneObject* Volume(const std::string& name, Vector3 at, Vector3 size = {1, 1, 1}, bool sensor = true) {
        SceneObject* o = world.CreateObject(name);
        o->tag = "Seat";
        o->transform().localPosition = at;
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        if (sensor) o->AddComponent<Sensor>();
        return o;
    }
    // A moving body with a small solid box.
    SceneObject* Body(const std::string& name, Vector3 at) {
        SceneObject* o = world.CreateObject(name);
        o->tag = "Player";
        o->transform().localPosition = at;
        o->AddComponent<Rigidbody>();
        // Reaches 0.25 to each side, so against a unit volume a Cart overlaps while the centres
        // are less than 0.75 apart along one axis.
        o->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        o->AddComponent<Sensor>();
        return o;
    }
    // The trigger lines recorded so far, sorted: which side of a pair hears first is not part of the rules.
    static Lines Triggers() {
        // Takes the lines out of the log, so each call returns just what happened since the
        // previous one.
        Lines l = CallLog::TakeWithout({"Start@", "Update@"});
        std::sort(l.begin(), l.end());
        return l;
    }
    static Lines Sorted(Lines l) {
        std::sort(l.begin(), l.end());
        return l;
    }

    World world;
};

TEST_F(TriggerTest, EnterOnceStayEveryTickExitOnceWhenTheBodyLeaves) {
    Volume("Seat", {0, 0, 0});
    SceneObject* body = Body("Cart", {5, 0, 0});
    world.Tick();
    EXPECT_TRUE(Triggers().empty());

    // The Cart now covers x from 0.25 to 0.75 and the Seat ends at 0.5, so they overlap without
    // sharing a centre.
    body->transform().localPosition = {0.5f, 0, 0};
    world.Tick(2);
    world.Tick();
    // Copies the log without emptying it, because the order is checked here and Triggers() below
    // still needs the lines.
    Lines raw = CallLog::All();
    // Gives the position of a line, or the size of the log if it is absent. The full comparison
    // that follows makes sure that every line is there.
    auto at = [&](const char* s) { return std::find(raw.begin(), raw.end(), s) - raw.begin(); };
    EXPECT_LT(at("Cart Enter Seat/Seat@2"), at("Cart Stay Seat/Seat@2"));
    EXPECT_LT(at("Seat Enter Cart/Player@2"), at("Seat Stay Cart/Player@2"));
    EXPECT_EQ(Triggers(),
              Sorted({"Cart Enter Seat/Seat@2", "Seat Enter Cart/Player@2", "Cart Stay Seat/Seat@2",
                      "Seat Stay Cart/Player@2", "Cart Stay Seat/Seat@3", "Seat Stay Cart/Player@3",
                      "Cart Stay Seat/Seat@4", "Seat Stay Cart/Player@4"}));
    body->transform().localPosition = {3, 0, 0};
    // Runs ticks 5 to 7, but the exits may appear at 5 alone; a repeat would show up as extra
    // lines.
    world.Tick(3);
    EXPECT_EQ(Triggers(), Sorted({"Cart Exit Seat/Seat@5", "Seat Exit Cart/Player@5"}));
    body->transform().localPosition = {0, 0, 0};
    world.Tick();
    EXPECT_EQ(CallLog::Count("Seat Enter Cart/Player@8"), 1) << "a new visit enters again";
}

TEST_F(TriggerTest, CallbacksComeAfterStartsAndBeforeUpdates) {
    Volume("Seat", {0, 0, 0});
    Body("Cart", {0, 0, 0});
    world.Tick();
    Lines all = CallLog::Take();
    // Two starts, an enter and a stay for each side in the same tick, and two updates.
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all[0], "Seat Start@1");
    EXPECT_EQ(all[1], "Cart Start@1");
    // Checks the kind of the four middle lines and leaves their order open, since which side hears
    // first is not fixed.
    for (int i = 2; i < 6; ++i)
        EXPECT_TRUE(all[i].find("Enter") != std::string::npos || all[i].find("Stay") != std::string::npos)
            << all[i];
    EXPECT_EQ(all[6], "Seat Update@1");
    EXPECT_EQ(all[7], "Cart Update@1");
}

TEST_F(TriggerTest, VolumesWithoutABodyNeverReportEachOther) {
    Volume("SeatA", {0, 0, 0});
    // Overlaps SeatA by half a unit, so the silence comes from the missing Rigidbody and not from
    // distance.
    Volume("SeatB", {0.5f, 0, 0});
    // Two solid boxes, one of them moving, are not triggers either.
    Volume("Wall", {10, 0, 0})->GetComponent<BoxCollider>()->isTrigger = false;
    // Covers x from 9.95 to 10.45, inside the Wall's 9.5 to 10.5, and is far from both seats.
    Body("Cart", {10.2f, 0, 0});
    world.Tick(3);
    EXPECT_TRUE(Triggers().empty());
    // Such pairs are not tracked at all, rather than tracked and kept quiet.
    EXPECT_EQ(world.triggers().OverlapCount(), 0u);
}

TEST_F(TriggerTest, BodyOnAnAncestorMovesTheChildsCollider) {
    Volume("Seat", {0, 0, 0});
    SceneObject* trolley = world.CreateObject("Trolley");
    trolley->AddComponent<Rigidbody>();
    trolley->transform().localPosition = {5, 0, 0};
    SceneObject* handle = world.CreateObject("Handle", &trolley->transform());
    // The Handle has a collider but no Rigidbody of its own; the one on its parent makes it count
    // as moving. With the Trolley at 0.6 the sphere's centre is 0.1 from the Seat's face, within
    // its radius of 0.25.
    handle->AddComponent<SphereCollider>()->radius = 0.25f;
    handle->AddComponent<Sensor>();
    world.Tick();
    EXPECT_TRUE(Triggers().empty());
    trolley->transform().localPosition = {0.6f, 0, 0};
    world.Tick();
    EXPECT_EQ(CallLog::Count("Seat Enter Handle/Untagged@2"), 1);

    // Taking the body away makes it a volume: the overlap ends.
    world.Destroy(trolley->GetComponent<Rigidbody>());
    // Nothing has moved since the last tick, so the exit can come just from the lost body.
    world.Tick();
    EXPECT_EQ(CallLog::Count("Seat Exit Handle/Untagged@3"), 1);
}

TEST_F(TriggerTest, DeactivatingABodyInsideSendsOneExitToTheOtherSide) {
    Volume("Seat", {0, 0, 0});
    SceneObject* body = Body("Cart", {0, 0, 0});
    world.Tick(2);
    CallLog::Clear();
    // Done between ticks 2 and 3, so the exit waits for the next delivery and carries @3. Ticks 4
    // and 5 must add nothing.
    body->SetActive(false);
    world.Tick(3);
    EXPECT_EQ(Triggers(), (Lines{"Seat Exit Cart/Player@3"})) << "the inactive side hears nothing";
    body->SetActive(true);
    world.Tick();
    EXPECT_EQ(CallLog::Count("Seat Enter Cart/Player@6"), 1);

    // Disabling only the collider ends the overlap too.
    CallLog::Clear();
    // The object itself stays active here, so both sides hear the exit, unlike after
    // SetActive(false).
    body->GetComponent<BoxCollider>()->SetEnabled(false);
    world.Tick(2);
    EXPECT_EQ(Triggers(), Sorted({"Cart Exit Seat/Seat@7", "Seat Exit Cart/Player@7"}));
}

TEST_F(TriggerTest, DestroyingABodyInsideSendsOneExitToTheOtherSide) {
    Volume("Seat", {0, 0, 0});
    SceneObject* body = Body("Cart", {0, 0, 0});
    world.Tick();
    CallLog::Clear();
    // Waits for tick 2 so that the overlap is already established, then destroys the body in the
    // middle of a delivery. The exit still carries @2, because the object goes at the end of that
    // same tick.
    Sensor::hook = [&](Sensor& self, std::string_view what, Collider*) {
        if (self.gameObject().name == "Seat" && what == "Stay" && Time::frameCount == 2) Destroy(body);
    };
    world.Tick(3);
    // Not Triggers(), which sorts: the check on the last line needs the order in which things were
    // heard.
    Lines heard = CallLog::TakeWithout({"Start@", "Update@"});
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard.back(), "Seat Exit Cart/Player@2") << "at the end of the tick, when the body goes";
    EXPECT_EQ(Sorted(heard),
              Sorted({"Cart Stay Seat/Seat@2", "Seat Stay Cart/Player@2", "Seat Exit Cart/Player@2"}));
    EXPECT_EQ(world.triggers().OverlapCount(), 0u);
}

TEST_F(TriggerTest, DeactivatedThenDestroyedBeforeTheNextDeliveryStillSendsTheExit) {
    for (bool inTick : {true, false}) {
        Volume("Seat", {0, 0, 0});
        SceneObject* body = Body("Cart", {0, 0, 0});
        world.Tick();
        // Both rounds share one world and the frame count runs on, so the expected ticks are taken
        // relative to this one.
        long frame = Time::frameCount;
        CallLog::Clear();
        if (inTick) {
            Sensor::hook = [&](Sensor& self, std::string_view what, Collider*) {
                // Updates run after the tick's trigger delivery, so the body is switched off too
                // late for it and destroyed before the next one. The exit has to come from the
                // destruction and is stamped frame + 1; between ticks the destruction is immediate
                // and the stamp is frame.
                if (self.gameObject().name == "Seat" && what == "Update" && Time::frameCount == frame + 1) {
                    body->SetActive(false);
                    Destroy(body);
                }
            };
        } else {
            body->SetActive(false);
            world.Destroy(body);
        }
        world.Tick(3);
        // The hook refers to body and frame of this round, which end with it.
        Sensor::hook = nullptr;
        // Stay is filtered out because in the in-tick round both sides still hear one before the
        // Update that removes the body.
        Lines exits = CallLog::TakeWithout({"Stay", "Start@", "Update@"});
        EXPECT_EQ(exits, (Lines{"Seat Exit Cart/Player@" + std::to_string(inTick ? frame + 1 : frame)}))
            << (inTick ? "in a tick" : "between ticks");
        // Without this the second round would start with the first Seat still in place and get its
        // exit twice.
        world.UnloadSceneObjects();
        CallLog::Clear();
    }
}

TEST_F(TriggerTest, DestroyingOnlyTheColliderSendsTheExit) {
    SceneObject* seat = Volume("Seat", {0, 0, 0});
    Body("Cart", {0, 0, 0});
    world.Tick();
    CallLog::Clear();
    world.Destroy(seat->GetComponent<BoxCollider>());  // outside a tick: at once
    world.Tick(2);
    // No tick has run since the destruction was asked for, so the exit already carries @1. The two
    // later ticks must not add an enter or a stay.
    EXPECT_EQ(CallLog::Count("Cart Exit Seat/Seat@1"), 1);
    EXPECT_EQ(CallLog::Count("Seat Exit Cart/Player@1"), 1)
        << "the collider's object lives on and hears it too";
    EXPECT_EQ(CallLog::TakeWithout({"Exit", "Update"}).size(), 0u);
}

TEST_F(TriggerTest, DestroyInsideACallbackOnlyMarks) {
    Volume("Seat", {0, 0, 0});
    SceneObject* body = Body("Cart", {0, 0, 0});
    Ref<SceneObject> ref(body);
    bool seenDuringDelivery = false;
    Sensor::hook = [&](Sensor& self, std::string_view what, Collider* other) {
        if (self.gameObject().name == "Cart" && what == "Enter") Destroy(&self.gameObject());
        // Looks at the body in three ways during the delivery: through the Ref, through the
        // collider handed over and by name. After the Tick the Ref must be empty, because the
        // destruction is carried out at its end.
        if (self.gameObject().name == "Seat" && what == "Stay")
            seenDuringDelivery = ref && &other->gameObject() == body && world.Find("Cart") == body;
    };
    world.Tick();
    EXPECT_TRUE(seenDuringDelivery);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Triggers(),
              Sorted({"Cart Enter Seat/Seat@1", "Seat Enter Cart/Player@1", "Cart Stay Seat/Seat@1",
                      "Seat Stay Cart/Player@1", "Seat Exit Cart/Player@1"}));
}

TEST_F(TriggerTest, SphereAgainstBoxUsesTheRoundShape) {
    Volume("Seat", {0, 0, 0});  // box from -0.5 to 0.5
    SceneObject* ball = world.CreateObject("Ball");
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    ball->AddComponent<Sensor>();
    // Off the corner: the bounding boxes meet, the sphere does not (0.35 * sqrt 3 = 0.61 from the corner).
    ball->transform().localPosition = {0.85f, 0.85f, 0.85f};
    world.Tick();
    EXPECT_TRUE(Triggers().empty());
    ball->transform().localPosition = {0.9f, 0, 0};  // 0.4 from the face
    world.Tick();
    EXPECT_EQ(CallLog::Count("Seat Enter Ball/Untagged@2"), 1);

    // Scale counts: a scaled-up sphere reaches further.
    ball->transform().localPosition = {1.6f, 0, 0};
    world.Tick();
    EXPECT_EQ(CallLog::Count("Seat Exit Ball/Untagged@3"), 1);
    // At 1.6 the centre is 1.1 from the Seat's face: out of reach for a radius of 0.5, within
    // reach once the scale makes it 1.5.
    ball->transform().localScale = {3, 3, 3};
    world.Tick();
    EXPECT_EQ(CallLog::Count("Seat Enter Ball/Untagged@4"), 1);

    // Sphere against sphere.
    SceneObject* bubble = world.CreateObject("Bubble");
    bubble->transform().localPosition = {10, 0, 0};
    auto* s = bubble->AddComponent<SphereCollider>();
    s->isTrigger = true;
    s->radius = 1;
    ball->transform().localScale = {1, 1, 1};
    // The centres are 1.45 apart and the radii add up to 1.5, so they just overlap. This depends
    // on the scale having been set back to 1 first.
    ball->transform().localPosition = {11.45f, 0, 0};
    world.Tick();
    EXPECT_EQ(CallLog::Count("Ball Enter Bubble/Untagged@5"), 1);
    ball->transform().localPosition = {11.2f, 1.2f, 0};  // boxes overlap, centres 1.70 apart
    world.Tick();
    EXPECT_EQ(CallLog::Count("Ball Exit Bubble/Untagged@6"), 1);
}

TEST_F(TriggerTest, RotatedAndScaledBoxesReachWhereTheyShould) {
    // Lying flat it reaches up to 0.1, while the Cart at 1.8 begins at 1.55.
    SceneObject* plank = Volume("Plank", {0, 0, 0}, {4, 0.2f, 0.2f});
    SceneObject* body = Body("Cart", {0, 1.8f, 0});
    world.Tick();
    EXPECT_TRUE(Triggers().empty());
    // The long side of 4 now stands upright and reaches up to 2, past the Cart's lower edge at
    // 1.55.
    plank->transform().SetEulerAngles({0, 0, 90});  // now standing up
    world.Tick();
    EXPECT_EQ(CallLog::Count("Plank Enter Cart/Player@2"), 1);
    plank->transform().SetEulerAngles({0, 0, 0});
    plank->transform().localScale = {1, 20, 1};  // 4 tall
    // Scaling 0.2 by 20 gives the same reach of 2 without the rotation. Both changes fall between
    // two ticks, so the overlap never appears broken and the result is a stay, not an exit and a
    // new enter.
    world.Tick();
    EXPECT_EQ(CallLog::Count("Plank Stay Cart/Player@3"), 1);
    // The Cart now begins at 2.25, above the plank's top at 2.
    body->transform().localPosition = {0, 2.5f, 0};
    world.Tick();
    EXPECT_EQ(CallLog::Count("Plank Exit Cart/Player@4"), 1);
}

TEST_F(TriggerTest, FailingCallbackIsReportedAndTheOthersStillHear) {
    SceneObject* seat = Volume("Seat", {0, 0, 0});
    // Sits on the same object as a Sensor, so the throw happens next to a component that must go
    // on hearing.
    seat->AddComponent<Clumsy>();
    Body("Cart", {0, 0, 0});
    LogCapture log;
    world.Tick();
    // The exception is caught inside the tick: it neither reaches the test nor leaves the world
    // marked as ticking.
    EXPECT_FALSE(world.InTick());
    // Exactly one report, since the enter is delivered once and Clumsy handles nothing else.
    EXPECT_EQ(log.Find(LogLevel::Error, "spilled").size(), 1u);
    EXPECT_EQ(CallLog::Count("Cart Stay Seat/Seat@1"), 1);
    world.Tick();
    EXPECT_EQ(CallLog::Count("Seat Stay Cart/Player@2"), 1);
}

}  // namespace
}  // namespace cab
