#pragma once
// The progress bar of one queue slot. It advances a fixed step per frame (not scaled by time),
// and finishes one unit each time it fills, while its slot has queued units not yet prepared.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class Image;
}

class InventorySlot;

class BarFiller : public cab::Component {
public:
    cab::Ref<cab::Image> SelectedImageToFill;
    float fillspeed = 0.001f;
    float MyPrepareTime = 0;
    int myIndex = 0;
    int barRefillCount = 1;  // completed fills

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void UpdateId();
    void StopBar();

    CAB_COMPONENT(BarFiller, cab::Component);

private:
    cab::Routine EndRoutine();
    void StartEndRoutine();
    void Renumber();
    // The end routine runs once per idle spell, not once per idle frame.
    enum class EndState { None, Pending, Done };
    EndState end_ = EndState::None;
};
