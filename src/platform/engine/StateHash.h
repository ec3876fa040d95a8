#pragma once
// A fingerprint of the running scene's state, the same for the same state in the window and
// headless: two runs that hash alike at a tick play alike from there (a replay's check, a resume's).
//
// It covers every object of the loaded scene (not those kept across loads, which earlier scenes
// made): name, tag and active flag, every component's class, enabled flag and stored fields (not
// computed properties) in declared order, the transforms (position, rotation, scale); the delayed
// calls waiting for those objects; and the position of the random stream. It leaves out what only
// says how the scene looks on this screen: rect transforms and canvases (laid out for the window's
// size) and the transform of an object that the pass before each picture adjusts (a component with
// OnWillRenderObject), which headless runs never call.
#include <cstdint>
#include <string>

namespace cab {

class World;

struct StateHash {
    // The text that is hashed, one line per object and per pending call (for finding where two
    // runs part).
    static std::string Text(const World& world);
    static std::uint64_t Of(const World& world);
    // As 16 hexadecimal digits.
    static std::string Hex(std::uint64_t hash);
};

}  // namespace cab
