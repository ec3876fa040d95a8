#pragma once
// The headless game: automation requests from a stream (standard input or a --script file), one
// response line each on standard output, in order. Log lines and service events (everything the
// EventStream carries; the log forwards to it) go out as {"event": {...}} lines, on standard
// output between responses, or on standard error with quietEvents. The run ends at the end of the
// input, on "quit", or when the game quits.
#include <cstdio>
#include <istream>
#include <mutex>
#include <string>

#include "app/AutomationServer.h"

namespace cab::app {

class HeadlessRunner {
public:
    // Starts forwarding events at once, so that a first scene loaded before Run reports too.
    HeadlessRunner(AutomationServer& server, std::FILE* out, std::FILE* events);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Returns the process exit code (0).
    int Run(std::istream& in);
    // The longest request line answered; a longer one gets an error response.
    static constexpr size_t kMaxLineBytes = 1u << 20;

private:
    void WriteLine(std::FILE* to, const std::string& line);

    AutomationServer& server_;
    std::FILE* out_;
    std::FILE* events_;
    std::mutex mutex_;  // events come from worker threads too; lines never interleave
    int sink_ = 0;
};

}  // namespace cab::app
