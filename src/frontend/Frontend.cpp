/*
 * Connects the SDL window, its input and the drawing of each frame to the game world. PumpEvents
 * turns SDL events into Input state and gives each pointer press to one layer, BeforeTick prepares
 * keys and on-screen controls for the coming tick, and RenderFrame draws the 3D view, the HUD and
 * the overlays. These steps share Impl's state: pointer events are tested against the hit list
 * from the last HUD drawing, and a flag set while pumping keeps BeforeTick from toggling the pause
 * a second time. Capture reads the offscreen target, so a frame must have been rendered with
 * `present` false first.
 */
#include "frontend/Frontend.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "frontend/AdOverlay.h"
#include "frontend/AdaptiveScale.h"
#include "frontend/ApplicationPause.h"
#include "frontend/EdgeMarkers.h"
#include "frontend/FrameTarget.h"
#include "frontend/GameCall.h"
#include "frontend/GpuCache.h"
#include "frontend/ImmediateGuiView.h"
#include "frontend/PauseControl.h"
#include "frontend/SceneRenderer.h"
#include "frontend/SdlAudioBackend.h"
#include "frontend/SdlGamepads.h"
#include "frontend/UiPointer.h"
#include "frontend/UiRenderer.h"
#include "frontend/VirtualControls.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Debug.h"
#include "platform/engine/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/render/Camera.h"
#include "platform/ui/NavigationGroup.h"

namespace cab::frontend {

namespace {

// Every frame the GL driver allocates and frees a few megabytes (with a software renderer, a
// picture's worth). glibc hands blocks that large back to the system when they are freed and
// the next frame touches fresh pages again, a thousand page faults a frame; kept in the heap,
// they are reused.
void KeepFrameMemory() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    // Free memory at the top of the heap goes back to the system only once it exceeds 128 MiB, so
    // a frame's few megabytes stay for the next one.
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

// Works on SDL keycodes, which follow the keyboard layout, not on physical positions. A key
// without a counterpart gives None, which Pump does not feed to Input.
KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        default:
            break;
    }
    // Relies on KeyCode keeping its letters in a row, as SDL does: SDLK_d becomes A + 3. The
    // digits below rely on the same.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    // SDL numbers the keypad from 1 to 9 with 0 after them, so 0 is handled on its own.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    if (k == SDLK_KP_0) return KeyCode::Keypad0;
    return KeyCode::None;
}

// Every key the window feeds, to let go of them all at once.
constexpr int kLastKey = static_cast<int>(KeyCode::BackQuote);

int MouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Pump still updates the mouse position for such a button but feeds no press.
            return -1;
    }
}

// SDL finger ids are 64-bit and arbitrary; the engine wants small numbers.
int FingerNumber(std::map<SDL_FingerID, int>& ids, SDL_FingerID f) {
    // A finger keeps its number until Pump erases it on release.
    if (auto it = ids.find(f); it != ids.end()) return it->second;
    int n = 0;
    // Looks for the lowest number not in use; the break leaves n before it is raised. With 0, 1
    // and 2 down and 1 lifted, the next finger gets 1 again.
    for (bool taken = true; taken; ++n) {
        taken = false;
        for (auto& [k, v] : ids)
            if (v == n) taken = true;
        if (!taken) break;
    }
    ids[f] = n;
    return n;
}

}  // namespace

// The members' order matters. `options` comes before the members built from it, and `cache` before
// the scene renderer and markers that are given it. The frame targets come after `window`, so
// their destructors, which call GL, run before the window's.
struct Frontend::Impl {
    World& world;
    FrontendOptions options;
    Window window;
    GpuCache cache;
    SceneRenderer scene{cache};
    FontSource fonts;
    std::unique_ptr<UiRenderer> ui;
    EdgeMarkers markers{cache};
    FrameTarget target;
    FrameTarget sceneTarget;  // the 3D view when it is drawn smaller than the window
    float scale = 1;          // the 3D view's current share of the window
    AdaptiveScale adaptive;
    std::vector<UiHit> hits;
    UiPointer pointer;
    VirtualControls controls;
    ImmediateGuiView immediate;
    AdOverlay ads;
    PauseControl pause;
    SdlGamepads gamepads;
    KeyAxes keys;
    bool arrows[4] = {false, false, false, false};
    // Holds the fingers now down, with the small number each was given.
    std::map<SDL_FingerID, int> fingers;
    // Which layer took each pointer's press, so its moves and release go there too.
    enum class Owner { None, Ad, Gui, Ui, Controls };
    // An entry lasts from press to release. A press no layer took is stored as None.
    std::map<int, Owner> owners;
    bool escapeHandled = false;  // an Escape from the keyboard since the last tick (already toggled)
    bool statsVisible = false;
    FrameStats last;
    // Smoothed over frames; 0 means nothing has been measured yet.
    double fps = 0;
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
    bool audioInstalled = false;

    // Everything after `options` is built from the member, since the parameter has been moved from
    // by then.
    Impl(World& w, FrontendOptions o)
        : world(w),
          options(std::move(o)),
          window(options.window),
          ads(options.ads),
          pause(options.pauseClass, options.pauseMethod, options.resumeMethod) {
        KeepFrameMemory();
        // The lambda keeps `this`, so an Impl must stay at one address; Frontend holds it by
        // unique_ptr. It is set before the UiRenderer that receives it is made.
        fonts = [this](float px, bool bold) { return window.Font(px, bold); };
        ui = std::make_unique<UiRenderer>(cache, fonts);
        if (options.audio) {
            std::string error;
            if (auto backend = SdlAudioBackend::Open(error)) {
                AudioBackend::Install(std::move(backend));
                audioInstalled = true;
            } else {
                // Said once a run: a machine without a sound card is not an error worth repeating.
                static std::atomic<bool> said{false};
                if (!said.exchange(true)) Debug::Log("Playing without sound (" + error + ")");
            }
        }
    }

    ~Impl() {
        // A frontend that opened no sound leaves the installed backend alone.
        if (audioInstalled) AudioBackend::Install(nullptr);
    }

    // Built afresh from the window's size in pixels and in points: 2560 pixels across 1280 points
    // give 2 pixels per point. A window of no width gets 1 instead of a division by zero.
    GuiSpace Space() const {
        glm::ivec2 px = window.DrawableSize(), pt = window.WindowSize();
        GuiSpace s;
        s.screenHeight = static_cast<float>(px.y);
        s.pixelsPerPoint = pt.x > 0 ? static_cast<float>(px.x) / static_cast<float>(pt.x) : 1.0f;
        return s;
    }

    Vector2 ViewSize() const {
        glm::ivec2 pt = window.WindowSize();
        return {static_cast<float>(pt.x), static_cast<float>(pt.y)};
    }

    // 1 at a height of 720 points and 1.5 at 1080; the floor of 0.25 is reached at 180.
    float UiScale() const { return std::max(ViewSize().y / 720.0f, 0.25f); }

    // The walking keys are the player's (KeyBindings); the arrows walk too. Keys that automation
    // pressed count (its `key` request feeds Input only), so a scripted player walks the way a
    // player at the keyboard does.
    void UpdateKeys() {
        // Each direction is an OR of its sources, so letting go of one key does not stop the walk
        // while another for the same direction is held.
        keys.left =
            arrows[0] || Input::GetKey(KeyCode::LeftArrow) || KeyBindings::Held(InputAction::MoveLeft);
        keys.right =
            arrows[1] || Input::GetKey(KeyCode::RightArrow) || KeyBindings::Held(InputAction::MoveRight);
        keys.up = arrows[2] || Input::GetKey(KeyCode::UpArrow) || KeyBindings::Held(InputAction::MoveUp);
        keys.down =
            arrows[3] || Input::GetKey(KeyCode::DownArrow) || KeyBindings::Held(InputAction::MoveDown);
        controls.SetKeys(keys);
    }

    // While the newest open panel holds the keys (a settings panel over the pause), the pause key is
    // that panel's.
    bool PanelHoldsKeys() const {
        // Without an event system or an open group the answer is false, and the pause key works as
        // usual.
        EventSystem* events = EventSystem::current.Get();
        NavigationGroup* top = events ? events->TopGroup() : nullptr;
        return top && top->holdsKeys;
    }

    // Ends held input when the window loses focus, because releases made while another window has
    // the focus may not arrive here. With `owners` emptied, a late release finds no owner and
    // reaches no layer.
    void LetGo() {
        for (bool& b : arrows) b = false;
        UpdateKeys();
        controls.ReleaseAll();
        gamepads.ReleaseAll();
        pointer.CancelAll();
        owners.clear();
        // Only buttons and keys that are down get a release, so Input sees none for those that
        // were up.
        for (int b = 0; b < Input::kMouseButtons; ++b)
            if (Input::GetMouseButton(b)) Input::FeedPointer(b, false, Vector2(Input::mousePosition()));
        // A key added to MapKey must have a code no greater than kLastKey to be let go here.
        for (int code = 1; code <= kLastKey; ++code)
            if (Input::GetKey(static_cast<KeyCode>(code))) Input::FeedKey(static_cast<KeyCode>(code), false);
    }

    // Offers the press to the layers in turn, and the first taker gets it: the ad, the immediate
    // GUI, the HUD, then the on-screen controls. An active ad takes it wherever it lands, so
    // nothing behind the ad reacts.
    void PointerDown(int id, Vector2 gui) {
        Owner o = Owner::None;
        GuiSpace space = Space();
        if (ads.Active()) {
            ads.Press(gui);
            o = Owner::Ad;
        } else if (immediate.Press(gui, space)) {
            o = Owner::Gui;
        } else {
            bool taken = false;
            RunAsGameFrame(world, [&] { taken = pointer.Press(id, gui, hits); });
            if (taken)
                o = Owner::Ui;
            else if (controls.Press(id, gui, ViewSize()))
                o = Owner::Controls;
        }
        // Written even when nobody took the press, which replaces an old entry for the same
        // pointer.
        owners[id] = o;
    }

    void PointerMove(int id, Vector2 gui, Vector2 delta) {
        GuiSpace space = Space();
        auto it = owners.find(id);
        Owner o = it == owners.end() ? Owner::None : it->second;
        // The mouse moves over the HUD without a press too, so it is passed on whoever owns it; a
        // finger is passed on only when the HUD took its press. The ad and the immediate GUI get
        // no moves.
        if (o == Owner::Ui || id == UiPointer::kMouse)
            RunAsGameFrame(world, [&] { pointer.Move(id, gui, delta, hits, space); });
        if (o == Owner::Controls) controls.Move(id, gui);
    }

    void PointerUp(int id, Vector2 gui) {
        // The release goes to the layer that took the press, even if the pointer is over another
        // by now. The entry is erased first, so a second release for the same id does nothing.
        auto it = owners.find(id);
        Owner o = it == owners.end() ? Owner::None : it->second;
        owners.erase(id);
        GuiSpace space = Space();
        switch (o) {
            case Owner::Ad:
                ads.Release(gui);
                break;
            case Owner::Gui:
                immediate.Release(gui, space);
                break;
            case Owner::Ui:
                RunAsGameFrame(world, [&] { pointer.Release(id, gui, hits); });
                break;
            case Owner::Controls:
                controls.Release(id);
                break;
            case Owner::None:
                break;
        }
    }

    // Handles the events waiting and returns false once the window is to close; the rest of the
    // queue is still worked off before it returns.
    bool Pump() {
        SDL_Event e;
        bool open = true;
        const GuiSpace space = Space();
        while (SDL_PollEvent(&e)) {
            window.ProcessEvent(e);
            // A full-screen ad takes the pad as it takes the keyboard and the pointer.
            if (gamepads.Handle(e, ads.Active())) continue;
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        // Input is let go before the game is paused, so no key or button stays
                        // held through the pause.
                        LetGo();
                        pause.Pause(world);
                        SendApplicationPause(world, true);
                    }
                    // Only tells the world that the focus is back. The pause started on losing it
                    // is not undone here.
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SendApplicationPause(world, false);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    bool down = e.type == SDL_KEYDOWN;
                    SDL_Keycode k = e.key.keysym.sym;
                    // Drops the system's key repeat; otherwise holding the pause key would toggle
                    // the pause over and over.
                    if (down && e.key.repeat) break;
                    // A full-screen ad takes the keyboard as it takes the pointer: nothing behind it
                    // is pressed or moved.
                    if (down && ads.Active()) break;
                    // Every key is the keyboard, letters included.
                    if (down) Input::SetActiveDevice(InputDevice::Keyboard);
                    // Releases get this far even during an ad, so a key held when the ad opened
                    // does not stay down.
                    const KeyCode code = MapKey(k);
                    if (code != KeyCode::None) Input::FeedKey(code, down);
                    // The player's pause key (Escape unless moved) pauses and resumes.
                    if (down && code != KeyCode::None && code == KeyBindings::KeyOf(InputAction::Pause)) {
                        if (!PanelHoldsKeys()) pause.Toggle(world);
                        // Set even when a panel kept the key, because either way this press is
                        // dealt with and BeforeTick must not act on it again.
                        escapeHandled = true;
                    }
                    // Tracks the arrow keys themselves, whatever the player's bindings are;
                    // UpdateKeys then merges the two.
                    switch (k) {
                        case SDLK_LEFT:
                            arrows[0] = down;
                            break;
                        case SDLK_RIGHT:
                            arrows[1] = down;
                            break;
                        case SDLK_UP:
                            arrows[2] = down;
                            break;
                        case SDLK_DOWN:
                            arrows[3] = down;
                            break;
                        case SDLK_F3:
                            if (down) statsVisible = !statsVisible;
                            break;
                        default:
                            break;
                    }
                    UpdateKeys();
                    break;
                }
                case SDL_MOUSEMOTION: {
                    Vector2 g(float(e.motion.x), float(e.motion.y));
                    // Input gets positions in screen space, while the layers get them in GUI
                    // points. The same split holds for buttons and fingers.
                    Input::SetMousePosition(space.ToScreen(g));
                    PointerMove(UiPointer::kMouse, g, {float(e.motion.xrel), float(e.motion.yrel)});
                    break;
                }
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    bool down = e.type == SDL_MOUSEBUTTONDOWN;
                    Vector2 g(float(e.button.x), float(e.button.y));
                    int b = MouseButton(e.button.button);
                    Input::SetMousePosition(space.ToScreen(g));
                    if (b >= 0) Input::FeedPointer(b, down, space.ToScreen(g));
                    // Only the left button works the layers; the right and middle ones reach the
                    // game through Input alone.
                    if (b == 0) {
                        if (down)
                            PointerDown(UiPointer::kMouse, g);
                        else
                            PointerUp(UiPointer::kMouse, g);
                    }
                    break;
                }
                case SDL_MOUSEWHEEL: {
                    int mx = 0, my = 0;
                    // The position is asked of SDL here, since the handler takes only the amount
                    // from the event. preciseY keeps the fractions that smooth scrolling sends.
                    SDL_GetMouseState(&mx, &my);
                    float amount = e.wheel.preciseY;
                    RunAsGameFrame(world, [&] {
                        pointer.Wheel({float(mx), float(my)}, amount, hits, space);
                    });
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    Vector2 view = ViewSize();
                    // SDL gives finger positions as shares of the window: 0.5 across a view 1280
                    // points wide is 640.
                    Vector2 g(e.tfinger.x * view.x, e.tfinger.y * view.y);
                    Vector2 d(e.tfinger.dx * view.x, e.tfinger.dy * view.y);
                    int n = FingerNumber(fingers, e.tfinger.fingerId);
                    TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                       : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                : TouchPhase::Moved;
                    Input::FeedTouch(n, space.ToScreen(g), phase);
                    if (e.type == SDL_FINGERDOWN) PointerDown(n, g);
                    if (e.type == SDL_FINGERMOTION) PointerMove(n, g, d);
                    if (e.type == SDL_FINGERUP) {
                        PointerUp(n, g);
                        // Erased only after PointerUp has used the number; from here on a new
                        // finger may get it.
                        fingers.erase(e.tfinger.fingerId);
                    }
                    break;
                }
                default:
                    break;
            }
        }
        return open;
    }

    // Publishes the drawable's size in pixels, at least 1 each way, so a window of no size does
    // not put zeros into Screen.
    void SyncScreen() {
        glm::ivec2 px = window.DrawableSize();
        Screen::width = std::max(px.x, 1);
        Screen::height = std::max(px.y, 1);
    }

    void DrawStats(ImDrawList* dl) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "%.0f fps  frame %.1f ms  render %.1f ms  3D at %.0f%%  %d/%d meshes  %ld tris  %s",
                      fps, fps > 0 ? 1000.0 / fps : 0.0, last.renderMs, last.renderScale * 100.0, last.drawn,
                      last.renderers, last.triangles, window.RendererName().c_str());
        ImFont* f = fonts(14, false);
        // The text is measured first so that the box, drawn beneath it, fits with 4 points to
        // spare on the left and right.
        ImVec2 m = f->CalcTextSizeA(14, 1e9f, 0, line);
        dl->AddRectFilled(ImVec2(4, 4), ImVec2(12 + m.x, 10 + m.y), IM_COL32(0, 0, 0, 160), 3);
        dl->AddText(f, 14, ImVec2(8, 7), IM_COL32(180, 255, 180, 255), line);
    }

    // One frame; while playing, its drawing time steers the 3D view's resolution (AdaptiveScale).
    FrameStats Render(bool present) {
        auto start = std::chrono::steady_clock::now();
        // Comes before BeforeRender, so that Screen holds the window's present size by then.
        SyncScreen();
        world.BeforeRender();
        glm::ivec2 px = window.DrawableSize();
        FrameStats stats;
        // A scale of 0 or less leaves the choice to AdaptiveScale; a positive one is fixed, held
        // within 0.25 to 1.
        const bool adapting = options.renderScale <= 0;
        stats.renderScale = scale =
            adapting ? adaptive.scale() : std::clamp(options.renderScale, 0.25f, 1.0f);
        const bool reduced = scale < 0.999f;
        // The reduced size is cut to whole pixels and is at least 1x1: 1280x720 at 0.75 becomes
        // 960x540.
        glm::ivec2 view = reduced ? glm::max(glm::ivec2(glm::vec2(px) * scale), glm::ivec2(1)) : px;
        // A presented frame is drawn straight into the window's framebuffer (copying a finished
        // picture there would cost a software renderer another full-screen pass); a picture to
        // be read back, into the offscreen target.
        if (reduced)
            sceneTarget.Bind(view.x, view.y);
        else if (present)
            FrameTarget::BindWindow(px.x, px.y);
        else
            target.Bind(px.x, px.y);
        if (Camera* cam = Camera::main()) {
            SceneStats s = scene.Render(world, *cam, view.x, view.y);
            stats.renderers = s.renderers;
            stats.drawn = s.drawn;
            stats.triangles = s.triangles;
        } else {
            // Without a camera the view is still cleared.
            scene.Clear(view.x, view.y);
        }
        window.BeginFrame();
        ImDrawList* hud = ImGui::GetBackgroundDrawList();
        const GuiSpace space = Space();
        // Hides the member of the same name from here on: this is the size of the HUD, not the 3D
        // view's share of the window.
        const float scale = UiScale();
        markers.Draw(world, hud, ViewSize(), scale, ui->LastPanels());  // the HUD as the last frame drew it
        UiPointerState pointerState = pointer.State();
        if (EventSystem* keyboard = EventSystem::current.Get())
            pointerState.focused = keyboard->currentSelected;
        // The hits passed here serve the pointer events of the next Pump, so a press is tested
        // against the HUD the player last saw.
        ui->Draw(world, hud, space, pointerState, hits);
        controls.uiScale = scale;
        controls.Draw(hud, scale);
        // Later calls on this list cover earlier ones: the ad lies over the immediate GUI, and the
        // stats over both.
        ImDrawList* top = ImGui::GetForegroundDrawList();
        immediate.Draw(top, space, fonts);
        ads.Draw(top, ViewSize(), scale, fonts);
        if (statsVisible) DrawStats(top);
        // Scaling the smaller 3D view up waits for it to be finished; the HUD's lists are built
        // first, while the renderer's threads still draw it.
        if (reduced && present) {
            sceneTarget.BlitToWindow(px.x, px.y);
        } else if (reduced) {
            // Bound first to give the target its size, because BlitInto scales to the size it
            // finds there.
            target.Bind(px.x, px.y);
            sceneTarget.BlitInto(target);
        }
        // Must follow the blit, which fills the whole framebuffer and would cover a HUD drawn
        // before it.
        window.EndFrame();
        stats.hudHits = static_cast<int>(hits.size());
        if (present) {
            window.Present();
        } else {
            // No Present follows to wait on, so this waits for GL to finish, and the time measured
            // below includes the drawing.
            glFinish();
        }
        cache.Collect();
        auto end = std::chrono::steady_clock::now();
        stats.renderMs = std::chrono::duration<double, std::milli>(end - start).count();
        // Measured once the picture is out (presenting waits for the renderer to finish it).
        if (adapting) adaptive.Record(stats.renderMs);
        double dt = std::chrono::duration<double>(end - lastFrame).count();
        lastFrame = end;
        // The first measurement is taken as it is; later ones count for a tenth. At 60 fps, a gap
        // of 20 ms gives 60 * 0.9 + 0.1 / 0.02 = 59.
        if (dt > 0) fps = fps == 0 ? 1.0 / dt : fps * 0.9 + 0.1 / dt;
        last = stats;
        return stats;
    }
};

Frontend::Frontend(World& world, FrontendOptions options)
    : impl_(std::make_unique<Impl>(world, std::move(options))) {
    // Gives Screen its size at once, before the first tick or frame.
    impl_->SyncScreen();
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
Frontend::~Frontend() = default;

bool Frontend::PumpEvents() {
    return impl_->Pump();
}

void Frontend::BeforeTick() {
    impl_->SyncScreen();
    // Done again at each tick, since keys pressed by automation raise no SDL event that would
    // update them.
    impl_->UpdateKeys();
    // A pause key that automation pressed pauses as the keyboard's does; the pad's Start is the
    // pause key too. Neither while a panel that holds the keys is open.
    const bool pauseKey = KeyBindings::Down(InputAction::Pause) && !impl_->escapeHandled;
    if ((pauseKey || Input::GetPadButtonDown(PadButton::Start)) && !impl_->PanelHoldsKeys())
        impl_->pause.Toggle(impl_->world);
    // Cleared at every tick, so a press handled by Pump holds back the pause key for the next tick
    // only.
    impl_->escapeHandled = false;
    // Set before FeedTick, so the controls work with the window's present size even if it changed
    // since the last drawing.
    impl_->controls.uiScale = impl_->UiScale();
    impl_->controls.FeedTick();
}

FrameStats Frontend::RenderFrame(bool present) {
    return impl_->Render(present);
}

PixelImage Frontend::Capture() {
    // The target gets its storage from a frame rendered with `present` false, and the picture has
    // that frame's size.
    impl_->target.BindForRead();
    PixelImage img = ReadFramebuffer(impl_->target.width(), impl_->target.height());
    // Sets the read and the draw binding back to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return img;
}

bool Frontend::SaveScreenshot(const std::string& file, std::string& error) {
    // Draws a full frame of its own, so it also counts towards the fps and renews the hit list.
    impl_->Render(false);
    return WritePng(Capture(), file, error);
}

Window& Frontend::window() {
    return impl_->window;
}
const UiRenderer& Frontend::ui() const {
    return *impl_->ui;
}

float Frontend::UiScale() const {
    return impl_->UiScale();
}
void Frontend::PauseGame() {
    impl_->pause.Pause(impl_->world);
}
void Frontend::SetStatsVisible(bool on) {
    impl_->statsVisible = on;
}
// 0 or less hands control to AdaptiveScale, and the old share stays readable until the next frame
// sets a new one. A positive value shows in renderScale() at once, clamped: 2 reads back as 1.
void Frontend::SetRenderScale(float s) {
    impl_->options.renderScale = s;
    if (s > 0) impl_->scale = std::clamp(s, 0.25f, 1.0f);
}
float Frontend::renderScale() const {
    // The share in use, which under AdaptiveScale can change from frame to frame, not the value
    // asked for.
    return impl_->scale;
}

}  // namespace cab::frontend
