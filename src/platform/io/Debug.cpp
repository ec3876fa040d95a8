#include "platform/core/Debug.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/EventStream.h"
#include "platform/core/RichText.h"
#include "platform/io/DataFolder.h"

namespace cab {

namespace {

constexpr const char* kRunLogName = "run.log";

// Writes to stderr, turning rich text into colour on a terminal and dropping the tags elsewhere,
// so that redirected output and CI logs stay readable.
class ConsoleSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    ConsoleSink() : colour_(WantsColour()) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::string_view payload(msg.payload.data(), msg.payload.size());
        std::string shown = colour_ ? RichText::ToAnsi(payload) : RichText::Strip(payload);
        spdlog::details::log_msg copy(msg);
        copy.payload = spdlog::string_view_t(shown.data(), shown.size());
        spdlog::memory_buf_t line;
        formatter_->format(copy, line);
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    void flush_() override { std::fflush(stderr); }

private:
    static bool WantsColour() {
        if (!::isatty(STDERR_FILENO) || std::getenv("NO_COLOR")) return false;
        const char* term = std::getenv("TERM");
        return !(term && std::strcmp(term, "dumb") == 0);
    }
    bool colour_;
};

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Info:
            break;
    }
    return spdlog::level::info;
}

struct ListenerEntry {
    int handle;
    Debug::Listener fn;
    bool removed = false;
};

struct DebugState {
    std::mutex mutex;  // guards the logger and the folder it writes in
    std::shared_ptr<ConsoleSink> console = std::make_shared<ConsoleSink>();
    std::atomic<LogLevel> consoleLevel{LogLevel::Warning};
    std::atomic<bool> consoleOn{true};
    std::shared_ptr<spdlog::logger> logger;
    std::uint64_t generation = 0;

    // Recursive: a listener may log or remove itself on the thread that is dispatching.
    std::recursive_mutex listenerMutex;
    std::vector<std::shared_ptr<ListenerEntry>> listeners;
    int nextHandle = 1;
};

DebugState& State() {
    // Never destroyed: anything may log while the process exits.
    static DebugState* s = [] {
        auto* state = new DebugState;
        state->console->set_pattern("[%H:%M:%S.%e] [%l] %v");
        LogLevel start = LogLevel::Warning;
        if (const char* env = std::getenv("CABINORA_LOG_LEVEL");
            env && *env && !Debug::ParseLevel(env, start))
            std::fprintf(stderr,
                         "CABINORA_LOG_LEVEL=%s is not a log level (info, warning, error); using warning\n",
                         env);
        state->consoleLevel = start;
        state->console->set_level(ToSpdlog(start));
        return state;
    }();
    return *s;
}

// The logger for the current data folder; a moved folder gets its run log reopened there.
// `failure` receives why the run log could not be opened, once per folder.
std::shared_ptr<spdlog::logger> CurrentLogger(std::string& failure) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::uint64_t generation = DataFolder::Generation();
    if (s.logger && generation == s.generation) return s.logger;

    s.generation = generation;
    std::vector<spdlog::sink_ptr> sinks{s.console};
    try {
        auto file =
            std::make_shared<spdlog::sinks::basic_file_sink_mt>(DataFolder::Resolve(kRunLogName).string(),
                                                                /*truncate=*/false);
        file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        sinks.push_back(std::move(file));
    } catch (const std::exception& e) {
        failure = std::string("run log unavailable, logging without it: ") + e.what();
    }
    s.logger = std::make_shared<spdlog::logger>("cabinora", sinks.begin(), sinks.end());
    s.logger->set_level(spdlog::level::trace);
    // Every line reaches the file at once: the run log matters most when the process dies.
    s.logger->flush_on(spdlog::level::trace);
    return s.logger;
}

thread_local int dispatchDepth = 0;
thread_local bool inEventStream = false;

void Dispatch(LogLevel level, const std::string& line) {
    auto& s = State();
    std::lock_guard lock(s.listenerMutex);
    auto listeners = s.listeners;  // a listener may add or remove listeners
    for (auto& entry : listeners) {
        if (entry->removed) continue;
        try {
            entry->fn(level, line);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "log listener %d failed: %s\n", entry->handle, e.what());
        } catch (...) {
            std::fprintf(stderr, "log listener %d failed\n", entry->handle);
        }
    }
}

}  // namespace

const char* Debug::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Info:
            break;
    }
    return "info";
}

void Debug::Write(LogLevel level, std::string_view text) {
    std::string failure;
    auto logger = CurrentLogger(failure);
    if (!failure.empty()) Write(LogLevel::Error, failure);
    logger->log(ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));

    // A listener that logs still reaches the sinks, but cannot send the dispatch round in circles.
    if (dispatchDepth >= 4) return;
    ++dispatchDepth;
    std::string line(text);
    Dispatch(level, line);
    // EventStream calls its sinks under its own lock; a sink that logs must not re-enter it.
    if (!inEventStream) {
        inEventStream = true;
        try {
            EventStream::Emit({{"type", "log"}, {"level", LevelName(level)}, {"text", line}});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "event stream rejected a log line: %s\n", e.what());
        }
        inEventStream = false;
    }
    --dispatchDepth;
}

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}

int Debug::AddListener(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.listenerMutex);
    int handle = s.nextHandle++;
    s.listeners.push_back(std::make_shared<ListenerEntry>(ListenerEntry{handle, std::move(listener)}));
    return handle;
}

void Debug::RemoveListener(int handle) {
    auto& s = State();
    std::lock_guard lock(s.listenerMutex);
    for (auto& entry : s.listeners)
        if (entry->handle == handle) entry->removed = true;
    std::erase_if(s.listeners, [](const auto& e) { return e->removed; });
}

namespace {
void ApplyConsoleLevel() {
    auto& s = State();
    s.console->set_level(s.consoleOn ? ToSpdlog(s.consoleLevel) : spdlog::level::off);
}
}  // namespace

void Debug::SetConsoleEnabled(bool enabled) {
    State().consoleOn = enabled;
    ApplyConsoleLevel();
}

void Debug::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
    ApplyConsoleLevel();
}

LogLevel Debug::ConsoleLevel() {
    return State().consoleLevel;
}

bool Debug::ParseLevel(std::string_view name, LogLevel& out) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "info" || lower == "verbose")
        out = LogLevel::Info;
    else if (lower == "warning" || lower == "warn")
        out = LogLevel::Warning;
    else if (lower == "error")
        out = LogLevel::Error;
    else
        return false;
    return true;
}

}  // namespace cab
