#pragma once
// What automation commands share: the game host, the state a command leaves for the next (a tap's
// release, a quit), and the look-ups by object path and component type that every command names
// its target with. Failed look-ups throw CommandError saying exactly what is missing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/GameHost.h"
#include "app/ProtocolRequest.h"
#include "platform/core/MathTypes.h"
#include "platform/input/Input.h"

namespace cab::app {

// References in protocol values resolve by path from the scene root, persistent objects included.
class WorldReadContext final : public ReadContext {
public:
    explicit WorldReadContext(World& w) : world_(w) {}
    Object* ResolveReference(const Json& value, const ClassInfo& target) override;

private:
    World& world_;
};

// A `gamepad` request: the window plays it on a software pad that reaches the game the way a real
// one does (through the window's controller events).
struct GamepadAction {
    enum class Kind { Plug, Unplug, Button, Axis } kind = Kind::Plug;
    std::string name;  // Plug
    PadButton button = PadButton::A;
    bool down = true;
    PadAxis axis = PadAxis::LeftX;
    float value = 0;  // -1..1, y up
};

class AutomationSession {
public:
    explicit AutomationSession(GameHost& host) : host_(host), context_(host.world()) {}

    GameHost& host() { return host_; }
    World& world() { return host_.world(); }
    ReadContext& context() { return context_; }

    // The object named by the request's `key` ("path").
    SceneObject& ObjectAt(const Request& r, std::string_view key = "path");
    // The request's "component" on `o` ("Type" or "Type#k"); the object itself when none is given.
    Object& Target(SceneObject& o, const Request& r);
    Component& ComponentOf(SceneObject& o, std::string_view type);
    static const ClassInfo& ClassNamed(std::string_view name);
    // Why `path` names no object: the first part that is missing.
    static std::string Missing(const World& w, std::string_view path);

    // Runs game code between ticks as a tick would: destroys wait until it returns.
    void AsFrame(const std::function<void()>& fn);

    // Ticks `n` times (fewer when the game quits); a tap's release follows its first tick.
    void Tick(int64_t n);
    Json SceneInfo();

    bool quit = false;
    std::optional<Vector2> pendingRelease;  // where the last tap lifts its pointer
    std::function<Json(const Request&)> screenshot;
    std::function<void(const GamepadAction&)> gamepad;

private:
    GameHost& host_;
    WorldReadContext context_;
};

}  // namespace cab::app
