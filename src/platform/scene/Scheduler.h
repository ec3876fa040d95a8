#pragma once
// Delayed and repeating calls by method name, and timed routines, on game time.
#include <string_view>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace cab {

class Component;

class Scheduler {
public:
    // The method is resolved now; a name that no method has is logged and nothing is scheduled.
    void Invoke(Component& target, std::string_view method, double delay, double period);
    void Cancel(const Component& target, std::string_view method);  // empty name: all of target's
    bool IsInvoking(const Component& target, std::string_view method) const;
    void RunDueInvokes(double now);
    // Every pending delayed call, in the order they were asked for: its target, method, due game
    // time and period (< 0: once). Cancelled ones are left out.
    template <class F>
    void ForEachInvoke(F&& fn) const {
        for (const Invocation& i : invokes_)
            if (!i.cancelled && i.target.Get()) fn(*i.target.Get(), i.method->name, i.due, i.period);
    }

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle h);
    void StopAll(const Component& owner);
    void RunRoutines();
    // Frees frames of stopped routines; called when nothing is running.
    void Compact();
    size_t RoutineCount() const { return routines_.size(); }
    void Clear();
    ~Scheduler() { Clear(); }

private:
    struct Invocation {
        Ref<Component> target;
        const MethodInfo* method;
        double due;
        double period;  // < 0: once
        bool cancelled;
    };
    struct Entry {
        Ref<Component> owner;
        Routine::Handle root, leaf;
        unsigned id;
        bool stopped;
    };
    // Resumes the entry's routine chain as far as it goes this tick. Returns false when it ended.
    bool Drive(size_t index, bool first);
    static bool Ready(const Routine::promise_type& p);

    std::vector<Invocation> invokes_;
    std::vector<Entry> routines_;
    unsigned nextRoutineId_ = 1;
    int running_ = 0;
};

}  // namespace cab
