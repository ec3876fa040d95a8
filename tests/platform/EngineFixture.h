#pragma once
// A fresh headless engine for each test: one World, the engine's types registered, input and the
// immediate-mode pass forgotten, the virtual 1280 x 720 screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/ClassInfo.h"
#include "platform/core/Time.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ImmediateGui.h"

namespace cab {

// Resolves references the way scene files write them: {"path": P, "component": C} or a path string.
class PathContext final : public ReadContext {
public:
    Object* ResolveReference(const Json& value, const ClassInfo& target) override {
        std::string path = value.is_string() ? value.get<std::string>() : value.value("path", "");
        SceneObject* o = World::Current().Find(path);
        if (!o) throw ReflectError("no object at \"" + path + "\"");
        if (&target == &ClassOf<SceneObject>()) return o;
        for (auto& c : o->components())
            if (c->GetClass().IsA(target)) return c.get();
        throw ReflectError("\"" + path + "\" has no " + target.name);
    }
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        Input::Reset();
        Gui::Reset();
        Screen::width = 1280;
        Screen::height = 720;
        world = std::make_unique<World>();
    }
    void TearDown() override {
        world.reset();
        Input::Reset();
        Gui::Reset();
        Screen::width = 1280;
        Screen::height = 720;
        Time::timeScale = 1;
    }

    // Writes a reflected field (or property) of `self` from scene JSON.
    static void WriteField(Object& self, const char* field, const Json& value) {
        const FieldInfo* f = self.GetClass().FindField(field);
        ASSERT_NE(f, nullptr) << field;
        PathContext ctx;
        f->Write(&self, value, &ctx);
    }
    static Json CallMethod(Object& self, const char* method, MethodArg arg = {}) {
        const MethodInfo* m = self.GetClass().FindMethod(method);
        EXPECT_NE(m, nullptr) << method;
        return m ? m->invoke(&self, arg) : Json();
    }

    std::unique_ptr<World> world;
};

}  // namespace cab
