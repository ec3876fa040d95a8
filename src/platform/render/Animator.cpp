/*
 * Keeps named animation values in one map, where each name holds a float, an int and a bool side
 * by side. Setters go through Slot, which creates a missing entry; getters go through Find, which
 * never does. Triggers use the same bool, while their call counts and recent names are kept apart.
 */
#include "platform/render/Animator.h"

#include <algorithm>

namespace cab {

void Animator::Awake() {
    for (const auto& p : parameters) {
        // Overwrites any value set under this name before Awake ran; with duplicate names the last
        // declaration wins.
        Value& v = Slot(p.name);
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset even if its declaration has defaultBool true.
        v.b = p.type == AnimatorParameterType::Trigger ? false : p.defaultBool;
    }
}

Animator::Value& Animator::Slot(std::string_view name) {
    auto it = values_.find(name);
    if (it == values_.end()) it = values_.emplace(std::string(name), Value{}).first;
    return it->second;
}

const Animator::Value* Animator::Find(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

void Animator::SetInteger(std::string_view name, int value) {
    Slot(name).i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(name);
    return v ? v->i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    Slot(name).f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(name);
    return v ? v->f : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
    Slot(name).b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name);
    return v && v->b;
}

void Animator::SetTrigger(std::string name) {
    Slot(name).b = true;
    ++counts_[name];
    // With 256 names held, the next call drops the oldest; counts_ still includes it.
    if (fired_.size() >= kFiredKept) fired_.erase(fired_.begin());
    // The move comes last because Slot and counts_ need the name intact.
    fired_.push_back(std::move(name));
}

void Animator::ResetTrigger(std::string name) {
    Slot(name).b = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return GetBool(name);
}

bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = values_.find(name);
    // A bool set through SetBool is consumed here too, without ever being counted.
    if (it == values_.end() || !it->second.b) return false;
    it->second.b = false;
    return true;
}

void Animator::Play(std::string stateName) {
    state_ = std::move(stateName);
}

int Animator::TriggerCount(std::string_view name) const {
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace cab
