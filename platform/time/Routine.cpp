/*
 * Connects the coroutine side of timed routines to the scheduler. Each awaiter writes what it
 * waits for into the shared RoutineState and calls BeginWait; a nested routine borrows its
 * parent's state, with leaf marking the innermost one. Stopping goes through the scheduler's
 * Finish.
 */
#include "platform/time/Routine.h"

#include "platform/services/Log.h"
#include "platform/time/Scheduler.h"

namespace eng {
namespace detail {

Routine RoutinePromise::get_return_object() noexcept { return Routine(RoutineCoro::from_promise(*this)); }

void RoutinePromise::unhandled_exception() noexcept {
    Log::Error("timed routine: an exception escaped the routine; it ends here");
}

void RoutinePromise::WaitAwaiter::await_suspend(RoutineCoro h) const noexcept {
    RoutineState* st = h.promise().state;
    if (!st || !st->scheduler) return;
    st->until = until;
    st->awaited = awaited;
    st->scheduler->BeginWait(*st, kind, seconds);
}

void RoutinePromise::UntilAwaiter::await_suspend(RoutineCoro h) const noexcept {
    RoutineState* st = h.promise().state;
    if (!st || !st->scheduler) return;
    if (!pred) Log::Warning("timed routine: WaitUntil without a condition waits one frame");
    // The pointer refers to the awaiter's own condition, which lives in the suspended coroutine's
    // frame for as long as the wait lasts.
    st->until = pred ? &pred : nullptr;
    st->awaited = nullptr;
    st->scheduler->BeginWait(*st, pred ? WaitKind::Until : WaitKind::NextFrame, 0);
}

void RoutinePromise::HandleAwaiter::await_suspend(RoutineCoro h) const noexcept {
    RoutineState* st = h.promise().state;
    if (!st || !st->scheduler) return;
    st->until = nullptr;
    st->awaited = other.get();
    st->scheduler->BeginWait(*st, WaitKind::Routine, 0);
}

RoutinePromise::ChildAwaiter RoutinePromise::await_transform(Routine&& r) noexcept { return ChildAwaiter(r.Release()); }

// The awaiter owns the child, so its frame is freed when the await ends or the parent is
// destroyed.
RoutinePromise::ChildAwaiter::~ChildAwaiter() {
    if (child) child.destroy();
}

bool RoutinePromise::ChildAwaiter::await_suspend(RoutineCoro h) noexcept {
    RoutineState* st = h.promise().state;
    if (st && st->stopRequested) return true;  // stopped: released as soon as this returns
    // State, parent and leaf must be set before the resume, because the child may start a wait at
    // once. Returning true keeps the parent suspended; false lets it continue.
    child.promise().state = st;
    child.promise().parent = h;
    if (st) st->leaf = child;
    child.resume();  // runs up to its first wait
    if (!child.done() || (st && st->stopRequested)) return true;
    // Finished without waiting: the awaiting routine carries on at once.
    if (st) st->leaf = h;
    return false;
}

}  // namespace detail

bool RoutineHandle::IsRunning() const { return state_ && state_->running; }

void RoutineHandle::Stop() {
    // Stopping an empty or finished handle does nothing.
    if (!state_ || !state_->running || !state_->scheduler) return;
    state_->scheduler->Finish(*state_);
}

}  // namespace eng
