// A game controller in the window, through SDL's own event queue: a virtual pad (SDL's virtual
// joystick, which SDL reports as a game controller) is plugged in while flight 1 runs, its sticks
// walk the attendant and turn the camera, its buttons pick and prepare a galley item, serve, pause
// and work the pause panel with the d-pad and A; the hints name the pad while it is in use and the
// keyboard again once a key is pressed; pulling the pad out lets go of everything it held.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "FlightWindowFixture.h"
#include "app/GameHost.h"
#include "app/ResumeOffer.h"
#include "frontend/Frontend.h"
#include "frontend/VirtualGamepad.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/engine/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/OrbitCamera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/Text.h"
#include "state/ConstantClass.h"
#include "support/VirtualDisplay.h"

namespace cab::testing {
namespace {

constexpr const char* kPadName = "Cabin Test Pad";

class WindowGamepadTest : public FlightWindowFixture {
protected:
    void SetUp() override {
        // The pad counts while the hidden test window has no focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        FlightWindowFixture::SetUp();
    }
    void TearDown() override {
        pad.reset();
        FlightWindowFixture::TearDown();
    }

    // A button pressed and let go, a tick each, as a thumb does.
    void Press(SDL_GameControllerButton b) {
        pad->Button(b, true);
        Tick();
        pad->Button(b, false);
        Tick();
    }
    Selectable* Focus() {
        EventSystem* es = EventSystem::current.Get();
        return es ? es->currentSelected.Get() : nullptr;
    }
    Selectable* ButtonAt(const std::string& path) {
        SceneObject* o = Find(path);
        return o ? o->GetComponent<cab::Button>() : nullptr;
    }

    std::unique_ptr<frontend::VirtualGamepad> pad;
};

TEST_F(WindowGamepadTest, APadPluggedInMidFlightPlaysTheFlightAndLetsGoWhenPulledOut) {
    Tick(20);
    ASSERT_TRUE(Shown("Overlay/ObjectivePanel"));
    ASSERT_EQ(Input::gamepadName(), "");

    // Plugged in while the game runs.
    pad = std::make_unique<frontend::VirtualGamepad>(kPadName);
    ASSERT_TRUE(pad->ok()) << pad->error();
    Tick(2);
    ASSERT_EQ(Input::gamepadName(), kPadName) << "the controller was not seen arriving";
    EXPECT_EQ(Input::activeDevice(), InputDevice::Keyboard) << "plugging in is not yet using it";

    // A trigger pulled makes the pad the device in use: the briefing's hint speaks of it.
    pad->Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Tick();
    pad->Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    Tick();
    EXPECT_EQ(Input::activeDeviceName(), kPadName);
    EXPECT_EQ(TextOf("Overlay/ObjectivePanel/Card/TapHint"),
              std::string("or press any button on ") + kPadName);
    // Any button sends the briefing away.
    Press(SDL_CONTROLLER_BUTTON_X);
    ASSERT_FALSE(Shown("Overlay/ObjectivePanel")) << "a pad button did not start the service";
    Press(SDL_CONTROLLER_BUTTON_BACK);  // shows the controls' hint a second later
    Tick(65);
    ASSERT_TRUE(Shown("HUD/Controls"));
    EXPECT_EQ(TextOf("HUD/Controls/Hint").rfind(kPadName, 0), 0u) << TextOf("HUD/Controls/Hint");

    // The left stick walks: pushed forward, she walks away from the camera as "up" does.
    SceneObject* attendant = Find("Attendant");
    ASSERT_NE(attendant, nullptr);
    const Vector3 from = attendant->transform().position();
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    Tick(40);
    const Vector3 walked = attendant->transform().position();
    EXPECT_GT(std::fabs(walked.z - from.z), 0.3f) << "the stick did not walk her";
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Tick(5);
    const Vector3 rested = attendant->transform().position();
    Tick(20);
    EXPECT_LT(glm::length(attendant->transform().position() - rested), 0.01f)
        << "she walks on with the stick let go";

    // In the free view (Y changes the view) the right stick turns the camera.
    for (int i = 0; i < 3 && !Find("CameraRig")->GetComponent<OrbitCamera>()->IsEnabled(); ++i)
        Press(SDL_CONTROLLER_BUTTON_Y);
    ASSERT_TRUE(Find("CameraRig")->GetComponent<OrbitCamera>()->IsEnabled()) << "Y did not change the view";
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vector3 look = cam->transform().forward();
    pad->Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    Tick(30);
    pad->Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    Tick();
    EXPECT_LT(glm::dot(look, cam->transform().forward()), 0.995f) << "the right stick did not turn the view";

    // RB picks a galley item (it wears the focus ring), X prepares it.
    Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    Selectable* picked = Focus();
    ASSERT_NE(picked, nullptr) << "RB picked nothing in the galley";
    EXPECT_EQ(picked->transform().parent(), &Find("HUD/Galley/Items/Content")->transform());
    Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_NE(Focus(), picked) << "RB again did not move the pick";
    Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(Focus(), picked) << "LB did not move it back";
    const int queued = Find("HUD/Galley/Queue")->transform().childCount();
    Press(SDL_CONTROLLER_BUTTON_X);
    Tick(2);
    EXPECT_GT(Find("HUD/Galley/Queue")->transform().childCount(), queued) << "X did not prepare the item";

    // A presses SERVE when it is offered.
    SceneObject* serve = Find("HUD/ServeButton");
    int served = 0;
    serve->SetActive(true);
    serve->GetComponent<cab::Button>()->onClick.AddListener([&] { ++served; });
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(served, 1) << "A did not press SERVE";

    // Start pauses; the pause panel has the d-pad and A.
    Press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(Shown("Overlay/PanelParent/PausePanel")) << "Start did not pause";
    EXPECT_EQ(Focus(), ButtonAt("Overlay/PanelParent/PausePanel/Resume"));
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focus(), ButtonAt("Overlay/PanelParent/PausePanel/Restart"));
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(Focus(), ButtonAt("Overlay/PanelParent/PausePanel/Resume"));
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(Shown("Overlay/PanelParent/PausePanel")) << "A on Resume did not resume";
    EXPECT_EQ(Time::timeScale, 1.0f);

    // A key hands the hints back to the keyboard, the pad's next push takes them again.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    SDL_PushEvent(&key);
    key.type = SDL_KEYUP;
    Tick();
    SDL_PushEvent(&key);
    Tick();
    EXPECT_EQ(Input::activeDevice(), InputDevice::Keyboard);
    EXPECT_EQ(TextOf("HUD/Controls/Hint").rfind("Walk: WASD", 0), 0u) << TextOf("HUD/Controls/Hint");

    // Pulled out with the stick held: she stops, and the hints are the keyboard's.
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Tick(3);
    EXPECT_EQ(Input::activeDevice(), InputDevice::Gamepad);
    EXPECT_GT(Input::GetAxis("Horizontal"), 0.9f);
    pad->Unplug();
    Tick(3);
    EXPECT_EQ(Input::gamepadName(), "");
    EXPECT_EQ(Input::activeDevice(), InputDevice::Keyboard);
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "the stick held when the pad went still walks her";
    EXPECT_EQ(TextOf("HUD/Controls/Hint").rfind("Walk: WASD", 0), 0u);
}

}  // namespace
}  // namespace cab::testing

namespace cab::testing {
namespace {

// The offer of an interrupted flight, answered on the pad: A and the d-pad belong to the screen
// under it, Y takes the flight up again and X sets it aside, as its line says once the pad is used.
TEST_F(WindowGamepadTest, TheResumeOfferTakesYAndXOnThePad) {
    pad = std::make_unique<frontend::VirtualGamepad>(kPadName);
    ASSERT_TRUE(pad->ok()) << pad->error();
    Tick(2);
    struct Case {
        SDL_GameControllerButton button;
        int answer;
    } cases[] = {{SDL_CONTROLLER_BUTTON_Y, app::ResumeOffer::Resume},
                 {SDL_CONTROLLER_BUTTON_X, app::ResumeOffer::NotNow}};
    for (const Case& c : cases) {
        SceneObject* o = host->world().CreateObject("ResumeOffer");
        auto* offer = o->AddComponent<app::ResumeOffer>();
        offer->secondsIn = 65;
        Press(SDL_CONTROLLER_BUTTON_A);
        Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        EXPECT_EQ(offer->answer, app::ResumeOffer::None) << "A or the d-pad answered the offer";
        bool said = false;
        for (const GuiItem& g : Gui::Drawn())
            said |= g.text == "Your last flight was interrupted 1:05 in. Y: resume, X: not now.";
        EXPECT_TRUE(said) << "the offer does not say which buttons answer it";
        Press(c.button);
        EXPECT_EQ(offer->answer, c.answer);
        host->world().Destroy(o);
        Tick();
    }
}

}  // namespace
}  // namespace cab::testing
