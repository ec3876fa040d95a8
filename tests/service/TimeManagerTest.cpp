// The countdown clock's display and the order panel row's own countdown.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ServiceWorld.h"
#include "platform/LogCapture.h"
#include "service/TimeManager.h"

namespace servicetest {
namespace {

// Each part is padded to two digits, not counting its sign, and is not cut when longer: 120
// minutes stay 120 and do not turn into hours.
TEST(CountdownFormat, TwoDigitsSignedPartsAndATrailingSpace) {
    EXPECT_EQ(TimeManager::Format(0, 0), "00 : 00 ");
    EXPECT_EQ(TimeManager::Format(2, 5), "02 : 05 ");
    EXPECT_EQ(TimeManager::Format(-1, -1), "-01 : -01 ");
    EXPECT_EQ(TimeManager::Format(120, 59), "120 : 59 ");
}

class Countdown : public ServiceWorld {
protected:
    // Sets the frame time by hand and steps the clock directly. No world tick is involved, so the
    // timer moves by exactly the given amount.
    void Step(TimeManager& clock, float seconds) {
        cab::Time::deltaTime = seconds;
        clock.TimerFunc();
    }
};

TEST_F(Countdown, StepsBelowZeroShowTruncatedPartsAndLogOver) {
    TimeManager clock;
    cab::Text* label = AddLabel(*world().CreateObject("Clock"));
    clock.DisplayGameTimetxt = label;
    clock.timer = 0.5f;
    cab::LogCapture log;
    Step(clock, 1);
    EXPECT_FLOAT_EQ(clock.timer, -0.5f);
    // Minutes and seconds are both cut toward zero, so -0.5 s shows as plain zeros without a sign.
    EXPECT_EQ(label->text, "00 : 00 ");
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Over").size(), 1u);

    // -60 - 1 = -61, which splits into -1 minute and -1 second, so both parts carry a sign.
    clock.timer = -60;
    Step(clock, 1);
    EXPECT_EQ(label->text, "-01 : -01 ");
    // 125.5 - 0.25 = 125.25, which is 2 minutes and 5 whole seconds.
    clock.timer = 125.5f;
    Step(clock, 0.25f);
    EXPECT_EQ(label->text, "02 : 05 ");
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Over").size(), 1u);  // still the same run-out
}

// "Over" marks the clock running out, once, not every frame it stays out (a flight clock is still
// stepped under the result panel, a passenger's through its expiry second).
TEST_F(Countdown, OverIsLoggedOnceEachTimeTheClockRunsOut) {
    struct Case {
        const char* what;
        std::vector<float> starts;  // before each step: a value set by the owner, or NaN for none
        // Expected number of "Over" lines. A new line needs the timer to have been back at 0 or
        // above first: 0.05, 60, 0.05 runs out twice, while setting it from -0.05 to -60 adds
        // nothing.
        size_t overs;
    } cases[] = {
        {"runs out and is stepped on for a second", {0.05f, NAN, NAN, NAN, NAN}, 1},
        {"stepped at a standstill below 0", {-1, NAN, NAN}, 1},
        {"set back above 0 and running out again", {0.05f, NAN, 60, NAN, 0.05f, NAN}, 2},
        {"set back to 0 and stepped below", {0.05f, NAN, 0, NAN}, 2},
        {"set below 0 by the owner after running out", {0.05f, NAN, -60, NAN}, 1},
        {"never runs out", {5, NAN, NAN}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimeManager clock;
        cab::LogCapture log;
        for (float start : c.starts) {
            // NaN compares unequal even to itself, so only isnan can tell that a step keeps the
            // timer as it is.
            if (!std::isnan(start)) clock.timer = start;
            // A start of -1 marks the standstill case, stepped with a frame time of 0; the other
            // steps take 0.1 s.
            Step(clock, start == -1 ? 0.0f : 0.1f);
        }
        EXPECT_EQ(log.Find(cab::LogLevel::Info, "Over").size(), c.overs);
    }
}

TEST_F(Countdown, PanelRowCountsWholeSecondsFromATenthAfterItsStartThenStops) {
    player->foodProduct.resize(kItems);
    Tick();
    player->AddFoodIndex(1, "Water", 3, 1.5f);
    cab::Text* label = panel->transform().GetChild(0)->gameObject().GetComponent<cab::Text>();
    My_Order* row = panel->transform().GetChild(0)->gameObject().GetComponent<My_Order>();
    EXPECT_EQ(label->text, "Water");
    Tick();  // Start captures the name and schedules the countdown
    EXPECT_EQ(row->temp_txt, "Water");
    // The first countdown step comes 0.1 s after Start and takes a whole second: 1.5 - 1 = 0.5,
    // shown as 00 : 00.
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(row->time, 0.5f);
    EXPECT_EQ(label->text, "Water 00 : 00 ");
    Seconds(1);
    EXPECT_FLOAT_EQ(row->time, -0.5f);
    EXPECT_EQ(label->text, "Water 00 : 00 ");
    // The step that passed zero does not cancel itself. The next one finds the time at or below 0
    // and stops without subtracting, so it stays at -0.5.
    EXPECT_TRUE(row->IsInvoking("timer_Start"));
    Seconds(1);
    EXPECT_FALSE(row->IsInvoking("timer_Start")) << "stops once at or below zero";
    EXPECT_FLOAT_EQ(row->time, -0.5f);
    EXPECT_EQ(PanelRows(), 1) << "the row's own countdown never removes it";
}

TEST_F(ServiceWorld, ControlsAppearAfterThirtyNineSecondsOrOneSecondAfterOnControl) {
    Tick();
    // 38.9 s and then 0.2 s more bracket the 39 s mark closely without relying on the exact tick.
    Seconds(38.9f);
    EXPECT_FALSE(ui->MovementControls->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(ui->MovementControls->activeSelf());
    EXPECT_TRUE(ui->OpenStore->activeSelf());
    EXPECT_FALSE(ui->SkipBtn->activeSelf());
}

TEST_F(ServiceWorld, OnControlBringsTheControlsForward) {
    Tick();
    Seconds(5);
    // Called at 5 s, it replaces the long wait with one of 1 s, and no EnableControls call stays
    // pending for the 39 s mark.
    ui->On_Control();
    Seconds(1.05f);
    EXPECT_TRUE(ui->MovementControls->activeSelf());
    EXPECT_FALSE(ui->IsInvoking("EnableControls"));
}

}  // namespace
}  // namespace servicetest
