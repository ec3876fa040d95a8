#include "app/HeadlessRunner.h"

#include "platform/core/Debug.h"
#include "platform/core/EventStream.h"

namespace cab::app {

HeadlessRunner::HeadlessRunner(AutomationServer& server, std::FILE* out, std::FILE* events)
    : server_(server), out_(out), events_(events) {
    // The log reaches the stream as events; a console copy would only repeat it.
    Debug::SetConsoleEnabled(false);
    sink_ = EventStream::AddSink([this](const nlohmann::json& e) {
        nlohmann::json line{{"event", e}};
        WriteLine(events_, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    });
}

HeadlessRunner::~HeadlessRunner() {
    EventStream::RemoveSink(sink_);
    Debug::SetConsoleEnabled(true);
}

void HeadlessRunner::WriteLine(std::FILE* to, const std::string& line) {
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

int HeadlessRunner::Run(std::istream& in) {
    std::string line;
    while (!server_.quitRequested() && std::getline(in, line)) {
        if (!AutomationServer::IsRequestLine(line)) continue;
        WriteLine(out_, server_.Handle(line));
    }
    return 0;
}

}  // namespace cab::app
