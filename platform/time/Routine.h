#pragma once
// Timed routines: C++20 coroutines driven by the scheduler, one step per frame at most.
//
//   eng::Routine Blink(Image* img) {
//       for (int i = 0; i < 3; ++i) {
//           img->SetAlpha(0);
//           co_await eng::Seconds{0.2f};
//           img->SetAlpha(1);
//           co_await eng::Seconds{0.2f};
//       }
//   }
//   handle = eng::StartRoutine(this, Blink(img));
//
// A routine runs synchronously from StartRoutine up to its first co_await. Every wait lasts at
// least one frame; a wait of t seconds resumes on the first frame whose time is at or after the
// time of the frame that began the wait plus t. Awaiting another routine runs it at once, inside
// the same handle, and continues when it has finished.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Coro.h"
#include "platform/time/RoutineHandle.h"

namespace eng {

class Object;
class Scheduler;

// Waits for scaled game seconds (Clock::time).
struct Seconds {
    float value = 0;
};
// Waits for real seconds (Clock::realtimeSinceStartup), whatever the time scale.
struct RealSeconds {
    float value = 0;
};
// Resumes in the next frame's routine step.
struct NextFrame {};
// Resumes at the end of the frame, after LateUpdate (the next frame's end when awaited there).
struct EndOfFrame {};
// Resumes in the first later frame in which the predicate is true (tested once per frame).
struct WaitUntil {
    std::function<bool()> pred;
};

class Routine;

namespace detail {

enum class WaitKind : uint8_t { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Routine };

struct RoutinePromise;
using RoutineCoro = coro::coroutine_handle<RoutinePromise>;

// The scheduler's record of one started routine. The handles hold it, so it outlives the frame.
struct RoutineState {
    Scheduler* scheduler = nullptr;
    const Object* owner = nullptr;
    std::shared_ptr<bool> ownerLife;  // null when the routine has no owner
    RoutineCoro top;                  // the routine that was started
    RoutineCoro leaf;                 // the innermost awaited routine, the one that waits
    WaitKind wait = WaitKind::None;
    int64_t due = 0;              // Seconds / RealSeconds: due time in clock ticks
    uint64_t frame = 0;           // frame in which the wait began
    uint64_t endOfFramePass = 0;  // EndOfFrame: pass counter when the wait began
    const std::function<bool()>* until = nullptr;
    const RoutineState* awaited = nullptr;  // co_await of a running routine's handle
    bool running = false;
    bool resuming = false;        // its code is on the stack right now
    bool stopRequested = false;   // stopped while resuming: released once it suspends
    uint64_t startSeq = 0;        // start order
    size_t ownerSlot = SIZE_MAX;  // place in the scheduler's list of its owner's routines
};

struct RoutinePromise {
    RoutineState* state = nullptr;
    RoutineCoro parent;  // the routine that awaits this one, if any

    Routine get_return_object() noexcept;
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    struct WaitAwaiter {
        WaitKind kind;
        float seconds = 0;
        const std::function<bool()>* until = nullptr;
        const RoutineState* awaited = nullptr;
        bool await_ready() const noexcept { return false; }
        void await_suspend(RoutineCoro h) const noexcept;
        void await_resume() const noexcept {}
    };
    struct UntilAwaiter {
        std::function<bool()> pred;
        bool await_ready() const noexcept { return false; }
        void await_suspend(RoutineCoro h) const noexcept;
        void await_resume() const noexcept {}
    };
    struct ChildAwaiter {
        RoutineCoro child;  // owned: released when the awaiter goes
        explicit ChildAwaiter(RoutineCoro c) : child(c) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept : child(o.child) { o.child = {}; }
        ChildAwaiter(const ChildAwaiter&) = delete;
        ~ChildAwaiter();
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(RoutineCoro h) noexcept;
        void await_resume() const noexcept {}
    };
    struct HandleAwaiter {
        std::shared_ptr<RoutineState> other;
        bool await_ready() const noexcept { return !other || !other->running; }
        void await_suspend(RoutineCoro h) const noexcept;
        void await_resume() const noexcept {}
    };

    WaitAwaiter await_transform(Seconds s) noexcept { return {WaitKind::Seconds, s.value}; }
    WaitAwaiter await_transform(RealSeconds s) noexcept { return {WaitKind::RealSeconds, s.value}; }
    WaitAwaiter await_transform(NextFrame) noexcept { return {WaitKind::NextFrame}; }
    WaitAwaiter await_transform(EndOfFrame) noexcept { return {WaitKind::EndOfFrame}; }
    UntilAwaiter await_transform(WaitUntil w) noexcept { return {std::move(w.pred)}; }
    ChildAwaiter await_transform(Routine&& r) noexcept;
    HandleAwaiter await_transform(const RoutineHandle& h) noexcept { return {h.state_}; }
};

}  // namespace detail

// The return type of a timed routine. It owns the coroutine until it is started (or awaited).
class Routine {
  public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return bool(h_); }

  private:
    friend struct detail::RoutinePromise;
    friend class Scheduler;
    explicit Routine(detail::RoutineCoro h) : h_(h) {}
    detail::RoutineCoro Release() {
        auto h = h_;
        h_ = {};
        return h;
    }
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    detail::RoutineCoro h_;
};

}  // namespace eng
