/*
 * Drives the log settings component with fed touches, queued clicks and world ticks, then checks
 * its swipe counter, its two buttons and its effect on the logger. The instance, the logger
 * switch, the input, the gui and the screen height are all static, so they are put back before and
 * after each test. Make creates a component and ticks once so that it has started; only then can a
 * swipe or a click be fed, and each takes effect in a following tick.
 */
#include "foundation/LogSettings.h"

#include <gtest/gtest.h>

#include "foundation/Logger.h"
#include "platform/LogCapture.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/io/DataFolder.h"
#include "platform/ui/ImmediateGui.h"

namespace {

class LogSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        cab::RegisterEngineTypes();
        cab::Register<LogSettings>();
        Reset();
        // The file stays on disk between tests, and some of them check that it appears or what it
        // holds.
        cab::Files::Delete(Logger::LogFilePath());
    }
    void TearDown() override {
        Reset();
        // A test's opener captures that test's local variables by reference, so it must not stay
        // installed once the test is over.
        cab::Application::SetUrlOpener(nullptr);
    }
    static void Reset() {
        LogSettings::instance.Reset();
        Logger::IsActivated = true;
        cab::Input::Reset();
        cab::Gui::Reset();
        // At this height the drag distance is exact: 720 * 15 / 100 = 108.
        cab::Screen::height = 720;
    }

    // A Ref: a later copy is gone by the time this returns.
    cab::Ref<LogSettings> Make(bool active = true) {
        cab::SceneObject* o = world.CreateObject("LogSettings");
        // The object stays inactive until isActive is set, so the component first runs with the
        // flag the test asked for and not with its default.
        o->SetActive(false);
        auto* s = o->AddComponent<LogSettings>();
        s->isActive = active;
        // Taken before activation, because a duplicate may be destroyed during the tick below and
        // the raw pointer would then dangle. Callers must check the result when a copy already
        // exists.
        cab::Ref<LogSettings> ref(s);
        o->SetActive(true);
        world.Tick();  // Start
        return ref;
    }

    // One finger from `from` to `to`: began, moved, ended in three ticks.
    void Swipe(cab::Vector2 from, cab::Vector2 to) {
        // Each phase gets its own tick, so the component sees all three in order.
        cab::Input::FeedTouch(0, from, cab::TouchPhase::Began);
        world.Tick();
        cab::Input::FeedTouch(0, to, cab::TouchPhase::Moved);
        world.Tick();
        cab::Input::FeedTouch(0, to, cab::TouchPhase::Ended);
        world.Tick();
    }

    cab::World world;
};

TEST_F(LogSettingsTest, DragDistanceIsFifteenPercentOfTheScreenHeightInWholeNumbers) {
    // Set before Make, since the component works out its distance while it starts.
    cab::Screen::height = 725;
    EXPECT_FLOAT_EQ(Make()->_dragDistance, 108.0f);  // 725 * 15 / 100 = 108.75, remainder dropped
}

TEST_F(LogSettingsTest, TouchEndingExactlyTheDragDistanceAwayIsATap) {
    LogSettings* s = Make().Get();
    ASSERT_FLOAT_EQ(s->_dragDistance, 108.0f);
    cab::LogCapture log;
    // Both axes move by exactly 108, and only a larger distance counts as a swipe. The second
    // gesture moves 209 - 100 = 109 along x and so is one.
    Swipe({100, 100}, {208, 208});
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Tap").size(), 1u);
    EXPECT_EQ(s->_fp, cab::Vector3(100, 100, 0));
    EXPECT_EQ(s->_lp, cab::Vector3(208, 208, 0));
    EXPECT_EQ(s->_touchCounter, 0);
    Swipe({100, 100}, {209, 100});
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Tap").size(), 1u) << "one pixel more is a swipe";
    EXPECT_EQ(s->_touchCounter, 1);
}

TEST_F(LogSettingsTest, RightwardSwipesCountToFiveThenWrapAndOthersReset) {
    LogSettings* s = Make().Get();
    std::vector<int> counts;
    for (int i = 0; i < 6; ++i) {
        // Moves 390 to the right and 20 up or down: past the distance of 108 and mainly
        // horizontal, so it counts.
        Swipe({10, 300}, {400, 320});
        counts.push_back(s->_touchCounter);
    }
    // The sixth swipe takes the counter from 5 to 0, not to 6.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 0}));

    struct Reset {
        const char* what;
        cab::Vector2 from, to;
    };
    // The three rows move by (-390, 0), (50, 400) and (200, 200). The last one shows that a tie
    // between the axes is not treated as horizontal.
    for (Reset r :
         {Reset{"leftward", {400, 300}, {10, 300}}, Reset{"mainly vertical", {100, 100}, {150, 500}},
          Reset{"dx equal to dy", {100, 100}, {300, 300}}}) {
        // Two counted swipes come first so that a reset is visible. Each row relies on the one
        // before having left the counter at 0.
        Swipe({10, 300}, {400, 300});
        Swipe({10, 300}, {400, 300});
        ASSERT_EQ(s->_touchCounter, 2);
        Swipe(r.from, r.to);
        EXPECT_EQ(s->_touchCounter, 0) << r.what;
    }
}

TEST_F(LogSettingsTest, TwoFingersTrackNothing) {
    LogSettings* s = Make().Get();
    cab::LogCapture log;
    cab::Input::FeedTouch(0, {50, 50}, cab::TouchPhase::Began);
    cab::Input::FeedTouch(1, {60, 60}, cab::TouchPhase::Began);
    world.Tick();
    cab::Input::FeedTouch(0, {50, 50}, cab::TouchPhase::Ended);
    cab::Input::FeedTouch(1, {60, 60}, cab::TouchPhase::Ended);
    world.Tick();
    EXPECT_TRUE(log.Find(cab::LogLevel::Info, "Tap").empty());
    // Still zero, so neither finger's starting point was recorded.
    EXPECT_EQ(s->_fp, cab::Vector3(0, 0, 0));
}

TEST_F(LogSettingsTest, CreatesTheLogFileAndTheLastCopyCreatedDecidesTheLogger) {
    ASSERT_FALSE(cab::Files::Exists(Logger::LogFilePath()));
    Make(true);
    EXPECT_TRUE(cab::Files::Exists(Logger::LogFilePath()));
    EXPECT_TRUE(Logger::IsActivated);
    // The logger was on after the first copy, so finding it off below can only be the second
    // copy's doing.
    cab::Ref<LogSettings> second = Make(false);
    EXPECT_FALSE(second) << "the later copy destroys its own object";
    EXPECT_FALSE(Logger::IsActivated) << "but still sets the logger from its own flag";
}

TEST_F(LogSettingsTest, ButtonsExportAndEmptyTheLogFile) {
    Make();
    std::vector<std::string> opened;
    // Stands in for the real opener: it records the address and reports success.
    cab::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Logger::Log(1, "something happened");
    // Without content at this point, the empty file at the end would prove nothing.
    ASSERT_FALSE(cab::Files::Read(Logger::LogFilePath()).empty());

    world.Tick();
    auto buttons = cab::Gui::DrawnButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].text, "export logfile");
    EXPECT_EQ(buttons[1].text, "Delete");
    EXPECT_EQ(buttons[0].rect.width, LogSettings::kButtonSize);
    EXPECT_EQ(buttons[0].rect.height, LogSettings::kButtonSize);

    // One pixel inside the button's own rectangle, so the test does not depend on the layout. The
    // queued click is handled by the next tick.
    cab::Gui::QueueClick(buttons[0].rect.x + 1, buttons[0].rect.y + 1);
    world.Tick();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], cab::Application::FileURL(Logger::LogFilePath().string()));
    EXPECT_EQ(opened[0].rfind("file:", 0), 0u);

    cab::Gui::QueueClick(buttons[1].rect.x + 1, buttons[1].rect.y + 1);
    world.Tick();
    // Delete empties the file but leaves it in place.
    EXPECT_TRUE(cab::Files::Exists(Logger::LogFilePath()));
    EXPECT_EQ(cab::Files::Read(Logger::LogFilePath()), "");
}

TEST_F(LogSettingsTest, NoButtonsWhileInactive) {
    Make(false);
    world.Tick();
    EXPECT_TRUE(cab::Gui::DrawnButtons().empty());
}

}  // namespace
