#pragma once
// The push-messaging service without the network: the first subscription starts it, a random
// registration token arrives after the configured delay, and tests (or the automation) inject
// messages. The token is registered as a secret, so no line or event ever shows it.
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/services/LocalService.h"
#include "platform/services/PushMessaging.h"
#include "platform/services/ServiceSettings.h"

namespace cab::services {

class LocalPushMessaging final : public PushMessaging, public LocalService {
public:
    explicit LocalPushMessaging(PushSettings settings, std::optional<std::uint32_t> seed = std::nullopt);
    ~LocalPushMessaging() override;

    ListenerId AddTokenListener(TokenListener listener) override;
    void RemoveTokenListener(ListenerId id) override;
    ListenerId AddMessageListener(MessageListener listener) override;
    void RemoveMessageListener(ListenerId id) override;

    // A message arrives from the service; it waits for a message listener when there is none.
    void InjectMessage(PushMessage message);
    bool HasToken() const;

private:
    void StartLocked();
    void IssueToken();
    void DeliverTokenLocked(ListenerId id);

    PushSettings settings_;
    mutable std::mutex mutex_;
    std::mt19937_64 random_;
    bool started_ = false;
    std::optional<std::string> token_;
    std::vector<ListenerId> tokenIds_;
    std::vector<PushMessage> waiting_;
    Signal<const std::string&> tokenListeners_;
    Signal<const PushMessage&> messageListeners_;
};

}  // namespace cab::services
