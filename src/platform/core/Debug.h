#pragma once
// The platform log. Every line goes to "run.log" in the data folder, to the listeners added here and
// to the EventStream as {"type":"log","level":...,"text":...}; the console (stderr) shows the lines
// from its level up (warnings, unless set otherwise).
// Rich-text markup (<color=red>...</color>, <b>) is kept exactly in the file, the listeners and the
// event stream; the console shows it as colour on a terminal and without the tags otherwise.
// Thread-safe: services log from worker threads.
#include <functional>
#include <string>
#include <string_view>

namespace cab {

enum class LogLevel { Info, Warning, Error };

class Debug {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Listeners run on the logging thread. Once RemoveListener returns, the listener is not running
    // and is never called again, so it may capture locals of the caller.
    static int AddListener(Listener listener);
    static void RemoveListener(int handle);

    // Switches the console copy off (the file, listeners and event stream still get every line).
    static void SetConsoleEnabled(bool enabled);
    // The least level the console shows; warnings by default, so that a normal run's console holds
    // what needs attention while the run log keeps every line. $CABINORA_LOG_LEVEL sets the start
    // value ("info", "warning", "error").
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();
    // "info", "warning" or "error" (also "warn", "verbose"), any case; false for anything else.
    static bool ParseLevel(std::string_view name, LogLevel& out);

    // "info", "warning", "error": the level names of the file and the event stream.
    static const char* LevelName(LogLevel level);
};

}  // namespace cab
