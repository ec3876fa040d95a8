/*
 * Keeps two lists that run on the Time clocks: calls by method name and coroutine routines. An
 * awaiter stores its wait in the routine's promise, and Ready later reads it to decide whether
 * Drive may resume that routine. Game code run from either list can add or cancel entries, so
 * loops go by index and entries are flagged first. RunDueInvokes drops flagged calls at its end,
 * while stopped routines keep their frames until Compact.
 */
#include "platform/scene/Scheduler.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace cab {

namespace {
// Game time is a sum of 1/60 steps; compare with a little slack so "1 s later" means 60 ticks.
constexpr double kSlack = 1e-6;
}  // namespace

void Scheduler::Invoke(Component& target, std::string_view method, double delay, double period) {
    const MethodInfo* m = target.GetClass().FindMethod(method);
    if (!m) {
        Debug::LogError("Invoke: " + target.GetClass().name + " has no method \"" + std::string(method) +
                        "\" (on " + target.gameObject().Path() + ")");
        return;
    }
    if (m->arg != ArgKind::None) {
        Debug::LogError("Invoke: " + target.GetClass().name + "." + m->name + " takes an argument");
        return;
    }
    // A negative delay counts as zero. At time 10, a delay of 2 gives a due time of 12.
    invokes_.push_back({Ref<Component>(&target), m, Time::time + std::max(0.0, delay), period, false});
}

void Scheduler::Cancel(const Component& target, std::string_view method) {
    // Only flags the entries, because an invoked method may call this while RunDueInvokes is
    // walking the list.
    for (auto& inv : invokes_)
        if (inv.target.Id() == target.GetId() && (method.empty() || inv.method->name == method))
            inv.cancelled = true;
}

// A one-time call is flagged before its method runs, so the method sees false here unless it was
// scheduled again.
bool Scheduler::IsInvoking(const Component& target, std::string_view method) const {
    for (auto& inv : invokes_)
        if (!inv.cancelled && inv.target.Id() == target.GetId() &&
            (method.empty() || inv.method->name == method))
            return true;
    return false;
}

void Scheduler::RunDueInvokes(double now) {
    // Calls scheduled while running wait for their own due time; index loop since the list grows.
    size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        int guard = 0;
        // Catches up on missed periods: due 1.0 with period 0.5 and now 2.1 runs three times and
        // leaves due at 2.5. The guard stops after 64 runs per pass, which also bounds a period of
        // 0; what is left waits for the next pass.
        while (!invokes_[i].cancelled && invokes_[i].due <= now + kSlack && guard++ < 64) {
            Component* c = invokes_[i].target.Get();
            if (!c) {
                invokes_[i].cancelled = true;
                break;
            }
            const MethodInfo* m = invokes_[i].method;
            // Settled before the call, so a method that throws is not run again for the same due
            // time, and a repeating one stays scheduled.
            if (invokes_[i].period < 0)
                invokes_[i].cancelled = true;
            else
                invokes_[i].due += invokes_[i].period;
            try {
                m->invoke(c, {});
            } catch (const std::exception& e) {
                Debug::LogError("Invoke " + m->name + " failed: " + e.what());
            }
        }
    }
    std::erase_if(invokes_, [](const Invocation& inv) { return inv.cancelled; });
}

bool Scheduler::Ready(const Routine::promise_type& p) {
    switch (p.wait) {
        case WaitKind::None:
            return true;
        case WaitKind::NextFrame:
            // Strictly greater: a wait begun in frame 7 ends in frame 8 at the earliest.
            return Time::frameCount > p.frame;
        case WaitKind::Seconds:
            return Time::time + kSlack >= p.until;
        case WaitKind::Realtime:
            return Time::unscaledTime + kSlack >= p.until;
        case WaitKind::Until:
            // The predicate is not called in the frame the wait began, and an empty one never
            // becomes ready.
            return Time::frameCount > p.frame && p.predicate && p.predicate();
    }
    return true;
}

// Takes over the coroutine frame and runs it up to its first wait before returning. A routine that
// ends at once still gets an id, and its entry stays until Compact.
RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    unsigned id = nextRoutineId_++;
    routines_.push_back({Ref<Component>(&owner), h, h, id, false});
    if (!Drive(routines_.size() - 1, true)) routines_[routines_.size() - 1].stopped = true;
    return {id};
}

bool Scheduler::Drive(size_t index, bool first) {
    // A count, not a flag, since a routine may start another from inside its own Drive.
    ++running_;
    bool alive = true;
    for (;;) {
        Entry& e = routines_[index];
        if (e.stopped || !e.owner) {
            alive = false;
            break;
        }
        Routine::Handle leaf = e.leaf;
        if (!first && !Ready(leaf.promise())) break;
        first = false;
        // Clears the finished wait, so Ready does not judge the next suspension by old data.
        leaf.promise().wait = WaitKind::None;
        leaf.resume();
        Entry& after = routines_[index];  // the list may have grown during resume
        if (after.stopped) {
            alive = false;
            break;
        }
        // An error in a child ends the whole chain; the parent is not resumed.
        if (leaf.promise().error) {
            try {
                std::rethrow_exception(leaf.promise().error);
            } catch (const std::exception& ex) {
                Debug::LogError(std::string("a routine failed: ") + ex.what());
            } catch (...) {
                Debug::LogError("a routine failed");
            }
            alive = false;
            break;
        }
        if (leaf.done()) {
            Routine::Handle parent = leaf.promise().parent;
            if (!parent) {
                alive = false;
                break;
            }
            // Unlinked before the frame is destroyed, or the child check below would follow a dead
            // handle once the parent suspends again.
            parent.promise().child = {};
            leaf.destroy();
            after.leaf = parent;
            first = true;  // the parent goes on at once
            continue;
        }
        // Only the innermost routine is resumed. If A awaits B, leaf moves to B, and back to A in
        // the same Drive that finishes B.
        if (Routine::Handle child = leaf.promise().child) {
            after.leaf = child;
            first = true;  // a child runs at once up to its first wait
            continue;
        }
        break;  // waiting
    }
    --running_;
    return alive;
}

void Scheduler::RunRoutines() {
    // Routines started during this pass already ran to their first wait in Start, so they are left
    // for the next pass.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped) continue;
        if (!Drive(i, false)) routines_[i].stopped = true;
    }
}

void Scheduler::Stop(RoutineHandle h) {
    for (auto& e : routines_)
        if (e.id == h.id) e.stopped = true;
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& e : routines_)
        if (e.owner.Id() == owner.GetId()) e.stopped = true;
}

namespace {
void DestroyChain(Routine::Handle leaf) {
    // From the innermost child outwards; each frame owns nothing of the others.
    while (leaf) {
        // Read first, because the promise is destroyed with its frame.
        Routine::Handle parent = leaf.promise().parent;
        leaf.destroy();
        leaf = parent;
    }
}
}  // namespace

void Scheduler::Compact() {
    if (running_ > 0) return;
    // Also collects routines whose owner is gone, even if nobody stopped them.
    for (auto& e : routines_)
        if (e.stopped || !e.owner) {
            DestroyChain(e.leaf);
            e.leaf = e.root = {};
        }
    std::erase_if(routines_, [](const Entry& e) { return !e.leaf; });
}

void Scheduler::Clear() {
    invokes_.clear();
    for (auto& e : routines_) e.stopped = true;
    // Overrides the guard in Compact, so no routine may be executing when this is called.
    running_ = 0;
    Compact();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::Seconds;
    // Stored as an end time: 0.5 seconds awaited at time 10 gives 10.5.
    h.promise().until = Time::time + seconds;
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::Realtime;
    h.promise().until = Time::unscaledTime + seconds;
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::NextFrame;
    h.promise().frame = Time::frameCount;
}
void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = WaitKind::Until;
    h.promise().frame = Time::frameCount;
    // Moved into the promise, where Ready calls it; the awaiter gives its predicate up.
    h.promise().predicate = std::move(predicate);
}

}  // namespace cab
