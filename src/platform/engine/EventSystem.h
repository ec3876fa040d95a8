#pragma once
// Keyboard and game-controller use of the UI, as players expect it of menus: a focused control,
// moved by the arrow keys or the d-pad (to the nearest control that way) and by Tab (the next one in
// scene order, round at the end); Return, Space or the pad's A presses it, Escape or B invokes the
// newest open NavigationGroup's onCancel.
// While a NavigationGroup is open, only the controls inside the newest one take the focus, so a
// dialog over a panel keeps the keyboard to itself. One per scene that wants it; the front end
// draws the focus, automation reads `currentSelected` and presses keys like a player.
#include <memory>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/engine/ObjectsWith.h"
#include "platform/scene/Component.h"
#include "platform/ui/NavigationGroup.h"
#include "platform/ui/Selectable.h"

namespace cab {

enum class MoveDirection { Left, Right, Up, Down };

class EventSystem final : public Component {
public:
    static inline Ref<EventSystem> current;
    Ref<Selectable> currentSelected;
    // Only the controls of an open NavigationGroup take the focus; with none open the keyboard is
    // left to the game (a flight walks with the arrow keys), and so are the pad's buttons; a focus
    // the game sets then (SetSelected) stays while its control can take it.
    bool groupsOnly = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The newest open group, or nullptr when none is open.
    NavigationGroup* TopGroup() const;
    // The controls that may take the focus now, in scene order.
    std::vector<Selectable*> Candidates() const;
    // Keeps the focus on a candidate (the group's first, else the first) when it has gone.
    void Refresh();
    bool Move(MoveDirection direction);
    bool Next(bool backwards = false);
    // Presses the focused control (a Button or a Toggle); false when nothing was pressed.
    bool Submit();
    // Invokes the newest open group's onCancel; false when no group is open.
    bool Cancel();
    void SetSelected(Selectable* selectable) { currentSelected = selectable; }

    CAB_COMPONENT(EventSystem, Component) {
        t.Field("currentSelected", &EventSystem::currentSelected);
        t.Field("groupsOnly", &EventSystem::groupsOnly);
        t.Method("Submit", &EventSystem::Submit);
        t.Method("Cancel", &EventSystem::Cancel);
        t.Method("Refresh", &EventSystem::Refresh);
    }

private:
    // The world's groups and controls, kept between ticks (Refresh runs every tick).
    struct Kept {
        explicit Kept(World& w) : world(&w), groups(w), controls(w) {}
        World* world;
        ObjectsWith<NavigationGroup> groups;
        ObjectsWith<Selectable> controls;
    };
    Kept& Lists() const;

    Ref<NavigationGroup> lastTop_;
    mutable std::unique_ptr<Kept> kept_;
};

}  // namespace cab
