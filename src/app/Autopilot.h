#pragma once
// A bot that plays one flight the way a player does. It reads only what is on screen (who is
// calling and whose order was taken, the order list, the tray and queue counts, the galley list,
// the bars and panels) and acts only through the player's inputs: the virtual axes "Horizontal" /
// "Vertical" for walking, a pointer press to dismiss the objective panel, and Button::Click on
// visible buttons (galley slots, serve, the offers of the result panels). The guidance (cut scene,
// dialogue, the tutorial's markers, messages and camera step) goes through GuidancePilot.
//
// Before the flight it boards through the menus as a player would (when given a flight to board):
// it agrees to the consent question, presses Play on the main menu and the flight's button in the
// mode selection, reading the screens only from what is shown.
//
// Call BeforeTick() once before every World tick.
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "app/GuidancePilot.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/engine/ObjectsWith.h"

namespace cab {
class World;
class SceneObject;
}  // namespace cab
class CustomerBehavior;
class InventorySlot;

namespace cab::app {

struct AutopilotSkill {
    float reactionSeconds = 0.35f;  // pause between two decisions (taps, clicks, new targets)
    float walkShare = 1.0f;         // share of the full stick deflection used for walking
    bool planning = true;           // nearest call first and taken orders batched; else first seen
    float videoRate = 0.0f;         // chance of taking an offered rewarded video (0: never watches)

    // 0 = a distracted beginner, 1 = an expert; 0.7 is the default player.
    static AutopilotSkill FromLevel(float x);
};

class Autopilot {
public:
    Autopilot(World& world, AutopilotSkill skill, std::uint64_t seed);

    void BeforeTick();
    // The flight (level index) to pick in the mode selection; none (-1): menus are left alone.
    void SetFlightToBoard(int level) { boardLevel_ = level; }

    // The flight's result panel is up (or its flags are set).
    bool Finished() const { return finished_; }

private:
    struct Target {
        Ref<SceneObject> object;
        Ref<CustomerBehavior> who;
        bool serve = false;
        bool marker = false;  // a tutorial marker to walk onto
    };

    bool Ready() const { return gameTime_ >= nextAction_; }
    void Acted();
    bool HandlePanels();
    // The consent screen and the selection scene's panels; true while one of them is up.
    bool HandleMenus();
    // Whether to take the video offer `offer` (decided once per offer and flight).
    bool TakesVideo(int offer);
    // A rewarded video is on screen, or the one asked for has not ended yet.
    static bool VideoOnScreen();
    void PrepareItems();
    void ChooseTarget();
    void Walk();
    static bool Visible(const SceneObject* o);

    World& world_;
    GuidancePilot guidance_;
    // Kept from tick to tick; made again only when objects come or go (ObjectsWith.h).
    ObjectsWith<CustomerBehavior> passengers_;
    ObjectsWith<InventorySlot> slots_;
    std::vector<int> wanted_;  // taken orders per food id, for the pass over the galley
    AutopilotSkill skill_;
    std::mt19937_64 rng_;
    double gameTime_ = 0;
    double nextAction_ = 0;
    bool pointerDown_ = false;
    bool finished_ = false;
    Target target_;
    double atTargetSince_ = -1;
    double backOffUntil_ = -1;
    int boardLevel_ = -1;
    std::map<int, bool> videoChoice_;  // offer -> watch, drawn once
    bool watchClicked_ = false;        // the extra-time video was asked for
    bool starVideoAsked_ = false;
};

}  // namespace cab::app
