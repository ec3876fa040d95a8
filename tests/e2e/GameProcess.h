#pragma once
// The cabinora program running headless as a child process, driven line by line through its
// standard input and output: one request, one response, with the event lines that come between
// them kept aside. It can be killed outright (SIGKILL) to test what survives a crash.
#include <sys/types.h>

#include <BuildPaths.h>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace gameflight {

class GameProcess {
public:
    // Starts `CABINORA_BINARY --headless` with `args` (in a window on $DISPLAY when not `headless`:
    // it then ticks by itself at 60 Hz besides the ticks asked for); standard error goes to `errFile`.
    GameProcess(const std::vector<std::string>& args, const std::string& errFile, bool headless = true);
    ~GameProcess();  // kills the process if it still runs
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Sends one request and waits (at most `timeoutSeconds`) for its response. A closed or silent
    // process gives {"ok": false, "error": ...} rather than blocking the test.
    cab::Json Send(const cab::Json& request, int timeoutSeconds = 60);
    // Every {"event": ...} line read so far, in order (the inner objects).
    const std::vector<cab::Json>& events() const { return events_; }
    // The "name" of every event-analytics event seen so far.
    std::vector<std::string> AnalyticsEvents() const;

    // SIGKILL, then reaps it. Nothing of the game's shutdown runs.
    void Kill();
    // Sends "quit" and waits for the exit; returns the exit code (-1 when killed or timed out).
    int Quit(int timeoutSeconds = 30);
    // Waits for the process to end by itself, its standard input left open; returns the exit code
    // (-1 when it did not end in time, and it is then killed).
    int WaitForExit(int timeoutSeconds = 30);

private:
    // One line of standard output, or false on end of file or timeout.
    bool ReadLine(std::string& line, int timeoutSeconds);
    void Reap(bool kill);

    pid_t pid_ = -1;
    int in_ = -1;   // its standard input
    int out_ = -1;  // its standard output
    std::string buffer_;
    std::vector<cab::Json> events_;
};

}  // namespace gameflight
