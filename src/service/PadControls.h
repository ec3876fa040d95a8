#pragma once
// The flight on a game controller: the left stick walks, the right stick turns the camera, LB and
// RB pick an item in the galley (the pick wears the focus ring) and X prepares it, A serves, Y
// changes the view, Back shows the controls. While a panel is open the pad is the panel's (the
// d-pad moves its focus, A presses, see EventSystem), and Start pauses (the window's pause key).
#include <string>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"

class PadControls : public cab::Component {
public:
    cab::Ref<cab::Button> Serve;
    cab::Ref<cab::Button> View;
    cab::Ref<cab::Button> ShowControls;
    cab::Ref<cab::SceneObject> GalleyItems;  // the galley's item slots, one Button each
    cab::Ref<cab::ScrollRect> GalleyScroll;  // scrolled to keep the pick in view
    std::string walkX = "Horizontal", walkY = "Vertical";
    std::string turnX = "Horizontal2", turnY = "Vertical2";
    float turnSpeed = 0.3f;  // camera axis units per tick with the stick pushed fully

    void Update() override;
    // Moves the galley pick by `step` slots (round at the ends); the first pick is the first slot.
    void PickGalleyItem(int step);
    cab::Selectable* picked() const;

    CAB_COMPONENT(PadControls, cab::Component) {
        t.Field("Serve", &PadControls::Serve);
        t.Field("View", &PadControls::View);
        t.Field("ShowControls", &PadControls::ShowControls);
        t.Field("GalleyItems", &PadControls::GalleyItems);
        t.Field("GalleyScroll", &PadControls::GalleyScroll);
        t.Field("walkX", &PadControls::walkX);
        t.Field("walkY", &PadControls::walkY);
        t.Field("turnX", &PadControls::turnX);
        t.Field("turnY", &PadControls::turnY);
        t.Field("turnSpeed", &PadControls::turnSpeed);
        t.Method("PickGalleyItem", &PadControls::PickGalleyItem);
    }

private:
    void Write(const std::string& axis, float value, float& written);
    void ShowPick(bool on);
    void KeepInView(const cab::Button& pick);

    cab::Ref<cab::Button> pick_;
    float written_[4] = {0, 0, 0, 0};
};
