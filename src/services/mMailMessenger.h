#pragma once
// The feedback mail: opens the player's mail program with a prepared subject and a body that
// carries the device's model and operating system.
#include <string>

#include "platform/scene/Component.h"

class mMailMessenger : public cab::Component {
public:
    static constexpr const char* kSubject = "FEEDBACK/SUGGESTION - Cabinora";

    void SendEmail();
    // Form-encodes `url` (UTF-8 bytes; letters, digits and "-._*" stay, a space becomes "+",
    // the rest %XX), then writes every "+" as "%20": a plus sign of the input was encoded as
    // %2B first, so it stays a plus sign for the mail program.
    static std::string MyEscapeURL(const std::string& url);
    // "mailto:" + address + "?subject=" + the escaped subject + "&body=" + the escaped body.
    static std::string FeedbackURL(const std::string& address);

    CAB_COMPONENT(mMailMessenger, cab::Component);
};
