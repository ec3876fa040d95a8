#pragma once
// The automation protocol's commands, grouped by what they reach. Each command lists the keys it
// takes; the server refuses any other key before the command runs. A command returns the fields
// of its response besides "ok", or throws (CommandError, ReflectError) to answer with an error.
#include <functional>
#include <string>
#include <vector>

#include "app/AutomationSession.h"

namespace cab::app {

struct Command {
    std::string name;
    std::vector<std::string> keys;
    std::string summary;
    std::function<Json(AutomationSession&, const Request&)> run;
};

// load, scene, tick, tree, find, quit
void AddSceneCommands(std::vector<Command>& out);
// get, set, call, invoke, static, settings, clock
void AddValueCommands(std::vector<Command>& out);
// click, axis, tap, touch, key, move, gui, screenshot
void AddInputCommands(std::vector<Command>& out);

}  // namespace cab::app
