#pragma once
// The push-messaging service: a registration token and incoming messages. The service starts
// when the first listener subscribes; a listener that subscribes later still gets the token, and
// messages that arrive before anyone listens wait for the first message listener.
// The token is a secret: never log it.
#include <functional>
#include <map>
#include <string>

#include "platform/services/Signal.h"

namespace cab::services {

struct PushMessage {
    std::string from;
    std::string messageId;
    std::string title;
    std::string body;
    std::map<std::string, std::string> data;
};

class PushMessaging {
public:
    using TokenListener = std::function<void(const std::string& token)>;
    using MessageListener = std::function<void(const PushMessage&)>;

    virtual ~PushMessaging() = default;
    // Listeners run on the service's thread.
    virtual ListenerId AddTokenListener(TokenListener listener) = 0;
    virtual void RemoveTokenListener(ListenerId id) = 0;
    virtual ListenerId AddMessageListener(MessageListener listener) = 0;
    virtual void RemoveMessageListener(ListenerId id) = 0;
};

}  // namespace cab::services
