// The autopilot flies the tutorial through the player's inputs only: it skips the cut scene,
// reads the purser's briefing through, walks to the markers, drags the camera, takes the order,
// taps the galley, serves and presses the tutorial's own button, until the first flight comes in.
// A beginner does things in a different order from an expert; every one of them gets through.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameHost.h"
#include "app/SimFlight.h"
#include "guidance/TUTManager.h"
#include "platform/core/Time.h"
#include "platform/io/DataFolder.h"
#include "platform/io/SettingsStore.h"
#include "state/SavedKeys.h"

namespace {

using cab::app::FlightResult;
using cab::app::FlightSpec;
using cab::app::GameHost;

TEST(TutorialPilot, EveryPlayerFliesTheTutorialToItsEndThroughTheInputsOnly) {
    const std::filesystem::path root = cab::DataFolder::Path() / "tutorial-pilot";
    for (float skill : {0.0f, 0.3f, 0.7f, 1.0f}) {
        SCOPED_TRACE(skill);
        std::filesystem::remove_all(root);
        cab::DataFolder::SetOverride(root);
        cab::SettingsStore::Reopen();
        FlightSpec plan;
        plan.level = FlightSpec::kTutorial;
        plan.seed = 7;
        plan.skill = cab::app::AutopilotSkill::FromLevel(skill);
        plan.maxGameSeconds = 600;
        int step = -1;
        FlightResult r = cab::app::RunFlight(plan, [&](GameHost&) {
            if (TUTManager* tut = TUTManager::instance.Get()) step = tut->CurrentElementIndex();
        });
        EXPECT_EQ(r.error, "");
        EXPECT_TRUE(r.completed) << "stopped at step " << step;
        EXPECT_EQ(r.served, 1);
        EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::TD, 0), 1);
        EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::TUTDone, 0), 1);
        EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::Cutscene, 0), 1);
        EXPECT_EQ(cab::Time::timeScale, 1);
    }
    cab::DataFolder::SetOverride(std::nullopt);
    cab::SettingsStore::Reopen();
}

}  // namespace
