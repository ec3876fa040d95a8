#include "services/interdelay.h"

#include "platform/core/Debug.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "services/AdsManagerWrapper.h"
#include "services/PlacementSupport.h"

void interdelay::Start() {
    cab::Button* button = GetComponent<cab::Button>();
    if (!button) {
        cab::Debug::LogError("interdelay on " + gameObject().Path() +
                             ": no Button on this object to listen to");
        return;
    }
    // The button lives and dies with this object, so the listener cannot outlive this component.
    button->onClick.AddListener([this] { Delay(); });
}

void interdelay::Delay() {
    if (AdsManagerWrapper* ads = LiveFacade("interdelay")) ads->InterstitialHandler("", "");
}
