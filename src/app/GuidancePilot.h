#pragma once
// What the autopilot does with the guidance a player meets, through the same inputs: it skips a
// cut scene (as a player in a hurry would), reads a dialogue through with Next, presses the
// tutorial's own buttons when they show, walks to the tutorial's glowing markers, and looks around
// with a drag on the camera pad when a tutorial message is up and nothing else is to be done.
#include "platform/core/Ref.h"
#include "platform/engine/ObjectsWith.h"

class ConversationScript;
class CutSceneManager;
class TUTTrigger;

namespace cab::app {

class GuidancePilot {
public:
    explicit GuidancePilot(World& world) : cuts_(world), talks_(world), markers_(world) {}

    // A cut scene or a dialogue is on screen: true while it holds the player; when `ready`, its
    // button is pressed and `acted` set.
    bool HandleScreens(bool ready, bool& acted);
    // Presses a button shown in the tutorial's message box (when `ready`); true if one was pressed.
    bool PressMessageButton(bool ready);
    // The tutorial marker to walk to, or nullptr.
    SceneObject* Marker() const;
    // Feeds the camera pad: a short diagonal drag every so often while `idle` and a tutorial
    // message is up, nothing otherwise. `now` is the player's own clock.
    void Look(bool idle, double now);

private:
    bool MessageUp() const;

    // Asked for every tick; walked again only when one of them comes or goes (ObjectsWith.h).
    ObjectsWith<CutSceneManager> cuts_;
    ObjectsWith<ConversationScript> talks_;
    mutable ObjectsWith<TUTTrigger> markers_;
    double lookUntil_ = -1;
    double nextLook_ = 0;
    bool dragging_ = false;
};

}  // namespace cab::app
