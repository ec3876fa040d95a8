#pragma once
// The tests' own virtual display: an Xvfb server that this test program starts on a free display
// number the first time a test needs one, points DISPLAY at, and stops when the program ends
// (it also stops when the program dies: the server is told to end with its parent). A test that
// draws never depends on a display of the machine, and never leaves a server behind.
#include <string>

namespace cab::testing {

class VirtualDisplay {
public:
    // Starts the server once (1280 x 720, 24 bits); false, with the reason in `why`, when it
    // cannot (no Xvfb installed).
    static bool Ensure(std::string* why = nullptr);
    // Stops the server, if this program started one.
    static void Stop();
};

}  // namespace cab::testing
