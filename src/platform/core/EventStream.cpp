/*
 * Passes each event to the sinks in the order they were added. One mutex guards the shared state
 * and stays held while a sink runs, so a sink must not call back into these methods.
 */
#include "platform/core/EventStream.h"

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace cab {

namespace {
struct Sinks {
    std::mutex mutex;
    std::vector<std::pair<int, EventStream::Sink>> sinks;
    std::deque<nlohmann::json> early;  // emitted while nobody listened
    int next = 1;
};
Sinks& State() {
    static Sinks s;
    return s;
}
}  // namespace

void EventStream::Emit(const nlohmann::json& event) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.sinks.empty()) {
        // At 256 held events the oldest goes, so the newest survive.
        if (s.early.size() == EventStream::kEarlyEvents) s.early.pop_front();
        s.early.push_back(event);
        return;
    }
    for (auto& [id, sink] : s.sinks) sink(event);
}

int EventStream::AddSink(Sink sink, bool early) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (early)
        for (const auto& event : s.early) sink(event);
    // Forgotten even when this sink did not ask for them.
    s.early.clear();
    s.sinks.emplace_back(s.next, std::move(sink));
    return s.next++;
}

void EventStream::RemoveSink(int handle) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [&](auto& p) { return p.first == handle; });
}

}  // namespace cab
