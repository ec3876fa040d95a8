/*
 * Turns the enabling and disabling of its object into analytics events. Both callbacks go through
 * Report, which picks the text by position in the component's own list. SendLog bypasses that list
 * and forwards the caller's text.
 */
#include "services/ScreenHandler.h"

#include "platform/core/Debug.h"
#include "platform/scene/SceneObject.h"
#include "services/Analytics_Handler.h"

void ScreenHandler::OnEnable() {
    Report(0, "shown");
}

void ScreenHandler::OnDisable() {
    Report(1, "hidden");
}

// No handler means a silent return, while a list that is too short is logged: with one value,
// showing sends values[0] and hiding logs an error.
void ScreenHandler::Report(std::size_t index, const char* when) {
    Analytics_Handler* handler = Analytics_Handler::Instance.Get();
    if (!handler) return;
    if (index >= values.size()) {
        cab::Debug::LogError("ScreenHandler on " + gameObject().Path() + ": no values[" +
                             std::to_string(index) + "] to report the screen " + when + " (" +
                             std::to_string(values.size()) + " values)");
        return;
    }
    handler->Analytic_Type(values[index]);
}

void ScreenHandler::SendLog(std::string value) {
    if (Analytics_Handler* handler = Analytics_Handler::Instance.Get())
        handler->Analytic_Type(std::move(value));
    else
        cab::Debug::LogError("ScreenHandler: no Analytics_Handler in this scene for SendLog");
}
