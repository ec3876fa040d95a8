#pragma once
// A headless world for the guidance components: engine and game types registered, the store, the
// game state, input, the time scale and the guidance's static pointers put back around each test.
// A Recorder component notes the bound events it receives, in order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "guidance/BeforeGamePlay.h"
#include "guidance/GuidanceTypes.h"
#include "guidance/TUTManager.h"
#include "platform/core/Time.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "state/ConstantClass.h"

class Recorder : public cab::Component {
public:
    std::vector<std::string> notes;
    void Note(std::string what) { notes.push_back(std::move(what)); }
    CAB_COMPONENT(Recorder, cab::Component) { t.Method("Note", &Recorder::Note); }
};

class GuidanceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        cab::RegisterEngineTypes();
        RegisterGuidanceTypes();
        cab::Register<Recorder>();
        ResetStatics();
        world = std::make_unique<cab::World>();
        recorder = world->CreateObject("Recorder")->AddComponent<Recorder>();
    }
    void TearDown() override {
        world.reset();
        ResetStatics();
    }
    static void ResetStatics() {
        cab::SettingsStore::DeleteAll();
        ConstantClass::ResetToInitial();
        cab::Input::Reset();
        cab::Time::timeScale = 1;
        TUTManager::instance.Reset();
        BeforeGamePlay::instance.Reset();
        BeforeGamePlay::TUTDisplayCount = 0;
    }

    cab::SceneObject* Object(const std::string& name, cab::SceneObject* parent = nullptr,
                             bool active = true) {
        cab::SceneObject* o = world->CreateObject(name, parent ? &parent->transform() : nullptr);
        o->SetActive(active);
        return o;
    }
    template <class C>
    C* Child(const std::string& name, cab::SceneObject* parent = nullptr) {
        return Object(name, parent)->AddComponent<C>();
    }
    // An event that notes `what` on the recorder.
    cab::BoundEvent Notes(const std::string& what) {
        cab::BoundEvent e;
        e.Add(*recorder, "Note", what);
        return e;
    }
    const std::vector<std::string>& Notes() const { return recorder->notes; }

    // Whole ticks of game time at scale 1.
    void Seconds(double s) { world->Tick(static_cast<int>(s * 60 + 0.5)); }
    double Now() const { return cab::Time::time; }

    std::unique_ptr<cab::World> world;
    Recorder* recorder = nullptr;
};
