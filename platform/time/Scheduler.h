#pragma once
// SKELETON: the time engineer replaces this with delayed calls and coroutine routines.
// The engine relies on exactly these four operations.
namespace eng {
class Object;
class Clock;
class Scheduler {
public:
    explicit Scheduler(Clock& clock) : clock_(clock) {}
    void Tick() {}                                    // delayed calls and routines due this frame
    void RunEndOfFrame() {}                           // routines waiting for the end of the frame
    void OnOwnerDisabled(const Object* /*owner*/) {}  // stop its routines (delayed calls go on)
    void OnOwnerDestroyed(const Object* /*owner*/) {} // stop its routines and delayed calls
private:
    Clock& clock_;
};
}  // namespace eng
