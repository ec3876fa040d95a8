/*
 * Keeps two fill bars, satisfaction and panic, and moves them by signed steps scaled to the
 * level's order count. The image fill amounts are where both values live: each update reads them
 * back, works out the change and writes it clamped. Start replaces the scene's order count with
 * the one from the level objectives, and that count is the divisor for later steps. Once panic is
 * full, the next update hands over to LevelManager instead of moving a bar.
 */
#include "service/PSMeterManagement.h"

#include <algorithm>
#include <string>

#include "platform/core/Debug.h"
#include "platform/ui/Image.h"
#include "progression/LevelManager.h"
#include "progression/ObjectiveManager.h"
#include "state/ConstantClass.h"

void PSMeterManagement::Reflect(cab::TypeBuilder<PSMeterManagement>& t) {
    t.Field("SatisfactionImage", &PSMeterManagement::SatisfactionImage);
    t.Field("PanicImage", &PSMeterManagement::PanicImage);
    t.Field("TotalObjectiveCount", &PSMeterManagement::TotalObjectiveCount);
    t.Method("UpdateMeter", &PSMeterManagement::UpdateMeter);
    t.Method("CheckMeterStatus", &PSMeterManagement::CheckMeterStatus);
}

namespace {
// An image that is not set reads as 0, the same as an empty bar.
float FillOf(const cab::Ref<cab::Image>& image) {
    const cab::Image* i = image.Get();
    return i ? i->fillAmount() : 0.0f;
}
// Clamping makes an overshoot land on exactly 1 or 0, which the equality tests in UpdateMeter
// depend on: 0.998 + 0.004 is stored as 1, not 1.002.
void SetFill(const cab::Ref<cab::Image>& image, float value) {
    if (cab::Image* i = image.Get()) i->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
}
}  // namespace

void PSMeterManagement::Awake() {
    instance = this;
}

void PSMeterManagement::Start() {
    if (ConstantClass::isTutorial) return;  // the tutorial keeps the scene's count
    ObjectiveManager* objectives = ObjectiveManager::instance.Get();
    const LevelObjectives* level = objectives ? objectives->CurrentObjectives() : nullptr;
    if (!level) {
        cab::Debug::LogError("PSMeterManagement: no objectives for level index " +
                             std::to_string(ConstantClass::LevelNumber) + "; the scene's serve count " +
                             std::to_string(TotalObjectiveCount) + " stays");
        return;
    }
    // The count becomes a divisor, so zero or a negative number is refused and the scene's value
    // is kept.
    if (level->OrderServeCount <= 0) {
        cab::Debug::LogError("PSMeterManagement: OrderServeCount of level index " +
                             std::to_string(ConstantClass::LevelNumber) + " is " +
                             std::to_string(level->OrderServeCount) + "; the scene's serve count " +
                             std::to_string(TotalObjectiveCount) + " stays");
        return;
    }
    TotalObjectiveCount = static_cast<float>(level->OrderServeCount);
}

float PSMeterManagement::Satisfaction() const {
    return FillOf(SatisfactionImage);
}
float PSMeterManagement::Panic() const {
    return FillOf(PanicImage);
}
float PSMeterManagement::CheckMeterStatus() {
    return Panic();
}

void PSMeterManagement::UpdateMeter(float Multiplier) {
    // Both bars are read before either is written, so one step works from a single pair of values.
    float s = Satisfaction();
    float p = Panic();
    // The panic value from before this update: the update that fills the bar does not fail the
    // level, the next one does. A flight that is already over (completed or failed) keeps its outcome.
    if (p == 1.0f && !ConstantClass::isLevelFailed && !ConstantClass::isLevelCompleted) {
        if (LevelManager* level = LevelManager::instance.Get())
            level->LevelFailFunc();
        else
            cab::Debug::LogError("PSMeterManagement: the panic bar is full but there is no LevelManager");
        return;
    }
    // Written as a negated comparison so that a NaN count is refused along with zero and negative
    // ones.
    if (!(TotalObjectiveCount > 0)) {
        cab::Debug::LogError("PSMeterManagement: TotalObjectiveCount is " +
                             std::to_string(TotalObjectiveCount) + "; the meter does not move");
        return;
    }
    // With 10 orders, a step of +1 gives 0.1 and a step of -0.04 gives -0.004.
    const float d = Multiplier / TotalObjectiveCount;
    // With both bars empty the sign of the step chooses which one starts to fill. A step of 0
    // takes the panic branch and changes nothing.
    if (s == 0 && p == 0) {
        if (Multiplier > 0)
            SetFill(SatisfactionImage, s + d);
        else
            SetFill(PanicImage, p - d);  // a negative step raises panic
        return;
    }
    // A bar at 0 is left alone while the other one is above 0.
    if (Multiplier > 0) {
        if (s > 0) SetFill(SatisfactionImage, s + d);
        if (p > 0) SetFill(PanicImage, p - d);
    } else if (Multiplier < 0) {
        // The step is negative here, so subtracting it raises panic and adding it lowers
        // satisfaction.
        if (p > 0) SetFill(PanicImage, p - d);
        if (s > 0) SetFill(SatisfactionImage, s + d);
    }
}
