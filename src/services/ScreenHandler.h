#pragma once
// Tells the live Analytics_Handler when its screen is shown (values[0]) and hidden (values[1]).
#include <string>
#include <vector>

#include "platform/scene/BoundEvent.h"
#include "platform/scene/Component.h"

class ScreenHandler : public cab::Component {
public:
    std::vector<std::string> values;
    cab::BoundEvent My_Event;  // never invoked

    void OnEnable() override;
    void OnDisable() override;
    void SendLog(std::string value);

    CAB_COMPONENT(ScreenHandler, cab::Component) {
        t.Field("values", &ScreenHandler::values);
        t.Field("My_Event", &ScreenHandler::My_Event);
        t.Method("SendLog", &ScreenHandler::SendLog);
    }

private:
    void Report(std::size_t index, const char* when);
};
