#pragma once
// A headless world for the progression components: engine and game types registered, the store,
// the game state, the time scale and every static instance pointer put back before each test.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Time.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "progression/EXPManager.h"
#include "progression/Game_Reward.h"
#include "state/ConstantClass.h"

class ProgressionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        cab::RegisterEngineTypes();
        cab::Register<EXPManager>();
        cab::Register<Game_Reward>();
        ResetStatics();
    }
    void TearDown() override { ResetStatics(); }

    virtual void ResetStatics() {
        cab::SettingsStore::DeleteAll();
        ConstantClass::ResetToInitial();
        cab::Input::Reset();
        EXPManager::instance.Reset();
        Game_Reward::instance.Reset();
    }

    // An inactive object with a component, so that fields can be set before Awake, as a scene does.
    template <class T>
    T* Inactive(const std::string& name, cab::SceneObject*& object) {
        object = world.CreateObject(name);
        object->SetActive(false);
        return object->AddComponent<T>();
    }
    template <class C>
    C* Child(const std::string& name, cab::SceneObject* parent = nullptr) {
        return world.CreateObject(name, parent ? &parent->transform() : nullptr)->AddComponent<C>();
    }
    cab::SceneObject* Object(const std::string& name, cab::SceneObject* parent = nullptr) {
        return world.CreateObject(name, parent ? &parent->transform() : nullptr);
    }

    cab::World world;
};
