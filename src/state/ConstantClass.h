#pragma once
// Process-wide state of the running game. Static fields only: they live from process start to exit,
// survive scene loads and are never saved (what must survive a restart goes to the SettingsStore,
// see SavedKeys.h). Nothing resets them as a whole; the level flow clears the per-flight flags.
#include <string>

#include "platform/core/ClassInfo.h"

class ConstantClass {
public:
    static inline int LevelNumber = 0;  // 0-based; texts shown to players and services use +1
    static inline bool isPaused = false;
    static inline bool isLevelFailed = false;
    static inline bool isLevelCompleted = false;
    static inline int SelectedCharacterIndex = 0;
    static inline int NumberofTimesLevelCompleted = 0;
    static inline int CurrentWorldIndex = 0;
    static inline int RateUsCount = 0;
    static inline int LevelFailedCount = 0;
    static inline int LevelCompleteCount = 0;
    static inline bool IsSoundDisable = false;
    static inline bool EnableInput = false;
    static inline bool isMeetUp = false;
    static inline std::string WorldName;
    static inline int SceneNumber = 0;  // 1 gameplay flight, 2 tutorial flight, 0 inventory screen
    static inline bool IsInInteraction = false;
    static inline int CurrentExp = 0;
    static inline int TotalAmountCoins = 10000;
    static inline bool isTutorial = false;
    static inline bool BackFromDiffScene = false;

    // Puts every field back to its value at process start (tests and a fresh headless run only;
    // the game itself never calls it).
    static void ResetToInitial();

    CAB_RECORD(ConstantClass);
};
