#pragma once
// The front end of one World: the window, the 3D view, the HUD, the pointer, keyboard and touch
// input, the sound device and the ad overlay. It only reads the world while drawing; what it feeds
// (axes, keys, pointer and touch states, widget clicks, the pause) reaches game code between ticks.
//
// Input map:
//   walking keys / arrows  "Horizontal" / "Vertical": the player's keys (KeyBindings, WASD unless
//                          moved in the settings) and the arrows; every key is also fed to Input
//   drag on the left half  floating joystick -> "Horizontal" / "Vertical"
//   drag on the right half touch pad -> "Horizontal2" / "Vertical2"
//   click / tap on widgets Button.Click, Toggle.Click, Text links, Slider and ScrollRect drags
//   mouse wheel            scrolls the list under the pointer
//   pause key, pad Start   the game's pause (LevelManager.Pause; again: Resume), see PauseControl;
//                          the key is Escape unless moved; nothing while a panel that holds the keys is open
//   game controllers       their buttons and axes (SdlGamepads); the game binds them
//   window loses focus     the game's pause, and every held control is let go
//   F3                     frame statistics
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include "platform/engine/World.h"

namespace cab::services {
class LocalAdMediation;
}

namespace cab::frontend {

class UiRenderer;

struct FrontendOptions {
    WindowOptions window;
    // The ad service to show (asked every frame); empty or returning null: no ad overlay.
    std::function<services::LocalAdMediation*()> ads;
    bool audio = true;  // open the sound device
    // The 3D view's resolution as a share of the window's (the HUD is always sharp). 0 adapts it
    // to the machine: lowered while frames take too long, raised again when there is room.
    float renderScale = 0;
    // What Escape and focus loss press (see PauseControl): a component class and its methods.
    std::string pauseClass = "LevelManager";
    std::string pauseMethod = "Pause";
    std::string resumeMethod = "Resume";
};

struct FrameStats {
    double renderMs = 0;  // 3D + HUD drawing and the GPU finishing it
    float renderScale = 1;
    int renderers = 0;
    int drawn = 0;
    long triangles = 0;
    int hudHits = 0;  // widgets that take the pointer
};

class Frontend {
public:
    // Throws std::runtime_error when the window or its GL context cannot be made.
    Frontend(World& world, FrontendOptions options);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // Handles the window's pending events; false once the player closed the window.
    bool PumpEvents();
    // Sets Screen to the window's size and writes the control axes; call right before each tick.
    void BeforeTick();
    // Draws the world as it is now into the frame; `present` also shows it in the window.
    FrameStats RenderFrame(bool present = true);
    // The last frame drawn.
    PixelImage Capture();
    // Draws a frame and writes it as a PNG; false with `error` set when it cannot.
    bool SaveScreenshot(const std::string& file, std::string& error);

    Window& window();
    // The HUD's scale: window height over the 720-pixel reference.
    float UiScale() const;
    void SetStatsVisible(bool on);
    // The HUD renderer (what its last picture drew), for checks of the window.
    const UiRenderer& ui() const;
    // Pauses the game as Escape does, so that Escape (or the pad's Start) picks it up again.
    void PauseGame();
    // See FrontendOptions::renderScale.
    void SetRenderScale(float scale);
    float renderScale() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cab::frontend
