#pragma once
// The receiving half of the screen-tracking pair (with ScreenHandler). It reports nothing yet:
// only an empty value is remarked on.
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/BoundEvent.h"
#include "platform/scene/Component.h"

class Analytics_Handler : public cab::Component {
public:
    static inline cab::Ref<Analytics_Handler> Instance;
    cab::BoundEvent m_MyEvents;  // bound in the scene data, never invoked

    void Awake() override;
    void OnDestroy() override;
    void Analytic_Type(std::string value);

    CAB_COMPONENT(Analytics_Handler, cab::Component) {
        t.Field("m_MyEvents", &Analytics_Handler::m_MyEvents);
        t.Method("Analytic_Type", &Analytics_Handler::Analytic_Type);
    }
};
