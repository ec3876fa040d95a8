#pragma once
// Keeps what libraries print straight to the process's standard error while it is alive out of
// the console: the sound libraries probe for devices and, on a machine without a sound card, print
// a dozen lines of their own that say nothing a player can act on. What was printed meanwhile is
// kept and can be read with Text(). Only for short calls on the main thread at start-up: output of
// other threads in that moment is caught too.
#include <string>

namespace cab::frontend {

class StderrQuiet {
public:
    StderrQuiet();
    ~StderrQuiet();
    StderrQuiet(const StderrQuiet&) = delete;
    StderrQuiet& operator=(const StderrQuiet&) = delete;

    // What was written to standard error so far; ends the capture.
    std::string Text();

private:
    void Restore();
    int saved_ = -1;
    int file_ = -1;
};

}  // namespace cab::frontend
