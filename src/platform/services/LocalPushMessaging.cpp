/*
 * Simulates push registration and message delivery. The first listener of either kind makes
 * StartLocked schedule IssueToken, once per object; the token then goes to token listeners one by
 * one by id, while messages are emitted on a shared signal. Listeners are called from tasks posted
 * to the worker, not from the calls that add them or inject a message. mutex_ guards the token,
 * the id list and the waiting messages.
 */
#include "platform/services/LocalPushMessaging.h"

#include <fmt/format.h>

namespace cab::services {

// A given seed fixes the generator's starting state; without one, it comes from
// std::random_device.
LocalPushMessaging::LocalPushMessaging(PushSettings settings, std::optional<std::uint32_t> seed)
    : LocalService("push"), settings_(settings), random_(seed ? *seed : std::random_device{}()) {
    journal_.Record("started", {{"token_delay", settings_.tokenDelay}});
}

LocalPushMessaging::~LocalPushMessaging() {
    worker_.Stop();
}

void LocalPushMessaging::StartLocked() {
    if (started_) return;
    started_ = true;
    journal_.Record("registration_started");
    worker_.PostAfter(settings_.tokenDelay, [this] { IssueToken(); });
}

void LocalPushMessaging::IssueToken() {
    std::lock_guard lock(mutex_);
    // The shape of a real registration token: an instance part, a colon, a long opaque part.
    const auto part = [&] { return random_(); };
    // Five 64-bit draws, each padded to 16 hex digits: 16 + 1 + 64 = 81 characters.
    std::string token =
        fmt::format("{:016x}:{:016x}{:016x}{:016x}{:016x}", part(), part(), part(), part(), part());
    ServiceJournal::AddSecret(token);
    journal_.Record("token_received", {{"token", Mask(token)}, {"length", token.size()}});
    token_ = token;
    // One delivery per listener: those here now get this one, later ones get theirs when they
    // subscribe. Both are decided under the lock, so nobody gets the token twice.
    for (ListenerId id : tokenIds_) DeliverTokenLocked(id);
}

void LocalPushMessaging::DeliverTokenLocked(ListenerId id) {
    worker_.Post([this, id, token = *token_] { tokenListeners_.EmitTo(id, token); });
}

ListenerId LocalPushMessaging::AddTokenListener(TokenListener listener) {
    std::lock_guard lock(mutex_);
    const ListenerId id = tokenListeners_.Add(std::move(listener));
    tokenIds_.push_back(id);
    journal_.Record("token_listener_added");
    StartLocked();
    // Without a token yet, the id just added to tokenIds_ waits for IssueToken.
    if (token_) DeliverTokenLocked(id);
    return id;
}

void LocalPushMessaging::RemoveTokenListener(ListenerId id) {
    {
        std::lock_guard lock(mutex_);
        // Taken out first, so an IssueToken that runs after this posts nothing for the id.
        std::erase(tokenIds_, id);
    }
    tokenListeners_.Remove(id);  // outside the lock: it may wait for a delivery in progress
}

ListenerId LocalPushMessaging::AddMessageListener(MessageListener listener) {
    std::lock_guard lock(mutex_);
    const ListenerId id = messageListeners_.Add(std::move(listener));
    journal_.Record("message_listener_added");
    StartLocked();
    // Messages kept while nobody listened are posted in arrival order. Holding the lock keeps
    // InjectMessage from slipping a newer one in between.
    for (auto& m : waiting_) worker_.Post([this, m = std::move(m)] { messageListeners_.Emit(m); });
    waiting_.clear();
    return id;
}

void LocalPushMessaging::RemoveMessageListener(ListenerId id) {
    messageListeners_.Remove(id);
}

void LocalPushMessaging::InjectMessage(PushMessage message) {
    std::lock_guard lock(mutex_);
    // The journal gets the number of data entries, not their keys or contents.
    journal_.Record("message_received", {{"from", message.from},
                                         {"message_id", message.messageId},
                                         {"title", message.title},
                                         {"data_keys", message.data.size()}});
    if (messageListeners_.Size() == 0) {
        waiting_.push_back(std::move(message));
        return;
    }
    worker_.Post([this, m = std::move(message)] { messageListeners_.Emit(m); });
}

bool LocalPushMessaging::HasToken() const {
    std::lock_guard lock(mutex_);
    return token_.has_value();
}

}  // namespace cab::services
