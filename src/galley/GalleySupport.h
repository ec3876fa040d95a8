#pragma once
// Small calls the galley makes into other parts of the game, each guarded in one place.
#include <string>

class GalleySupport {
public:
    // Plays a catalogue sound when the sound catalogue exists.
    static void PlaySound(const std::string& name);
    // Whether the active scene is the tutorial flight ("TutorialMode").
    static bool InTutorialScene();
    // Renumbers the queue's bars (Inventory_Icons::clearItems) when that component exists.
    static void RenumberBars();
};
