#pragma once
// The record that engine test fixtures write their calls into ("Seat.Awake", "Cart.OnTriggerEnter
// Seat"), so a test can compare the exact order the engine called them in.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace cab {

using Lines = std::vector<std::string>;

class CallLog {
public:
    static void Add(std::string line) { Store().push_back(std::move(line)); }
    static void Clear() { Store().clear(); }
    static const Lines& All() { return Store(); }
    // Everything recorded so far, and a fresh start.
    static Lines Take() {
        Lines out;
        out.swap(Store());
        return out;
    }
    // Taken, leaving out the lines that contain any of `noise` (e.g. per-tick Update lines).
    static Lines TakeWithout(std::initializer_list<std::string_view> noise) {
        Lines out;
        for (auto& l : Take())
            if (std::none_of(noise.begin(), noise.end(),
                             [&](std::string_view n) { return l.find(n) != std::string::npos; }))
                out.push_back(l);
        return out;
    }
    static long Count(std::string_view line) { return std::count(Store().begin(), Store().end(), line); }

private:
    static Lines& Store() {
        static Lines lines;
        return lines;
    }
};

}  // namespace cab
