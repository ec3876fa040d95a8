// The satisfaction and panic bars: the step table and the fail rule.
#include <gtest/gtest.h>

#include "ServiceWorld.h"
#include "platform/LogCapture.h"
#include "progression/LevelManager.h"
#include "progression/ObjectiveManager.h"

namespace servicetest {
namespace {

// One row of the step table: the bars before a single UpdateMeter call, its inputs, and the bars
// expected after it. In the rows, a positive multiplier is a serve and a negative one an expired
// order.
struct MeterCase {
    const char* name;
    float satisfaction, panic;  // before
    float multiplier;
    float total;
    float satisfactionAfter, panicAfter;
};

class MeterTable : public ServiceWorld, public ::testing::WithParamInterface<MeterCase> {};

TEST_P(MeterTable, OneUpdate) {
    const MeterCase& c = GetParam();
    satisfaction->SetFillAmount(c.satisfaction);
    panic->SetFillAmount(c.panic);
    meter->TotalObjectiveCount = c.total;
    meter->UpdateMeter(c.multiplier);
    EXPECT_NEAR(Satisfaction(), c.satisfactionAfter, 1e-6f);
    EXPECT_NEAR(Panic(), c.panicAfter, 1e-6f);
    EXPECT_FLOAT_EQ(meter->CheckMeterStatus(), Panic());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MeterTable,
    ::testing::Values(MeterCase{"EmptyServe", 0, 0, 1, 5, 0.2f, 0},
                      MeterCase{"EmptyExpiryRaisesPanic", 0, 0, -0.04f, 5, 0, 0.008f},
                      MeterCase{"ExpiryOnlyLowersSatisfactionWhilePanicIsZero", 0.4f, 0, -0.04f, 5, 0.392f,
                                0},
                      MeterCase{"ServeOnlyLowersPanicClampedAtZero", 0, 0.1f, 1, 5, 0, 0},
                      MeterCase{"ServeMovesBothBars", 0.5f, 0.5f, 1, 5, 0.7f, 0.3f},
                      MeterCase{"ExpiryMovesBothBars", 0.5f, 0.5f, -0.04f, 5, 0.492f, 0.508f},
                      MeterCase{"SatisfactionClampedAtOne", 0.9f, 0, 1, 5, 1, 0},
                      MeterCase{"PanicClampedAtOne", 0, 0.99f, -0.04f, 0.01f, 0, 1},
                      MeterCase{"ZeroMultiplierChangesNothing", 0.3f, 0.2f, 0, 5, 0.3f, 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

class MeterFail : public ServiceWorld {
protected:
    void SetUp() override {
        ServiceWorld::SetUp();
        levels = world().CreateObject("LevelManager")->AddComponent<LevelManager>();
        // ResetServiceStatics has no line for this instance, so the fixture sets it here and
        // clears it in TearDown before the world that owns the object goes.
        LevelManager::instance = levels;
    }
    void TearDown() override {
        LevelManager::instance.Reset();
        ServiceWorld::TearDown();
    }
    LevelManager* levels = nullptr;
};

TEST_F(MeterFail, TheUpdateThatFillsPanicDoesNotFailTheNextOneDoesAndLeavesTheBars) {
    satisfaction->SetFillAmount(0);
    // 0.995 + 0.04 / 5 is 1.003, which clamps to 1. The fail rule looks at panic as it stood when
    // the call began, so this call only fills the bar and the next one fails the level.
    panic->SetFillAmount(0.995f);
    meter->UpdateMeter(-0.04f);
    ASSERT_FLOAT_EQ(Panic(), 1.0f);
    EXPECT_FALSE(ConstantClass::isLevelFailed);

    satisfaction->SetFillAmount(0.25f);
    meter->UpdateMeter(1);  // whatever its sign
    EXPECT_TRUE(ConstantClass::isLevelFailed);
    EXPECT_FLOAT_EQ(Panic(), 1.0f);
    EXPECT_FLOAT_EQ(Satisfaction(), 0.25f);

    // Once failed, updates move the bars again and never fail twice.
    meter->UpdateMeter(1);
    // The step is 1 / 5 again: panic goes 1 - 0.2 = 0.8 and satisfaction 0.25 + 0.2 = 0.45.
    EXPECT_FLOAT_EQ(Panic(), 0.8f);
    EXPECT_FLOAT_EQ(Satisfaction(), 0.45f);
}

// The serve count comes from the current level's objectives, unless it is unusable.
class MeterServeCount : public ServiceWorld {
protected:
    void AddObjectives(std::vector<int> serveCounts) {
        world().BeginBatch();
        auto* objectives = world().CreateObject("Objectives")->AddComponent<ObjectiveManager>();
        for (int n : serveCounts) {
            LevelObjectives level;
            level.OrderServeCount = n;
            objectives->_levelObjectives.push_back(level);
        }
        world().EndBatch();  // activation marks the flight as not the tutorial
    }
    void TearDown() override {
        ObjectiveManager::instance.Reset();
        ServiceWorld::TearDown();
    }
};

TEST_F(MeterServeCount, TakesTheCurrentLevelsOrderServeCount) {
    // LevelNumber is a zero-based index into _levelObjectives, so 1 picks the second entry, 8.
    ConstantClass::LevelNumber = 1;
    AddObjectives({4, 8});
    // The meter takes the count over during this first tick, after AddObjectives has run, and
    // replaces the 5 from BuildMeter.
    Tick();
    EXPECT_FLOAT_EQ(meter->TotalObjectiveCount, 8);
}

TEST_F(MeterServeCount, ZeroCountKeepsTheScenesValueAndLogs) {
    AddObjectives({0});
    cab::LogCapture log;
    Tick();
    EXPECT_FLOAT_EQ(meter->TotalObjectiveCount, 5);
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "PSMeterManagement", "OrderServeCount").size(), 1u);
}

TEST_F(MeterServeCount, LevelWithoutObjectivesKeepsTheScenesValueAndLogs) {
    // Index 3 lies past the single entry added below, so there is no level to read a count from.
    ConstantClass::LevelNumber = 3;
    AddObjectives({6});
    cab::LogCapture log;
    Tick();
    EXPECT_FLOAT_EQ(meter->TotalObjectiveCount, 5);
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "PSMeterManagement", "no objectives").size(), 1u);
}

TEST_F(ServiceWorld, ZeroServeCountIsLoggedAndTheMeterStaysPut) {
    // A count of 0 would make the step a division by zero. Each call logs an error and leaves both
    // bars alone, hence two log lines for two calls.
    meter->TotalObjectiveCount = 0;
    cab::LogCapture log;
    meter->UpdateMeter(1);
    meter->UpdateMeter(-0.04f);
    EXPECT_FLOAT_EQ(Satisfaction(), 0);
    EXPECT_FLOAT_EQ(Panic(), 0);
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "TotalObjectiveCount").size(), 2u);
}

}  // namespace
}  // namespace servicetest
