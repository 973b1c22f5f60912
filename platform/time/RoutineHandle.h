#pragma once
#include <memory>

namespace eng {

namespace detail {
struct RoutineState;
struct RoutinePromise;
}  // namespace detail

// A stoppable reference to a started routine. Copies refer to the same routine; a default handle
// refers to none. Safe to keep after the routine has ended or its engine has gone.
class RoutineHandle {
  public:
    RoutineHandle() = default;

    bool IsRunning() const;
    // Stops the routine: its coroutine frame is released (at once, or as soon as it suspends when
    // it stops itself). Does nothing when it is not running.
    void Stop();
    void reset() { state_.reset(); }
    explicit operator bool() const { return IsRunning(); }

  private:
    friend class Scheduler;
    friend struct detail::RoutinePromise;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::RoutineState> state_;
};

}  // namespace eng
