#pragma once
// What Escape and losing the window's focus do: press the game's own pause, found by reflection
// (the front end knows no game class): the named method of the first live component of the named
// class, by default LevelManager.Pause, and LevelManager.Resume for a second Escape. Scenes
// without such a component (menus) are left alone.
#include <string>

#include "platform/engine/World.h"

namespace cab::frontend {

class PauseControl {
public:
    PauseControl(std::string className = "LevelManager", std::string pauseMethod = "Pause",
                 std::string resumeMethod = "Resume");

    // True when a pause method was called. Does nothing while game time already stands still
    // (a panel of the game's own is open).
    bool Pause(World& world);
    // Escape: resumes what this control paused (if time still stands still), else pauses.
    bool Toggle(World& world);

private:
    bool Call(World& world, const std::string& method);

    std::string class_, pause_, resume_;
    bool pausedByUs_ = false;
};

}  // namespace cab::frontend
