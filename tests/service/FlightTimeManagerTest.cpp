// The flight clock's end: fail above half panic, otherwise complete with 1-3 stars kept per level.
#include <gtest/gtest.h>

#include <optional>

#include "ServiceWorld.h"
#include "platform/LogCapture.h"
#include "platform/io/SettingsStore.h"
#include "progression/LevelManager.h"
#include "service/FlightTimeManager.h"
#include "state/SavedKeys.h"

namespace servicetest {
namespace {

// Sets up a flight on level index 1, which lasts 2 seconds. Index 0 has 100 seconds, so a clock
// armed from the wrong entry would run past the 3 or 4 seconds the tests wait.
class FlightEnd : public ServiceWorld {
protected:
    void SetUp() override {
        ServiceWorld::SetUp();
        cab::SettingsStore::DeleteAll();
        ConstantClass::LevelNumber = 1;
        world().BeginBatch();
        levels = world().CreateObject("LevelManager")->AddComponent<LevelManager>();
        cab::SceneObject* o = world().CreateObject("FlightTimer");
        flight = o->AddComponent<FlightTimeManager>();
        flight->flightTimeArray = {100, 2};
        flight->FlightTimerSceneItem = AddLabel(*world().CreateObject("FlightClock", &o->transform()));
        world().EndBatch();
        LevelManager::instance = levels;
    }
    void TearDown() override {
        // The static pointers outlive the world that owns the components, so they are cleared
        // before the base fixture is torn down.
        LevelManager::instance.Reset();
        FlightTimeManager::Instance.Reset();
        cab::SettingsStore::DeleteAll();
        ServiceWorld::TearDown();
    }
    static std::string StarKey() { return SavedKeys::LevelStars(1); }
    // True once the flight has either outcome; the tests use it to tell a decided flight from one
    // that has only timed out.
    bool Decided() const { return ConstantClass::isLevelCompleted || ConstantClass::isLevelFailed; }

    LevelManager* levels = nullptr;
    FlightTimeManager* flight = nullptr;
};

TEST_F(FlightEnd, ClockIsArmedFromTheLevelsLength) {
    Tick();
    EXPECT_TRUE(flight->timer.GamePlayTimer);
    // The first tick already takes its own 1/60 s off the 2 seconds. The label drops the fraction,
    // so 1.98 reads "00 : 01".
    EXPECT_NEAR(flight->timer.timer, 2.0f - 1.0f / 60, 1e-4f);
    EXPECT_EQ(flight->FlightTimerSceneItem->text, "00 : 01 ");
    EXPECT_FALSE(flight->IsFailed);
}

struct StarCase {
    const char* name;
    float panic;
    std::optional<int> storedBefore;
    bool completes;
    // 0 can stand for an absent key because a completed flight stores at least one star and the
    // check reads the store with 0 as its default.
    int storedAfter;  // 0: key absent
};

class StarRules : public FlightEnd, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarRules, AtTheEndOfTheFlight) {
    const StarCase& c = GetParam();
    if (c.storedBefore) cab::SettingsStore::SetInt(StarKey(), *c.storedBefore);
    panic->SetFillAmount(c.panic);
    // Four seconds leave room for the 2-second flight and the extra frame before the outcome.
    ASSERT_TRUE(TickUntil([&] { return Decided(); }, 4 * kTicksPerSecond));
    EXPECT_EQ(ConstantClass::isLevelCompleted, c.completes);
    EXPECT_EQ(ConstantClass::isLevelFailed, !c.completes);
    // True for completed flights as well, so it does not tell the outcome; the two ConstantClass
    // flags do.
    EXPECT_TRUE(flight->IsFailed);
    EXPECT_EQ(cab::SettingsStore::GetInt(StarKey(), 0), c.storedAfter);
    EXPECT_FALSE(cab::SettingsStore::HasKey(SavedKeys::LevelStars(0))) << "stars go to the level played";
    // Later frames repeat the decision without effect.
    const bool completed = ConstantClass::isLevelCompleted;
    // Time is set running again, so the extra ticks pass game time whatever the decision did to
    // the time scale.
    cab::Time::timeScale = 1;
    Tick(5);
    EXPECT_EQ(ConstantClass::isLevelCompleted, completed);
    EXPECT_EQ(cab::SettingsStore::GetInt(StarKey(), 0), c.storedAfter);
}

// With nothing stored, no panic gives three stars, panic below 0.2 gives two, and from there up to
// and including 0.5 it is one. Above 0.5 the level fails and the stored 3 stays. 0.2f is about
// 0.200000003, just over the double 0.2, hence one star.
INSTANTIATE_TEST_SUITE_P(
    Table, StarRules,
    ::testing::Values(StarCase{"NoPanicThreeStars", 0, std::nullopt, true, 3},
                      StarCase{"LowPanicTwoStars", 0.1f, std::nullopt, true, 2},
                      StarCase{"LowPanicLowersAStoredThree", 0.1f, 3, true, 2},
                      StarCase{"LowPanicKeepsAStoredTwo", 0.1f, 2, true, 2},
                      StarCase{"PanicPointThreeOverwritesAStoredThree", 0.3f, 3, true, 1},
                      StarCase{"OneStarNeverLowersAStoredTwo", 0.3f, 2, true, 2},
                      StarCase{"FloatPointTwoIsAboveDoublePointTwo", 0.2f, std::nullopt, true, 1},
                      StarCase{"HalfPanicStillCompletes", 0.5f, std::nullopt, true, 1},
                      StarCase{"AboveHalfFailsAndWritesNothing", 0.6f, 3, false, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlightEnd, WithoutAVideoTheOutcomeComesOneFrameAfterTheTimeOut) {
    // Stops at the first tick that takes the timer below zero, so the checks below see the
    // time-out frame itself, and the single Tick after them the next one.
    ASSERT_TRUE(TickUntil([&] { return flight->timer.timer < 0; }, 3 * kTicksPerSecond));
    EXPECT_TRUE(flight->IsFailed);
    EXPECT_FALSE(Decided());
    Tick();
    EXPECT_TRUE(ConstantClass::isLevelCompleted);
}

TEST_F(FlightEnd, ExtraTimeRunsSixtySecondsThenTheTimeOutDecidesAtOnce) {
    Tick();
    flight->Time_Reward();
    EXPECT_EQ(flight->rwrd_value, 1);
    EXPECT_FLOAT_EQ(cab::Time::timeScale, 1);
    // The 60 seconds replace the time left and are not added to it: with the remaining 1.98 on
    // top, the clock would outlast the 59.9 seconds here plus the one second allowed below.
    Seconds(59.9f);
    EXPECT_FALSE(Decided());
    ASSERT_TRUE(TickUntil([&] { return flight->timer.timer < 0; }, kTicksPerSecond));
    EXPECT_TRUE(ConstantClass::isLevelCompleted) << "no second offer, no extra frame";
    EXPECT_EQ(cab::SettingsStore::GetInt(StarKey(), 0), 3);
}

TEST_F(FlightEnd, CancelDecidesInTheNextTimedOutFrame) {
    Tick();  // the flight starts with no decision taken
    // Cancelling ahead of time does not end the flight. The clock runs on, and the time-out frame
    // then decides by itself, with no extra tick as in the test without a video.
    flight->Cancel();
    EXPECT_TRUE(flight->IsFailed);
    ASSERT_TRUE(TickUntil([&] { return flight->timer.timer < 0; }, 3 * kTicksPerSecond));
    EXPECT_TRUE(ConstantClass::isLevelCompleted);
}

TEST_F(FlightEnd, LevelAlreadyCompletedByObjectivesSavesNoStars) {
    Tick();  // the level flow clears the flags when the flight starts
    ConstantClass::isLevelCompleted = true;
    // Three seconds take the flight past its 2-second end, so the time-out did come and found the
    // level already completed.
    Seconds(3);
    EXPECT_FALSE(cab::SettingsStore::HasKey(StarKey()));
    EXPECT_FALSE(ConstantClass::isLevelFailed);
}

TEST_F(FlightEnd, AnEndedFlightKeepsItsOutcome) {
    // Completed at the time-out; panic that rises afterwards does not fail it as well.
    panic->SetFillAmount(0.1f);
    ASSERT_TRUE(TickUntil([&] { return Decided(); }, 4 * kTicksPerSecond));
    // 0.9 would fail a flight judged now, so the unchanged flags and the two stars from 0.1 show
    // that the outcome is not worked out again.
    panic->SetFillAmount(0.9f);
    cab::Time::timeScale = 1;
    Tick(5);
    EXPECT_TRUE(ConstantClass::isLevelCompleted);
    EXPECT_FALSE(ConstantClass::isLevelFailed);
    EXPECT_EQ(cab::SettingsStore::GetInt(StarKey(), 0), 2);

    // A full panic bar after the completion does not fail it either.
    panic->SetFillAmount(1.0f);
    // This goes through the meter's own update and not the flight clock, so the completed flag has
    // to hold there too.
    meter->UpdateMeter(-0.04f);
    EXPECT_FALSE(ConstantClass::isLevelFailed);
}

TEST_F(FlightEnd, LevelWithoutAFlightTimeLeavesTheClockOff) {
    // Index 5 lies beyond the two flight times. The clock must stay off, and the 3 seconds below
    // would be enough for a 2-second flight to end.
    ConstantClass::LevelNumber = 5;
    cab::LogCapture log;
    Tick();
    EXPECT_FALSE(flight->timer.GamePlayTimer);
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "no flight time for level index 5").size(), 1u);
    Seconds(3);
    EXPECT_FALSE(Decided());
}

}  // namespace
}  // namespace servicetest
