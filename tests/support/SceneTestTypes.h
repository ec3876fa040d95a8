#pragma once
// Component and record types that the scene tests' fixture files use: one field of every kind a
// scene can set, and a shared log of lifecycle calls.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/engine/World.h"
#include "platform/scene/BoundEvent.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace scene_test {

enum class Mood { Calm, Angry = 5, Asleep };
CAB_ENUM(Mood, Calm, Angry = 5, Asleep)

struct Order {
    int FoodId = 0;
    float patience = 0;
    std::vector<std::string> notes;
    CAB_RECORD(Order) {
        t.Field("FoodId", &Order::FoodId);
        t.Field("patience", &Order::patience);
        t.Field("notes", &Order::notes);
    }
};

class Picture : public cab::Asset {
public:
    static constexpr std::string_view StaticTypeName() { return "Picture"; }
};

inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Probe : public cab::Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Mood mood = Mood::Calm;
    cab::Vector2 v2{0, 0};
    cab::Vector3 v3{0, 0, 0};
    cab::Vector4 v4{0, 0, 0, 0};
    cab::Color tint;
    cab::Quaternion turn{1, 0, 0, 0};
    std::vector<int> list;
    std::array<float, 3> fixed{};
    Order order;
    std::vector<Order> orders;
    cab::Ref<cab::SceneObject> target;
    cab::Ref<Probe> other;
    cab::Ref<cab::Transform> anchor;
    cab::Ref<cab::SceneObject> itemTemplate;
    cab::BoundEvent onPoke;
    cab::AssetRef<Picture> picture;

    int pokes = 0;
    std::string lastArg;
    bool sawOtherInAwake = false;

    // Every Probe ever made in this program (a scene built twice makes each of its Probes twice).
    static inline int made = 0;
    Probe() { ++made; }

    void Poke() { ++pokes; }
    void PokeWith(std::string s) {
        lastArg = std::move(s);
        ++pokes;
    }
    int PokeCount() const { return pokes; }
    // Schedules Poke by name on game time.
    void PokeLater(float seconds) { Invoke("Poke", seconds); }

    void Awake() override {
        sawOtherInAwake = static_cast<bool>(other);
        Calls().push_back("Awake " + gameObject().Path());
    }
    void OnEnable() override { Calls().push_back("OnEnable " + gameObject().Path()); }
    void Start() override { Calls().push_back("Start " + gameObject().Path()); }
    void OnDestroy() override { Calls().push_back("OnDestroy " + gameObject().Path()); }

    CAB_COMPONENT(Probe, cab::Component) {
        t.Field("flag", &Probe::flag);
        t.Field("count", &Probe::count);
        t.Field("speed", &Probe::speed);
        t.Field("precise", &Probe::precise);
        t.Field("label", &Probe::label);
        t.Field("mood", &Probe::mood);
        t.Field("v2", &Probe::v2);
        t.Field("v3", &Probe::v3);
        t.Field("v4", &Probe::v4);
        t.Field("tint", &Probe::tint);
        t.Field("turn", &Probe::turn);
        t.Field("list", &Probe::list);
        t.Field("fixed", &Probe::fixed);
        t.Field("order", &Probe::order);
        t.Field("orders", &Probe::orders);
        t.Field("target", &Probe::target);
        t.Field("other", &Probe::other);
        t.Field("anchor", &Probe::anchor);
        t.Field("itemTemplate", &Probe::itemTemplate);
        t.Field("onPoke", &Probe::onPoke);
        t.Field("picture", &Probe::picture);
        t.Field("lastArg", &Probe::lastArg);
        t.Property("pokeCount", &Probe::PokeCount);
        t.Method("Poke", &Probe::Poke);
        t.Method("PokeWith", &Probe::PokeWith);
        t.Method("PokeLater", &Probe::PokeLater);
    }
};

// Keeps its object across loads; a second copy destroys its own object in Awake, as the game's
// manager objects do.
class Keeper : public cab::Component {
public:
    static inline cab::Ref<Keeper> instance;
    void Awake() override {
        if (instance && instance.Get() != this) {
            Calls().push_back("Keeper duplicate destroyed");
            cab::Destroy(&gameObject());
            return;
        }
        instance = this;
        cab::DontDestroyOnLoad(&gameObject());
    }
    CAB_COMPONENT(Keeper, cab::Component) {}
};

// Asks for a scene change from Update (during a tick).
class SceneSwitcher : public cab::Component {
public:
    std::string sceneName;
    int afterTicks = 1;
    std::string switchedFrom;
    void Update() override;
    // Asks for the load, then goes on using its own object, as button handlers do.
    void SwitchNow();
    CAB_COMPONENT(SceneSwitcher, cab::Component) {
        t.Field("sceneName", &SceneSwitcher::sceneName);
        t.Field("afterTicks", &SceneSwitcher::afterTicks);
        t.Method("SwitchNow", &SceneSwitcher::SwitchNow);
    }
};

// Notes in OnDestroy whether an object of the name it looks for could be found then.
class Seeker : public cab::Component {
public:
    std::string lookFor;
    void OnDestroy() override {
        Calls().push_back("Seeker " +
                          std::string(cab::World::Current().Find(lookFor) ? "found " : "missed ") + lookFor);
    }
    CAB_COMPONENT(Seeker, cab::Component) { t.Field("lookFor", &Seeker::lookFor); }
};

inline void RegisterTypes() {
    cab::Register<Order>();
    cab::Register<Probe>();
    cab::Register<Keeper>();
    cab::Register<SceneSwitcher>();
    cab::Register<Seeker>();
}

// Pictures/<anything> loads; every other path is refused.
void InstallPictureLoader();

}  // namespace scene_test
