#pragma once
// Flight 1's scene (GamePlay) in a hidden window on the test program's own display, ticked as the
// window's loop ticks it: the shared window-game set-up, started on GamePlay.
#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "support/GameWindowTest.h"

namespace cab::testing {

class FlightWindowFixture : public GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        if (IsSkipped()) return;
        StartGame("GamePlay", 7);
    }

    std::string TextOf(const std::string& path) {
        SceneObject* o = Find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "(no text at " + path + ")";
    }
    using GameWindowTest::Shown;
};

}  // namespace cab::testing
