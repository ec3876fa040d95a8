#include "app/HeadlessRunner.h"

#include "platform/core/Debug.h"
#include "platform/core/EventStream.h"

namespace cab::app {

HeadlessRunner::HeadlessRunner(AutomationServer& server, std::FILE* out, std::FILE* events)
    : server_(server), out_(out), events_(events) {
    // The log reaches the stream as events; a console copy would only repeat it.
    Debug::SetConsoleEnabled(false);
    // Lines logged before this runner existed (the service settings are read when the game host
    // starts) are delivered first.
    sink_ = EventStream::AddSink(
        [this](const nlohmann::json& e) {
            nlohmann::json line{{"event", e}};
            WriteLine(events_, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        },
        /*early=*/true);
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

namespace {

// One line of at most `max` bytes; a longer one is read to its end and reported by `tooLong`
// (its length), so a line that never ends cannot fill the memory.
bool ReadBoundedLine(std::istream& in, std::string& line, size_t max, size_t& tooLong) {
    line.clear();
    tooLong = 0;
    std::streambuf* buf = in.rdbuf();
    size_t length = 0;
    for (;;) {
        int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return length > 0;
        }
        if (c == '\n') break;
        if (++length <= max)
            line.push_back(static_cast<char>(c));
        else
            line.clear();
    }
    if (length > max) tooLong = length;
    return true;
}

}  // namespace

int HeadlessRunner::Run(std::istream& in) {
    std::string line;
    size_t tooLong = 0;
    while (!server_.quitRequested() && ReadBoundedLine(in, line, kMaxLineBytes, tooLong)) {
        if (tooLong) {
            WriteLine(out_,
                      AutomationServer::Dump(Json{
                          {"ok", false},
                          {"error", "request line of " + std::to_string(tooLong) +
                                        " bytes refused (at most " + std::to_string(kMaxLineBytes) + ")"}}));
            continue;
        }
        if (!AutomationServer::IsRequestLine(line)) continue;
        WriteLine(out_, server_.Handle(line));
    }
    return 0;
}

}  // namespace cab::app
