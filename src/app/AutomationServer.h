#pragma once
// The automation protocol (docs/automation.md): JSON Lines, one request a line, one response a
// request, in order.
//   {"cmd": "tick", "n": 60}   ->   {"ok": true, "tick": 60, "time": 1.0, "unscaledTime": 1.0}
//   {"cmd": "nope"}            ->   {"ok": false, "error": "unknown command \"nope\" (...)"}
// A request's "id", when given, comes back in its response. A bad line gets an error response and
// the server goes on. Used by the headless runner, the window and the tests; requests are answered
// on the thread that runs the game, between ticks.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutomationCommands.h"
#include "app/GameHost.h"

namespace cab::app {

class AutomationServer {
public:
    explicit AutomationServer(GameHost& host);

    // Answers one request line (without its line end) with one response line. Never throws.
    std::string Handle(std::string_view line);
    // The same for a parsed request.
    Json HandleJson(const Json& request);

    // After "quit", or when game code asked the application to quit.
    bool quitRequested() const;
    // The window installs the screenshot command's work; it returns the response fields or throws.
    void SetScreenshotHandler(std::function<Json(const Request&)> handler) {
        session_.screenshot = std::move(handler);
    }

    // The window installs the gamepad command's work (it throws CommandError when it cannot).
    void SetGamepadHandler(std::function<void(const GamepadAction&)> handler) {
        session_.gamepad = std::move(handler);
    }

    const std::vector<Command>& commands() const { return commands_; }

    // Lines that are no request at all: blank, or a comment starting with '#' or "//".
    static bool IsRequestLine(std::string_view line);
    // Serializes for the protocol: one line, invalid UTF-8 replaced rather than thrown on.
    static std::string Dump(const Json& j);

private:
    AutomationSession session_;
    std::vector<Command> commands_;
};

}  // namespace cab::app
