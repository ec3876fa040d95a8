#include "progression/ProgressionTypes.h"

#include "platform/core/ClassInfo.h"
#include "progression/CameraAnchor.h"
#include "progression/ChangeTexture.h"
#include "progression/CheckStars.h"
#include "progression/CurrencyManager.h"
#include "progression/DistanceScale.h"
#include "progression/EXPManager.h"
#include "progression/Game_Reward.h"
#include "progression/LevelManager.h"
#include "progression/LevelObjectives.h"
#include "progression/ObjectiveManager.h"
#include "progression/SmoothFollow.h"
#include "progression/StarsAnimation.h"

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
    cab::Register<LevelObjectives>();
    cab::Register<ObjectiveManager>();
}
