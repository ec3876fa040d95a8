#pragma once
// The run's audit stream: log lines and service events as JSON objects. The headless runner
// forwards them to standard output as {"event": ...} lines; tests subscribe to inspect them.
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>

namespace cab {

class EventStream {
public:
    using Sink = std::function<void(const nlohmann::json&)>;
    // Thread-safe: services emit from worker threads.
    static void Emit(const nlohmann::json& event);
    // Returns a handle for RemoveSink. With `early`, the sink first gets the events emitted while
    // no sink listened (start-up, before a client could: settings errors, for one), the last
    // kEarlyEvents of them, once; they are then forgotten.
    static int AddSink(Sink sink, bool early = false);
    static constexpr std::size_t kEarlyEvents = 256;
    static void RemoveSink(int handle);
};

}  // namespace cab
