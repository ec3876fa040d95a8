/*
 * Applies the logger switch, makes sure the log file exists, and follows one finger from touch to
 * release. Update records the first and last points, and TouchEnded judges the pair as a tap, a
 * rightward swipe or anything else. Start sets the distance that separates a tap from a swipe, so
 * it has to run before the first release is judged. The file work of Awake and of both buttons
 * goes through Guarded.
 */
#include "foundation/LogSettings.h"

#include <cmath>

#include "foundation/Logger.h"
#include "platform/core/Debug.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/io/DataFolder.h"
#include "platform/ui/ImmediateGui.h"

namespace {

constexpr int kMaxSwipeCount = 5;

cab::Vector3 ScreenPoint(const cab::Touch& touch) {
    return {touch.position.x, touch.position.y, 0};
}

// File errors of the debug controls are reported, never thrown into the frame.
template <class F>
void Guarded(const char* what, F&& action) {
    try {
        action();
    } catch (const std::exception& e) {
        cab::Debug::LogError(std::string("LogSettings: ") + what + " failed: " + e.what());
    }
}

}  // namespace

void LogSettings::Awake() {
    Singleton<LogSettings>::Awake();
    // Also for a copy that the step above is destroying: the last one created decides.
    Logger::IsActivated = isActive;
    Guarded("creating the event log file", [] {
        // An existing file is left alone, so lines from earlier runs are kept.
        if (!cab::Files::Exists(Logger::LogFilePath())) cab::Files::Create(Logger::LogFilePath());
    });
}

void LogSettings::Start() {
    // 15 percent of the screen height, used for both axes: a height of 1080 gives 162. It is
    // measured once, so a later change of screen size does not alter it.
    _dragDistance = static_cast<float>(cab::Screen::height * 15 / 100);
}

void LogSettings::Update() {
    if (cab::Input::touchCount() != 1) return;
    cab::Touch touch = cab::Input::GetTouch(0);
    switch (touch.phase) {
        case cab::TouchPhase::Began:
            // Both points are set, so a touch that never moves ends with a distance of zero.
            _fp = _lp = ScreenPoint(touch);
            break;
        case cab::TouchPhase::Moved:
            _lp = ScreenPoint(touch);
            break;
        case cab::TouchPhase::Ended:
            _lp = ScreenPoint(touch);
            TouchEnded();
            break;
        default:
            break;
    }
}

void LogSettings::TouchEnded() {
    float dx = std::fabs(_lp.x - _fp.x);
    float dy = std::fabs(_lp.y - _fp.y);
    // With a limit of 162, a move of 100 by 50 is a tap and one of 300 by 40 to the right is a
    // swipe. A leftward, mainly vertical or exactly diagonal move beyond the limit resets the
    // count.
    if (dx <= _dragDistance && dy <= _dragDistance) {
        cab::Debug::Log("Tap");
    } else if (dx > dy && _lp.x > _fp.x) {
        // Swipes in a row count 1 to 5, and the next one returns to 0.
        _touchCounter = _touchCounter < kMaxSwipeCount ? _touchCounter + 1 : 0;
    } else {
        _touchCounter = 0;
    }
}

void LogSettings::OnGUI() {
    if (!isActive || !_cheatActivated) return;
    if (cab::Gui::LayoutButton("export logfile", {kButtonSize, kButtonSize})) ExportLogFile();
    if (cab::Gui::LayoutButton("Delete", {kButtonSize, kButtonSize})) DeleteLogFile();
}

void LogSettings::ExportLogFile() {
    Guarded("exporting the event log file", [] { cab::Application::OpenFile(Logger::LogFilePath()); });
}

void LogSettings::DeleteLogFile() {
    Guarded("emptying the event log file", [] {
        cab::Files::Delete(Logger::LogFilePath());
        cab::Files::Create(Logger::LogFilePath());
    });
}

void LogSettings::Reflect(cab::TypeBuilder<LogSettings>& t) {
    t.Field("isActive", &LogSettings::isActive);
    t.Field("_fp", &LogSettings::_fp);
    t.Field("_lp", &LogSettings::_lp);
    t.Field("_dragDistance", &LogSettings::_dragDistance);
    t.Field("_cheatActivated", &LogSettings::_cheatActivated);
    t.Field("_touchCounter", &LogSettings::_touchCounter);
    t.Method("ExportLogFile", &LogSettings::ExportLogFile);
    t.Method("DeleteLogFile", &LogSettings::DeleteLogFile);
}
