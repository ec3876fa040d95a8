#pragma once
// The tray's two labels: slots in use and "/" capacity.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class Text;
}

class TraySlotUI : public cab::Component {
public:
    cab::Ref<cab::Text> TotalNumeberofSlotsInTray;
    cab::Ref<cab::Text> NumberofUsedSlot;

    void Start() override;
    void DisplayTrayUI();

    CAB_COMPONENT(TraySlotUI, cab::Component);
};
