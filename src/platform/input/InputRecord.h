#pragma once
// The player's inputs as they reach the game, for a recorder (a flight's replay file) to keep and a
// player to give back later, tick for tick. Input's feeds note themselves here, and so do the
// widgets a player presses (a button's click, a toggle, a text link, a slider, a scroll) and the
// front end's pause: each as one small JSON record (see InputReplay.h for the forms).
//
// Only what comes from outside game code is noted: nothing while a tick runs (game code that
// clicks a button itself is replayed by that same code) and nothing inside an action that was
// noted already (a click's listeners). Main thread only.
#include <functional>

#include "platform/core/Json.h"

namespace cab {

class SceneObject;

class InputRecord {
public:
    using Listener = std::function<void(const Json& action)>;

    // One recorder at a time; an empty listener stops recording.
    static void SetListener(Listener listener);
    static bool Listening();
    // Notes `action` unless game code is running (see the header comment).
    static void Note(const Json& action);
    // An action on a widget or component: {kind: object path, ...extra}.
    static void NoteOn(const char* kind, const SceneObject& target, Json extra = Json::object());

    // While one lives, nothing is noted: a tick, a replayed action, a noted action's own effects.
    class Quiet {
    public:
        Quiet();
        ~Quiet();
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;
    };
};

}  // namespace cab
