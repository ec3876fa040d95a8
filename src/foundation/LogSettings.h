#pragma once
// Switches the event logger on or off, creates its file, tracks one-finger taps and rightward
// swipes, and draws the two debug buttons ("export logfile", "Delete") in the immediate-mode pass.
#include "foundation/Singleton.h"
#include "platform/core/MathTypes.h"

class LogSettings : public Singleton<LogSettings> {
public:
    bool isActive = true;
    cab::Vector3 _fp{0, 0, 0};
    cab::Vector3 _lp{0, 0, 0};
    float _dragDistance = 0;
    bool _cheatActivated = true;
    int _touchCounter = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    // The two button actions.
    void ExportLogFile();
    void DeleteLogFile();

    static constexpr float kButtonSize = 100;

    CAB_COMPONENT(LogSettings, cab::Component);

private:
    void TouchEnded();
};
