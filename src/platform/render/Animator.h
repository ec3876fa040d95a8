#pragma once
// The animation model: named parameters (integer, float, bool, trigger) that game code sets and the
// front end's animation player reads. There is no state machine here; a trigger stays set until
// ResetTrigger or until the player consumes it (ConsumeTrigger). Every SetTrigger is counted, so
// tests and automation can see what fired.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TypeDesc.h"
#include "platform/scene/Component.h"

namespace cab {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
CAB_ENUM(AnimatorParameterType, Float, Int, Bool, Trigger)

// A parameter declared in the scene data with its starting value.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Int;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    CAB_RECORD(AnimatorParameter) {
        t.Field("name", &AnimatorParameter::name);
        t.Field("type", &AnimatorParameter::type);
        t.Field("defaultFloat", &AnimatorParameter::defaultFloat);
        t.Field("defaultInt", &AnimatorParameter::defaultInt);
        t.Field("defaultBool", &AnimatorParameter::defaultBool);
    }
};

class Animator final : public Component {
public:
    std::vector<AnimatorParameter> parameters;  // optional declarations
    std::string controller;                     // which animation set the front end plays
    float speed = 1;

    // Setting an undeclared parameter creates it; reading one that was never set gives 0 / false.
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string name);
    void ResetTrigger(std::string name);
    bool IsTriggerSet(std::string_view name) const;
    // For the animation player: true (and clears it) when the trigger was set.
    bool ConsumeTrigger(std::string_view name);
    // Starts a state by name (what the front end should show now).
    void Play(std::string stateName);
    const std::string& currentState() const { return state_; }

    // How often SetTrigger(name) was called.
    int TriggerCount(std::string_view name) const;
    // The latest SetTrigger calls, oldest first (at most kFiredKept).
    static constexpr size_t kFiredKept = 256;
    const std::vector<std::string>& FiredTriggers() const { return fired_; }

    void Awake() override;

    CAB_COMPONENT(Animator, Component) {
        t.Field("parameters", &Animator::parameters);
        t.Field("controller", &Animator::controller);
        t.Field("speed", &Animator::speed);
        t.Method("SetTrigger", &Animator::SetTrigger);
        t.Method("ResetTrigger", &Animator::ResetTrigger);
        t.Method("Play", &Animator::Play);
    }

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    Value& Slot(std::string_view name);
    const Value* Find(std::string_view name) const;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, int, std::less<>> counts_;
    std::vector<std::string> fired_;
    std::string state_;
};

}  // namespace cab
