/*
 * Carries out the automation commands that act as a player's hands, plus those that move an
 * object, list the immediate-mode drawing or take a picture. Each handler reads its arguments
 * through Request, throws CommandError to refuse, and returns the JSON for the response. Click and
 * Move change the scene inside the session's AsFrame, while the axis, tap, touch and key commands
 * feed Input. AddInputCommands puts the handlers into the command table.
 */
#include "app/AutomationCommands.h"
#include "platform/input/Input.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/Selectable.h"

namespace cab::app {

namespace {

// Reflection turns the JSON value into the enum. Its ReflectError is rethrown as a CommandError
// that starts with the key, so the sender learns which argument was wrong.
template <class E>
E EnumNamed(const Request& r, const char* key) {
    E e{};
    try {
        TypeOf<E>().FromJson(&e, r.Value(key), nullptr);
    } catch (const ReflectError& err) {
        throw CommandError(std::string("\"") + key + "\": " + err.what());
    }
    return e;
}

// Both edges count as on the screen: x may be 0 or exactly Screen::width.
Vector2 ScreenPoint(const Request& r) {
    Vector2 p{static_cast<float>(r.Number("x")), static_cast<float>(r.Number("y"))};
    if (p.x < 0 || p.y < 0 || p.x > Screen::width || p.y > Screen::height)
        throw CommandError("the point is off the " + std::to_string(Screen::width) + " x " +
                           std::to_string(Screen::height) + " screen (origin bottom-left)");
    return p;
}

// Presses a control as a player would: the first Selectable with a Click method (Button, Toggle).
Json Click(AutomationSession& s, const Request& r) {
    SceneObject& o = s.ObjectAt(r);
    Selectable* control = nullptr;
    const MethodInfo* click = nullptr;
    for (auto& c : o.components()) {
        if (!c->GetClass().IsA(ClassOf<Selectable>())) continue;
        // A Selectable without an argument-free Click is passed over and the search goes on. A
        // disabled control is still taken, so that the checks below can say why it cannot be
        // pressed.
        if (const MethodInfo* m = c->GetClass().FindMethod("Click"); m && m->arg == ArgKind::None) {
            control = static_cast<Selectable*>(c.get());
            click = m;
            break;
        }
    }
    // Copied now because the messages after the click still need it, and by then the object may be
    // gone.
    std::string path = o.Path();
    if (!control) throw CommandError("\"" + path + "\" has nothing to click (no Button or other control)");
    if (!o.activeInHierarchy()) throw CommandError("\"" + path + "\" is inactive; a player cannot press it");
    if (!control->IsEnabled())
        throw CommandError("the " + control->GetClass().name + " of \"" + path + "\" is disabled");
    if (!control->interactable)
        throw CommandError("the " + control->GetClass().name + " of \"" + path + "\" is not interactable");
    // The Ref is asked again inside the frame, so a control destroyed before the call is not
    // reached through a stale pointer.
    Ref<Object> alive(control);
    Json result;
    std::string failure;
    s.AsFrame([&] {
        // The exception is caught here so that it does not unwind through AsFrame; its text is
        // carried out and becomes a CommandError once the frame is over.
        try {
            if (Object* c = alive.Get()) result = click->invoke(c, {});
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    if (!failure.empty()) throw CommandError("Click on \"" + path + "\" failed: " + failure);
    // Only an explicit false is a refusal; a Click that returns no boolean counts as done.
    if (result.is_boolean() && !result.get<bool>()) throw CommandError("\"" + path + "\" refused the click");
    return Json{{"value", true}};
}

Json Axis(AutomationSession&, const Request& r) {
    std::string name = r.String("name");
    if (name.empty()) throw CommandError("\"name\" must not be empty");
    Input::SetAxis(name, static_cast<float>(r.Number("value")));
    // The answer is read back from Input, so it shows the value the axis really has now.
    return Json{{"value", Input::GetAxisRaw(name)}};
}

Json Tap(AutomationSession& s, const Request& r) {
    Vector2 p = ScreenPoint(r);
    // A tap that comes before the last one has lifted first ends that one at its own point, so
    // finger 0 gets Ended before it gets Began again.
    if (s.pendingRelease) {
        Input::FeedPointer(0, false, *s.pendingRelease);
        Input::FeedTouch(0, *s.pendingRelease, TouchPhase::Ended);
    }
    // One tap goes in three ways: as pointer 0, as finger 0 and as an immediate-mode click. For
    // the last, y is flipped: on a screen 720 high, 700 from the bottom becomes 20 from the top.
    Input::FeedPointer(0, true, p);
    Input::FeedTouch(0, p, TouchPhase::Began);
    // The immediate pass counts from the top-left corner.
    Gui::QueueClick(p.x, static_cast<float>(Screen::height) - p.y);
    s.pendingRelease = p;
    return Json::object();
}

Json TouchCmd(AutomationSession&, const Request& r) {
    // Finger 0, the default, is the same finger that Tap uses.
    int finger = static_cast<int>(r.Int("finger", 0, 0, 9));
    Input::FeedTouch(finger, ScreenPoint(r), EnumNamed<TouchPhase>(r, "phase"));
    return Json{{"value", Input::touchCount()}};
}

Json Key(AutomationSession&, const Request& r) {
    KeyCode k = EnumNamed<KeyCode>(r, "key");
    Input::FeedKey(k, r.Bool("down", true));
    return Json::object();
}

Json Gamepad(AutomationSession& s, const Request& r) {
    if (!s.gamepad)
        throw CommandError("no window: a gamepad needs the windowed game (run without --headless)");
    GamepadAction a;
    // The first key present decides, in the order plug, unplug, button, axis; keys of the other
    // forms sent along with it are not read.
    if (r.Has("plug")) {
        a.kind = GamepadAction::Kind::Plug;
        a.name = r.String("plug");
        if (a.name.empty() || a.name.size() > 64)
            throw CommandError("\"plug\": a name of 1 to 64 characters");
    } else if (r.Has("unplug")) {
        a.kind = GamepadAction::Kind::Unplug;
    } else if (r.Has("button")) {
        a.kind = GamepadAction::Kind::Button;
        a.button = EnumNamed<PadButton>(r, "button");
        a.down = r.Bool("down", true);
    } else if (r.Has("axis")) {
        a.kind = GamepadAction::Kind::Axis;
        a.axis = EnumNamed<PadAxis>(r, "axis");
        a.value = static_cast<float>(r.Number("value"));
        // Number has already refused NaN and infinity, so these two comparisons are enough.
        if (a.value < -1 || a.value > 1) throw CommandError("\"value\": from -1 to 1");
    } else {
        throw CommandError(
            "gamepad: give \"plug\" (a name), \"unplug\", \"button\" (with \"down\") or \"axis\" (with "
            "\"value\")");
    }
    s.gamepad(a);
    return Json{{"value", Input::gamepadName()}};
}

Json Move(AutomationSession& s, const Request& r) {
    SceneObject& o = s.ObjectAt(r);
    auto v = r.Floats("position", 3);
    // Checked twice: before the object is placed, and again after the frame, because `o` may only
    // be read while the object exists. The position returned is the one it has after the frame,
    // not an echo of the request.
    Ref<SceneObject> alive(&o);
    s.AsFrame([&] {
        if (alive) o.transform().SetPosition({v[0], v[1], v[2]});
    });
    if (!alive) throw CommandError("the object was destroyed while it moved");
    Vector3 p = o.transform().position();
    return Json{{"value", Json::array({p.x, p.y, p.z})}};
}

// These rectangles count y from the top, but Tap takes it from the bottom. On a screen 720 high, a
// button at y 20 with height 40 has its middle at 40 from the top, so it is tapped at y = 680.
Json GuiItems(AutomationSession&, const Request&) {
    Json items = Json::array();
    for (const GuiItem& g : Gui::Drawn())
        items.push_back(Json{{"kind", g.kind == GuiItem::Kind::Button ? "button" : "label"},
                             {"text", g.text},
                             {"rect", Json::array({g.rect.x, g.rect.y, g.rect.width, g.rect.height})}});
    return Json{{"value", std::move(items)}};
}

Json Screenshot(AutomationSession& s, const Request& r) {
    // The session's screenshot function is empty when there is no window to take a picture of.
    if (!s.screenshot)
        throw CommandError("no window: screenshots need the windowed game (run without --headless)");
    return s.screenshot(r);
}

}  // namespace

void AddInputCommands(std::vector<Command>& out) {
    out.push_back({"click", {"path"}, "press a button as a player would", Click});
    out.push_back({"axis", {"name", "value"}, "set a virtual axis (Horizontal, Vertical, ...)", Axis});
    out.push_back({"tap",
                   {"x", "y"},
                   "press the primary pointer at a screen point; it lifts after the next tick",
                   Tap});
    out.push_back({"touch",
                   {"finger", "phase", "x", "y"},
                   "one touch event (Began, Moved, Stationary, Ended)",
                   TouchCmd});
    out.push_back({"key", {"key", "down"}, "press or release a key", Key});
    // Lists the keys of all four forms together; which of them are needed is decided in Gamepad.
    out.push_back(
        {"gamepad",
         {"plug", "unplug", "button", "down", "axis", "value"},
         "a software game controller: plug NAME, unplug, button NAME down, axis NAME value (window only)",
         Gamepad});
    out.push_back({"move", {"path", "position"}, "place an object at a world position", Move});
    out.push_back({"gui", {}, "what the last immediate-mode pass drew", GuiItems});
    out.push_back({"screenshot", {"file"}, "save a picture of the window", Screenshot});
}

}  // namespace cab::app
