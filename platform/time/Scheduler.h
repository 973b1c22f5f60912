#pragma once
// Delayed calls and timed routines, run on the engine's main loop after Update.
//
// Delayed calls (Invoke) fire in due order; calls due at the same moment fire in the order they
// were scheduled. They keep running while their owner is inactive and die with its destruction.
// A call never fires in the frame it was scheduled in.
//
// Timed routines (Routine.h) are stopped when their owner is deactivated, disabled or destroyed.
// Time points are compared in clock ticks (Clock::ToTicks).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

namespace eng {

class Object;
class Clock;
class Component;
class GameObject;

class Scheduler {
  public:
    explicit Scheduler(Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Engine hooks.
    void Tick();                                 // delayed calls, then routines due this frame
    void RunEndOfFrame();                        // routines waiting for the end of the frame
    void OnOwnerDisabled(const Object* owner);   // stops its routines (delayed calls go on)
    void OnOwnerDestroyed(const Object* owner);  // stops its routines and drops its delayed calls

    // Delayed calls. A null owner means the call belongs to no object. Unnamed calls can only be
    // cancelled all together with CancelInvoke(owner).
    void Invoke(const Object* owner, std::function<void()> fn, float delay);
    void Invoke(const Object* owner, std::string_view name, std::function<void()> fn, float delay);
    // Fires after `delay`, then every `rate` seconds. A frame longer than the rate fires it once.
    void InvokeRepeating(const Object* owner, std::function<void()> fn, float delay, float rate);
    void InvokeRepeating(const Object* owner, std::string_view name, std::function<void()> fn, float delay, float rate);
    void CancelInvoke(const Object* owner, std::string_view name);
    void CancelInvoke(const Object* owner);
    bool IsInvoking(const Object* owner, std::string_view name) const;
    bool IsInvoking(const Object* owner) const;

    // Timed routines. The owner must be active (and, for a component, enabled); otherwise the
    // routine is not started and a warning is logged.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    RoutineHandle StartRoutine(GameObject* owner, Routine routine);
    RoutineHandle StartRoutine(Routine routine);  // no owner: runs until it ends or is stopped
    void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
    void StopRoutines(const Object* owner);
    void StopAllRoutines();

    size_t RunningRoutineCount() const;
    size_t PendingCallCount() const;
    // Delayed calls fired and routines started so far: it moves when one of them ran. (A routine
    // going round its loop is not counted: what it changes shows as tweens, objects switched and
    // graphics changed.)
    uint64_t activity() const { return activity_; }

  private:
    friend class RoutineHandle;
    friend struct detail::RoutinePromise;
    using State = detail::RoutineState;

    struct Call {
        int64_t due = 0;
        uint64_t seq = 0;
        uint64_t frame = 0;  // frame it was scheduled in
        int64_t rate = 0;    // ticks between repeats; 0: once
        const Object* owner = nullptr;
        std::shared_ptr<bool> life;
        std::string name;
        std::function<void()> fn;
        bool cancelled = false;
        bool fired = false;
    };

    void Schedule(const Object* owner, std::string_view name, std::function<void()> fn, float delay, float rate);
    void InsertSorted(Call&& c);
    bool OwnerAlive(const Call& c) const { return !c.owner || (c.life && *c.life); }

    RoutineHandle Start(const Object* owner, Routine routine);
    void BeginWait(State& st, detail::WaitKind kind, float seconds);
    void Resume(State& st);
    void Finish(State& st);  // releases the frame (or asks a running routine to stop)
    void Compact();
    bool Due(const State& st) const;

    Clock& clock_;
    struct CallKey {
        int64_t due;
        uint64_t seq;
        bool operator<(const CallKey& o) const { return due != o.due ? due < o.due : seq < o.seq; }
    };
    // In (due, seq) order; a node per call, so scheduling costs log n, never a shift of the rest.
    using Calls = std::map<CallKey, Call>;
    Calls calls_;
    // Nodes of calls that fired or were cancelled, kept for the next calls: a game that schedules
    // a few calls every frame takes nothing from the heap for them once it runs.
    std::vector<Calls::node_type> spareNodes_;
    static constexpr size_t kMaxSpareNodes = 512;
    Calls::iterator Drop(Calls::iterator it);  // erases the call, keeping its node
    std::vector<Call> firing_;                 // the calls of the current Tick
    std::vector<std::shared_ptr<State>> routines_;
    // The running routines of each owner, so stopping one object's routines costs what it has.
    std::unordered_map<const Object*, std::vector<State*>> byOwner_;
    uint64_t nextStartSeq_ = 0;
    void Unindex(State& st);
    uint64_t nextSeq_ = 0;
    uint64_t endOfFramePass_ = 0;
    uint64_t activity_ = 0;
    int iterating_ = 0;
    bool dirty_ = false;
    size_t finished_ = 0;  // ended since the last compaction, still in routines_
    // From a start outside the frame's passes: only once the ended ones are half the list, so a
    // burst of starts does not sweep the whole list every time.
    void CompactIfHalfEnded();
};

// Shorthands for game code, acting on the current engine's scheduler.
void Invoke(const Object* owner, std::function<void()> fn, float delay);
void Invoke(const Object* owner, std::string_view name, std::function<void()> fn, float delay);
void InvokeRepeating(const Object* owner, std::function<void()> fn, float delay, float rate);
void InvokeRepeating(const Object* owner, std::string_view name, std::function<void()> fn, float delay, float rate);
void CancelInvoke(const Object* owner, std::string_view name);
void CancelInvoke(const Object* owner);
bool IsInvoking(const Object* owner, std::string_view name);
bool IsInvoking(const Object* owner);
RoutineHandle StartRoutine(Component* owner, Routine routine);
RoutineHandle StartRoutine(GameObject* owner, Routine routine);
void StopRoutines(const Object* owner);

}  // namespace eng
