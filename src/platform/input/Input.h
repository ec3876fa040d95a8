#pragma once
// Player input as game code reads it, fed by the front end (or by automation and tests).
//
// Coordinates: mouse and touch positions are screen pixels with the origin at the BOTTOM-LEFT
// corner, y up, as the engines game code is written against expect (Screen::width x Screen::height).
// The immediate-mode pass (ImmediateGui.h) uses top-left GUI coordinates instead.
//
// Virtual axes ("Horizontal", "Vertical", "Horizontal2", "Vertical2", or any other name) hold the
// value last set until it is set again; an axis never set reads 0. Code that reads an axis every
// tick looks its name up once (Input::AxisNamed) and reads it by that handle, which stays good for
// the life of the program, through Reset too.
//
// Edge states (button/key down and up this tick, touch phases Began/Ended) are seen by game code for
// exactly one tick: World::Tick calls Input::EndTick at its very end, which clears them, drops
// ended touches and turns began/moved touches into stationary ones.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/TypeDesc.h"

namespace cab {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
CAB_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

// The keys the game can tell apart; the letters, digits and the rest after the arrows can be bound to
// the player's actions (KeyBindings.h).
enum class KeyCode {
    None,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Comma,
    Period,
    Slash,
    Semicolon,
    Quote,
    LeftBracket,
    RightBracket,
    Minus,
    Equals,
    Backslash,
    BackQuote
};
CAB_ENUM(KeyCode, None, Escape, Space, Return, Backspace, Tab, UpArrow, DownArrow, LeftArrow, RightArrow, A,
         B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, Alpha0, Alpha1, Alpha2,
         Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, Keypad0, Keypad1, Keypad2, Keypad3, Keypad4,
         Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, LeftShift, RightShift, LeftControl, RightControl,
         LeftAlt, RightAlt, Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, Minus, Equals,
         Backslash, BackQuote)

// A game controller's buttons and axes, by their place on the pad (the names of the common layout:
// A is the bottom face button, Start the right middle one).
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight
};
CAB_ENUM(PadButton, A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
         DpadUp, DpadDown, DpadLeft, DpadRight)

// Sticks read -1..1 with y up (pushed forward is +1); triggers 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
CAB_ENUM(PadAxis, LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger)

// What the player used last: the keyboard (with mouse and touches) or a game controller.
enum class InputDevice { Keyboard, Gamepad };
CAB_ENUM(InputDevice, Keyboard, Gamepad)

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};       // screen pixels, bottom-left origin
    Vector2 deltaPosition{0, 0};  // movement since the previous tick
    TouchPhase phase = TouchPhase::Began;
};

// The screen game code lays itself out on. Headless it is a virtual 1280 x 720; the front end sets
// the window's drawable size.
struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
};

class Input {
public:
    static constexpr int kMouseButtons = 3;

    // An axis, looked up once by name.
    struct Axis {
        int slot = -1;
    };
    static Axis AxisNamed(std::string_view name);

    // ---- what game code reads
    static float GetAxis(std::string_view name);     // clamped to -1..1
    static float GetAxisRaw(std::string_view name);  // the value as fed
    static float GetAxis(Axis axis);
    static float GetAxisRaw(Axis axis);
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonDown(int button);  // pressed this tick
    static bool GetMouseButtonUp(int button);    // released this tick
    static Vector3 mousePosition();              // pixels, bottom-left origin, z = 0
    static int touchCount();
    // Touch i of touchCount(); a default Touch (and an error line) when out of range.
    static Touch GetTouch(int index);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key, mouse button or pad button pressed this tick.
    static bool anyKeyDown();

    // Game controllers (all connected pads read as one). An axis reads 0 inside the dead zone and
    // runs smoothly from its edge to 1.
    static constexpr float kPadDeadZone = 0.2f;
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonDown(PadButton button);
    static bool GetPadButtonUp(PadButton button);
    static float GetPadAxis(PadAxis axis);
    // The device in use: keys, pointer and touches make it the keyboard; a pad button, or a stick or
    // trigger pushed past the dead zone, the controller. Its name ("Keyboard" or the pad's own).
    static InputDevice activeDevice();
    static const std::string& activeDeviceName();
    // The name of the controller connected now ("" when there is none).
    static const std::string& gamepadName();

    // ---- what the front end and automation feed
    static void SetAxis(std::string_view name, float value);
    static void SetMousePosition(Vector2 position);
    // A button press or release at `position`.
    static void FeedPointer(int button, bool down, Vector2 position);
    // One touch event. Began starts (or restarts) a finger; Moved/Stationary of an unknown finger
    // start it as Began; Ended/Canceled of an unknown finger are ignored. Several events of one finger
    // in one tick merge: Began stays Began (at the newest position), Ended/Canceled win.
    static void FeedTouch(int fingerId, Vector2 position, TouchPhase phase);
    static void FeedKey(KeyCode key, bool down);
    static void FeedPadButton(PadButton button, bool down);
    static void FeedPadAxis(PadAxis axis, float value);  // as the pad reports it (-1..1, y up)
    // A controller came or went: the name of the one in use now, "" for none (which lets go of every
    // pad button and axis and hands the hints back to the keyboard).
    static void SetGamepad(std::string_view name);
    // The player took up `device` in a way the feeds above do not see (keys that only walk); also a
    // replay's start. The controller needs a name to be in use.
    static void SetActiveDevice(InputDevice device);

    // Called by World::Tick at its end; see the header comment.
    static void EndTick();
    // Forgets every axis, button, key and touch (tests, scene restarts).
    static void Reset();
};

}  // namespace cab
