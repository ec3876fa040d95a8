#pragma once
// The run's audit stream: log lines and service events as JSON objects. The headless runner
// forwards them to standard output as {"event": ...} lines; tests subscribe to inspect them.
#include <functional>
#include <nlohmann/json.hpp>

namespace cab {

class EventStream {
public:
    using Sink = std::function<void(const nlohmann::json&)>;
    // Thread-safe: services emit from worker threads.
    static void Emit(const nlohmann::json& event);
    // Returns a handle for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int handle);
};

}  // namespace cab
