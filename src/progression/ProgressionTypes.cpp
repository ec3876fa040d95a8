/*
 * Names the progression types to cab::Register, one call for each type. The type is a template
 * argument, so it has to be declared at the call, which is why every type registered below has its
 * header included here. The function keeps no state and takes no decisions; it runs straight
 * through the list. A new type needs both its include and its own line.
 */
#include "progression/ProgressionTypes.h"

#include "platform/core/ClassInfo.h"
#include "progression/AirLineManager.h"
#include "progression/Airline.h"
#include "progression/CameraAnchor.h"
#include "progression/CameraShake.h"
#include "progression/ChangeTexture.h"
#include "progression/CheckStars.h"
#include "progression/CheckStatus.h"
#include "progression/ColourFreeCue.h"
#include "progression/Controller.h"
#include "progression/CurrencyManager.h"
#include "progression/DistanceScale.h"
#include "progression/DontDestroyScript.h"
#include "progression/EXPManager.h"
#include "progression/FadeManager.h"
#include "progression/Flight_Type.h"
#include "progression/GameSceneManager.h"
#include "progression/Game_Reward.h"
#include "progression/LevelManager.h"
#include "progression/LevelObjectives.h"
#include "progression/LevelSelection.h"
#include "progression/Loading.h"
#include "progression/MainMenu.h"
#include "progression/ObjectiveManager.h"
#include "progression/PlayerSettings.h"
#include "progression/PopBounce.h"
#include "progression/SaveStatusNotice.h"
#include "progression/SavedValueMark.h"
#include "progression/SettingsMenu.h"
#include "progression/SmoothFollow.h"
#include "progression/StarsAnimation.h"
#include "progression/TestScript.h"
#include "progression/TimelineView.h"

void RegisterProgressionTypes() {
    cab::Register<LevelManager>();
    cab::Register<SmoothFollow>();
    cab::Register<CameraAnchor>();
    cab::Register<DistanceScale>();
    cab::Register<ChangeTexture>();
    cab::Register<Game_Reward>();
    cab::Register<StarsAnimation>();
    cab::Register<CheckStars>();
    cab::Register<CurrencyManager>();
    cab::Register<EXPManager>();
    // ObjectiveManager holds these records by value in its _levelObjectives list, so the record
    // type is registered along with its holder, on the line before it.
    cab::Register<LevelObjectives>();
    cab::Register<ObjectiveManager>();
    cab::Register<AirLineManager>();
    cab::Register<Airline>();
    cab::Register<CheckStatus>();
    cab::Register<Controller>();
    cab::Register<DontDestroyScript>();
    cab::Register<FadeManager>();
    cab::Register<Flight_Type>();
    cab::Register<GameSceneManager>();
    cab::Register<LevelSelection>();
    cab::Register<Loading>();
    cab::Register<MainMenu>();
    cab::Register<TestScript>();
    cab::Register<SavedValueMark>();
    cab::Register<SaveStatusNotice>();
    // A type is registered even when its Reflect body is empty, as it is for PlayerSettings.
    cab::Register<PlayerSettings>();
    cab::Register<SettingsMenu>();
    cab::Register<ColourFreeCue>();
    cab::Register<PopBounce>();
    cab::Register<CameraShake>();
    cab::Register<TimelineView>();
}
