/*
 * Exposes the process-wide game state to reflection by name and can put it back to its starting
 * values. The fields are static, so both functions work on the one shared copy and need no object.
 * A new field has to be added in three places: the header, Reflect and ResetToInitial.
 */
#include "state/ConstantClass.h"

void ConstantClass::Reflect(cab::TypeBuilder<ConstantClass>& t) {
    t.StaticField("LevelNumber", &ConstantClass::LevelNumber);
    t.StaticField("isPaused", &ConstantClass::isPaused);
    t.StaticField("isLevelFailed", &ConstantClass::isLevelFailed);
    t.StaticField("isLevelCompleted", &ConstantClass::isLevelCompleted);
    t.StaticField("SelectedCharacterIndex", &ConstantClass::SelectedCharacterIndex);
    t.StaticField("NumberofTimesLevelCompleted", &ConstantClass::NumberofTimesLevelCompleted);
    t.StaticField("CurrentWorldIndex", &ConstantClass::CurrentWorldIndex);
    t.StaticField("RateUsCount", &ConstantClass::RateUsCount);
    t.StaticField("LevelFailedCount", &ConstantClass::LevelFailedCount);
    t.StaticField("LevelCompleteCount", &ConstantClass::LevelCompleteCount);
    t.StaticField("IsSoundDisable", &ConstantClass::IsSoundDisable);
    t.StaticField("EnableInput", &ConstantClass::EnableInput);
    t.StaticField("isMeetUp", &ConstantClass::isMeetUp);
    t.StaticField("WorldName", &ConstantClass::WorldName);
    t.StaticField("SceneNumber", &ConstantClass::SceneNumber);
    t.StaticField("IsInInteraction", &ConstantClass::IsInInteraction);
    t.StaticField("CurrentExp", &ConstantClass::CurrentExp);
    t.StaticField("TotalAmountCoins", &ConstantClass::TotalAmountCoins);
    t.StaticField("isTutorial", &ConstantClass::isTutorial);
    t.StaticField("BackFromDiffScene", &ConstantClass::BackFromDiffScene);
}

// These values repeat the initialisers in the header by hand, so a changed default must be changed
// in both places, or a run after a reset starts differently from a fresh process.
void ConstantClass::ResetToInitial() {
    LevelNumber = 0;
    isPaused = isLevelFailed = isLevelCompleted = false;
    SelectedCharacterIndex = NumberofTimesLevelCompleted = CurrentWorldIndex = 0;
    RateUsCount = LevelFailedCount = LevelCompleteCount = 0;
    IsSoundDisable = EnableInput = isMeetUp = false;
    WorldName.clear();
    SceneNumber = 0;
    IsInInteraction = false;
    CurrentExp = 0;
    // The one number here that does not go back to zero: the coin total starts at 10000.
    TotalAmountCoins = 10000;
    isTutorial = false;
    BackFromDiffScene = false;
}
