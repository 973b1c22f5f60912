// Timed routines: wait timing, the kinds of waits, nesting, owners and stopping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/time/Scheduler.h"

namespace eng {
namespace {

// Drives coroutine routines on a real Engine that is advanced by hand with Step, and checks in
// which frame a routine resumes and when its locals are destroyed. Routine bodies report through
// raw pointers to counters, frame numbers or a log that belong to the test, so that storage must
// outlive the routine. Tracker turns the lifetime of a coroutine frame into a number: it drops
// once a routine finishes or is stopped. The timing tests compare frame counts; the owner tests
// disable, deactivate or destroy the owner and then look at the count and the handle.
struct Host : Component {};

// Counts live instances, so a test sees when a coroutine frame's locals are destroyed.
struct Tracker {
    // Borrowed counter, written again in the destructor, so it must outlive the routine that holds
    // the Tracker. The deleted copy constructor also rules out an implicit move, so one
    // construction is matched by one decrement.
    int* live;
    explicit Tracker(int* l) : live(l) { ++*live; }
    ~Tracker() { --*live; }
    Tracker(const Tracker&) = delete;
};

// Members are built in declaration order and destroyed in reverse: go and host need engine first,
// and log is gone before engine. A routine whose locals write to log when destroyed must therefore
// be stopped before the test ends, not left to the engine's teardown.
struct Fixture : ::testing::Test {
    Engine engine;
    GameObject* go = engine.scene()->CreateObject("host");
    Host* host = go->AddComponent<Host>();
    std::vector<std::string> log;
    Scheduler& sched() { return engine.scheduler(); }
};

// Arguments are copied into the coroutine frame, but the pointers still refer to the caller's
// variables, which must be alive when the wait ends.
Routine WaitThenMark(float seconds, uint64_t* resumedFrame, Engine* e) {
    co_await Seconds{seconds};
    *resumedFrame = e->clock().frameCount();
}

// ---------------------------------------------------------------- timing

struct WaitCase {
    float wait;
    // Game seconds added by one Step. It is a double while the wait is a float, so rounding
    // between the two is part of what the table checks.
    double step;
    uint64_t frames;  // frames from the start of the wait to its resumption
};

// Combines the shared fixture with a table row as parameter; gtest builds a new engine for each
// row, so no clock state carries over.
class WaitTiming : public Fixture, public ::testing::WithParamInterface<WaitCase> {};

// Example: with wait 0.4 and step 0.1 the routine starts in frame 1 and resumes in frame 5, which
// gives the expected 4.
TEST_P(WaitTiming, ResumesOnFirstFrameAtOrAfterTheDelay) {
    const WaitCase c = GetParam();
    engine.Step(c.step);  // start mid-run, not at time zero
    uint64_t startFrame = engine.clock().frameCount();
    // Zero can stand for "not resumed yet" because the step above has already moved the frame
    // count past zero.
    uint64_t resumed = 0;
    StartRoutine(host, WaitThenMark(c.wait, &resumed, &engine));
    // The cap ends the loop if the routine never resumes. The subtraction below then wraps around
    // as unsigned and fails to match; the longest row needs 41 steps.
    for (int i = 0; i < 200 && resumed == 0; ++i) engine.Step(c.step);
    EXPECT_EQ(resumed - startFrame, c.frames);
}

// Widened to double, 0.4f is about 0.400000006, slightly more than four steps of 0.1. The expected
// 4 therefore demands that float rounding does not cost an extra frame; the 0.1f and 1/60 row is
// the same kind of case.
INSTANTIATE_TEST_SUITE_P(Table, WaitTiming,
                         ::testing::Values(WaitCase{0.4f, 0.1, 4},        // 0.4 s exactly at 4 x 0.1 s
                                           WaitCase{0.1f, 1.0 / 60, 6},   // 6 x 1/60 s = 0.1 s
                                           WaitCase{0.5f, 1.0 / 60, 30},  //
                                           WaitCase{0.25f, 0.1, 3},       // first frame after the delay
                                           WaitCase{0.001f, 0.1, 1},      // at least one frame
                                           WaitCase{0.0f, 0.1, 1},        // a zero wait too
                                           WaitCase{-3.0f, 0.1, 1},       // negative is zero
                                           WaitCase{1.0f, 0.1, 10},       // ten 0.1 s steps make 1 s
                                           WaitCase{0.41f, 0.01, 41}));

Routine FiveShortWaits(int* count) {
    for (int i = 0; i < 5; ++i) {
        co_await Seconds{0.01f};
        ++*count;
    }
}

// Unused frame time is not passed on to the next wait. With a step of 0.1 the five waits add up to
// only 0.05 s, yet they still need five frames.
TEST_F(Fixture, EveryWaitTakesAtLeastOneFrame) {
    for (double step : {0.1, 1.0 / 60, 0.01}) {
        int count = 0;
        StartRoutine(host, FiveShortWaits(&count));
        int frames = 0;
        while (count < 5 && frames < 100) {
            engine.Step(step);
            ++frames;
            // No frame may complete more than one wait, so the count can never run ahead of the
            // frames.
            EXPECT_LE(count, frames);
        }
        EXPECT_EQ(frames, 5) << "step " << step;
    }
}

// Reports the clock time instead of the frame number, so the test can compare the moment of
// resumption with the moment the wait began.
Routine WaitFromMidFrame(Engine* e, double* resumedAt) {
    co_await Seconds{0.3f};
    *resumedAt = e->clock().time();
}

struct Starter : Component {
    double* resumedAt = nullptr;
    bool started = false;
    void Update() override {
        // Starting from inside Update in frame 3 puts the start of the wait in the middle of a
        // running step, at time 0.3 with steps of 0.1.
        if (!started && Engine::current()->clock().frameCount() == 3) {
            started = true;
            StartRoutine(this, WaitFromMidFrame(Engine::current(), resumedAt));
        }
    }
};

TEST_F(Fixture, WaitIsMeasuredFromTheFrameThatBeganIt) {
    double resumedAt = -1;
    // The pointer has to be set before frame 3, when Update passes it on to the routine.
    go->AddComponent<Starter>()->resumedAt = &resumedAt;
    for (int i = 0; i < 12; ++i) engine.Step(0.1);
    // Began in frame 3 (time 0.3): due at 0.6.
    EXPECT_NEAR(resumedAt, 0.6, 1e-9);
}

// Both waits ask for 0.2 s. At half speed a step of 0.1 adds 0.05 s of game time, so the scaled
// wait takes 0.2 / 0.05 = 4 frames and the real one 0.2 / 0.1 = 2.
TEST_F(Fixture, ScaledAndRealSeconds) {
    engine.clock().timeScale = 0.5f;
    uint64_t scaled = 0, real = 0;
    StartRoutine(host, WaitThenMark(0.2f, &scaled, &engine));
    // The lambda captures nothing and takes its data as parameters. Parameters are copied into the
    // coroutine frame, while captures stay in the lambda object and would dangle if the routine
    // outlived it.
    auto realWait = [](float s, uint64_t* out, Engine* e) -> Routine {
        co_await RealSeconds{s};
        *out = e->clock().frameCount();
    };
    StartRoutine(host, realWait(0.2f, &real, &engine));
    for (int i = 0; i < 10; ++i) engine.Step(0.1);
    EXPECT_EQ(scaled, 4u);  // 0.05 s of game time per frame
    EXPECT_EQ(real, 2u);
}

// ---------------------------------------------------------------- kinds of waits and order

Routine Steps(std::vector<std::string>* log) {
    log->push_back("begin");
    co_await NextFrame{};
    log->push_back("next frame");
    // Awaited during the update part of the frame, so it resumes in this same frame, after
    // LateUpdate.
    co_await EndOfFrame{};
    log->push_back("end of frame");
    // Awaited while the end of the frame is already being handled, so it must wait for the end of
    // the next frame and not resume again at once.
    co_await EndOfFrame{};
    log->push_back("end of next frame");
}

// Writes the frame number around the routine's own entries, so a single log shows how both
// interleave. The log pointer is used without a check and must be set before the first step.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    bool startInUpdate = false;
    void Update() override {
        log->push_back("update " + std::to_string(Engine::current()->clock().frameCount()));
        if (startInUpdate) {
            startInUpdate = false;
            // The body runs up to its first co_await inside this call, which is why "begin" is
            // logged before "after start".
            StartRoutine(this, Steps(log));
            log->push_back("after start");
        }
    }
    void LateUpdate() override { log->push_back("late " + std::to_string(Engine::current()->clock().frameCount())); }
};

TEST_F(Fixture, StartedInUpdateRunsToFirstAwaitThenFollowsTheFrameOrder) {
    auto* rec = go->AddComponent<Recorder>();
    rec->log = &log;
    rec->startInUpdate = true;
    for (int i = 0; i < 3; ++i) engine.Step(0.1);
    // In frame 2 the NextFrame wait resumes after Update and before LateUpdate; the EndOfFrame
    // wait follows LateUpdate in frames 2 and 3.
    std::vector<std::string> want = {"update 1", "begin",      "after start",      "late 1",
                                     "update 2", "next frame", "late 2",           "end of frame",
                                     "update 3", "late 3",     "end of next frame"};
    EXPECT_EQ(log, want);
}

TEST_F(Fixture, WaitUntilTestsOncePerLaterFrame) {
    int calls = 0;
    bool flag = true;  // already true: still waits for the next frame
    bool done = false;
    auto r = [](int* calls, bool* flag, bool* done) -> Routine {
        // Copies the three pointers into the predicate, so it reads the test's current flag
        // whenever it is called.
        co_await WaitUntil{[=] {
            ++*calls;
            return *flag;
        }};
        *done = true;
    };
    StartRoutine(host, r(&calls, &flag, &done));
    // Starting the routine must not call the predicate, even though the flag is already true. The
    // first step calls it once and resumes the routine in that same step.
    EXPECT_FALSE(done);
    EXPECT_EQ(calls, 0);
    engine.Step(0.1);
    EXPECT_TRUE(done);
    EXPECT_EQ(calls, 1);
}

Routine Child(std::vector<std::string>* log, int* live, bool wait) {
    Tracker t(live);
    log->push_back("child begin");
    // Without the wait the child runs to its end without suspending, so its Tracker is already
    // gone when the parent continues.
    if (wait) co_await Seconds{0.1f};
    log->push_back("child end");
}

Routine Parent(std::vector<std::string>* log, int* live, bool childWaits) {
    log->push_back("parent begin");
    // Awaiting the child starts it at once, inside the parent's own run. The parent goes on only
    // after the child's last line.
    co_await Child(log, live, childWaits);
    log->push_back("parent after child");
    co_await NextFrame{};
    log->push_back("parent end");
}

// With a waiting child, the first step ends its 0.1 s wait and lets the parent reach NextFrame,
// and the second step finishes the parent. Without the wait, the parent is already at NextFrame
// after the start, so one step is enough.
TEST_F(Fixture, AwaitingAnotherRoutine) {
    for (bool childWaits : {true, false}) {
        log.clear();
        int live = 0;
        RoutineHandle h = StartRoutine(host, Parent(&log, &live, childWaits));
        std::vector<std::string> first = {"parent begin", "child begin"};
        if (!childWaits) first = {"parent begin", "child begin", "child end", "parent after child"};
        EXPECT_EQ(log, first);
        EXPECT_EQ(live, childWaits ? 1 : 0);
        engine.Step(0.1);
        engine.Step(0.1);
        EXPECT_EQ(log.back(), "parent end");
        EXPECT_EQ(live, 0);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(sched().RunningRoutineCount(), 0u);
    }
}

TEST_F(Fixture, AwaitingAHandleWaitsForThatRoutine) {
    uint64_t otherDone = 0;
    RoutineHandle other = StartRoutine(host, WaitThenMark(0.3f, &otherDone, &engine));
    uint64_t after = 0;
    // Takes the handle by value, so awaiting it does not depend on the test's own copy.
    auto waiter = [](RoutineHandle h, uint64_t* out, Engine* e) -> Routine {
        co_await h;
        *out = e->clock().frameCount();
    };
    StartRoutine(host, waiter(other, &after, &engine));
    for (int i = 0; i < 6; ++i) engine.Step(0.1);
    EXPECT_EQ(otherDone, 3u);
    EXPECT_EQ(after, 3u);  // in the same step: the awaited one was started first
}

// ---------------------------------------------------------------- owners and stopping

Routine HoldsTracker(int* live, int* steps) {
    Tracker t(live);
    // The loop has no exit, so the count in live can only fall when the routine is stopped and its
    // frame destroyed.
    for (;;) {
        co_await NextFrame{};
        ++*steps;
    }
}

TEST_F(Fixture, OwnerLossStopsRoutinesAndReleasesTheirFrames) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*act)(GameObject* go, Host* host);
    };
    const Case cases[] = {
        {"component disabled", [](GameObject*, Host* h) { h->SetEnabled(false); }},
        {"object deactivated", [](GameObject* g, Host*) { g->SetActive(false); }},
        {"parent deactivated", [](GameObject* g, Host*) { g->parent()->SetActive(false); }},
        {"object destroyed", [](GameObject* g, Host*) { Destroy(g); }},
        {"component destroyed", [](GameObject*, Host* h) { Destroy(h); }},
    };
    for (const Case& c : cases) {
        // Builds a parent and a child for each case, so that deactivating the parent reaches the
        // owner only through the hierarchy.
        GameObject* root = engine.scene()->CreateObject("root");
        GameObject* obj = root->CreateChild("obj");
        Host* h = obj->AddComponent<Host>();
        int live = 0, steps = 0;
        RoutineHandle handle = StartRoutine(h, HoldsTracker(&live, &steps));
        engine.Step(0.1);
        ASSERT_EQ(steps, 1) << c.what;
        c.act(obj, h);
        engine.Step(0.1);  // destroys happen at the end of this frame
        engine.Step(0.1);
        EXPECT_EQ(live, 0) << c.what;
        EXPECT_FALSE(handle.IsRunning()) << c.what;
        // Disabling or deactivating leaves steps at 1. A destroy takes effect at the end of the
        // frame, so the routine may still run once more and reach 2.
        EXPECT_LE(steps, 2) << c.what;
        Destroy(root);
        engine.Step(0.1);
    }
}

Routine LogsOnStop(std::vector<std::string>* log, std::string name) {
    // Its destructor runs when the coroutine frame is destroyed, so the log shows the order in
    // which stopped routines are released.
    struct OnStop {
        std::vector<std::string>* log;
        std::string name;
        ~OnStop() { log->push_back(name); }
    } guard{log, std::move(name)};
    for (;;) co_await NextFrame{};
}

TEST_F(Fixture, StoppingOneOwnersRoutinesStopsThemInStartOrderAndNoOtherOnes) {
    Host* other = engine.scene()->CreateObject("other")->AddComponent<Host>();
    // Starts the two owners' routines alternately, so stopping one owner has to pick its routines
    // out of a mixed list and still keep their start order.
    for (int i = 0; i < 4; ++i) {
        StartRoutine(host, LogsOnStop(&log, "mine" + std::to_string(i)));
        StartRoutine(other, LogsOnStop(&log, "theirs" + std::to_string(i)));
    }
    RoutineHandle done = StartRoutine(host, LogsOnStop(&log, "stopped early"));
    done.Stop();
    engine.Step(0.1);
    // Drops the entry left by the routine stopped early, so only the effect of disabling the owner
    // is compared.
    log.clear();
    host->SetEnabled(false);
    EXPECT_EQ(log, (std::vector<std::string>{"mine0", "mine1", "mine2", "mine3"}));
    EXPECT_EQ(sched().RunningRoutineCount(), 4u);
    // Started after another owner's routines were removed, it must still come last when its own
    // owner is disabled.
    StartRoutine(other, LogsOnStop(&log, "theirs4"));
    log.clear();
    other->SetEnabled(false);
    EXPECT_EQ(log, (std::vector<std::string>{"theirs0", "theirs1", "theirs2", "theirs3", "theirs4"}));
    EXPECT_EQ(sched().RunningRoutineCount(), 0u);
}

TEST_F(Fixture, RoutineOwnedByAGameObjectStopsWhenItIsDeactivated) {
    int live = 0, steps = 0;
    RoutineHandle h = StartRoutine(go, HoldsTracker(&live, &steps));
    engine.Step(0.1);
    go->SetActive(false);
    // Checked without a step in between: deactivating releases the routine inside the SetActive
    // call.
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(h.IsRunning());
    go->SetActive(true);  // coming back does not restart it
    engine.Step(0.1);
    EXPECT_EQ(steps, 1);
}

TEST_F(Fixture, InactiveOwnerDoesNotStart) {
    Log::Capture cap;
    // Only the object is inactive here; the host component itself stays enabled, and that must be
    // enough to refuse the start.
    go->SetActive(false);
    int live = 0, steps = 0;
    RoutineHandle h = StartRoutine(host, HoldsTracker(&live, &steps));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(live, 0);  // the frame never ran, and is gone
    EXPECT_TRUE(cap.Contains("not started"));
}

// A coroutine frame cannot be destroyed while its body is executing, so a stop from inside takes
// effect when the body next suspends.
Routine DeactivatesItsOwner(GameObject* go, int* live, int* after) {
    Tracker t(live);
    co_await NextFrame{};
    go->SetActive(false);  // stops this very routine while it runs
    ++*after;              // the rest of this step still runs...
    co_await NextFrame{};
    ++*after;  // ...but it never resumes
}

TEST_F(Fixture, StoppingItselfReleasesTheFrameOnceItSuspends) {
    int live = 0, after = 0;
    RoutineHandle h = StartRoutine(host, DeactivatesItsOwner(go, &live, &after));
    engine.Step(0.1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(h.IsRunning());
    // Reactivating the owner and stepping again shows that the routine is gone and not merely
    // paused.
    go->SetActive(true);
    engine.Step(0.1);
    EXPECT_EQ(after, 1);
}

TEST_F(Fixture, StopViaHandleAndFinishReleaseFrames) {
    int live = 0, steps = 0;
    RoutineHandle a = StartRoutine(host, HoldsTracker(&live, &steps));
    // Copies of a handle refer to the same routine: stopping through one makes the other report
    // that it no longer runs.
    RoutineHandle copy = a;
    EXPECT_EQ(live, 1);
    copy.Stop();
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(live, 0);
    a.Stop();  // stopping twice is harmless

    RoutineHandle b = StartRoutine(host, Child(&log, &live, true));
    EXPECT_EQ(live, 1);
    engine.Step(0.1);
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(live, 0);
    EXPECT_EQ(sched().RunningRoutineCount(), 0u);
}

TEST_F(Fixture, StoppingAParentReleasesTheChildItAwaits) {
    int live = 0;
    RoutineHandle h = StartRoutine(host, Parent(&log, &live, true));
    EXPECT_EQ(live, 1);
    // The child's frame is held by the awaiting parent, so stopping the parent must also destroy
    // the child's Tracker.
    h.Stop();
    EXPECT_EQ(live, 0);
    // Longer than the child's 0.1 s wait, so a child that had survived would add "child end" to
    // the log.
    engine.Step(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"parent begin", "child begin"}));
}

TEST_F(Fixture, RoutinesStartedOrStoppedByOtherRoutinesDuringTheStep) {
    int live = 0, steps = 0;
    RoutineHandle victim = StartRoutine(host, HoldsTracker(&live, &steps));
    auto killer = [](RoutineHandle v, Host* host, int* live, int* steps) -> Routine {
        co_await NextFrame{};
        v.Stop();
        // The replacement runs to its first NextFrame inside this call and must not resume in the
        // same step. That is why steps is still 1 after the first step and 2 after the second.
        StartRoutine(host, HoldsTracker(live, steps));
    };
    StartRoutine(host, killer(victim, host, &live, &steps));
    engine.Step(0.1);  // victim steps first (started first), then is stopped
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(victim.IsRunning());
    EXPECT_EQ(live, 1);  // the new one
    engine.Step(0.1);
    EXPECT_EQ(steps, 2);
    sched().StopAllRoutines();  // it points at this test's locals
    EXPECT_EQ(live, 0);
}

TEST(Scheduler, EngineTeardownReleasesOwnerlessRoutinesAndStaleHandlesStaySafe) {
    // Declared outside the engine's scope because the Tracker writes to live while the engine is
    // being destroyed.
    int live = 0, steps = 0;
    RoutineHandle h;
    {
        Engine engine;
        // With no owner to end it, this endless routine runs until it is stopped or the scheduler
        // goes away.
        h = engine.scheduler().StartRoutine(HoldsTracker(&live, &steps));
        engine.Step(0.1);
        EXPECT_TRUE(h.IsRunning());
    }
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(h.IsRunning());
    h.Stop();
}

TEST(Scheduler, WithoutAnEngineTheShorthandsLogAndDoNothing) {
    // The test only means something if no engine from another test is still alive.
    ASSERT_EQ(Engine::current(), nullptr);
    Log::Capture cap;
    int live = 0, steps = 0;
    // StartRoutine also accepts GameObject owners, so the cast states which kind of null owner is
    // meant. The coroutine object already exists when the call is refused and has to be released
    // without having run.
    RoutineHandle h = StartRoutine(static_cast<Component*>(nullptr), HoldsTracker(&live, &steps));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(live, 0);
    Invoke(
        nullptr, [] {}, 1.0f);
    EXPECT_FALSE(IsInvoking(nullptr));
    EXPECT_TRUE(cap.Contains("no engine"));
}

}  // namespace
}  // namespace eng
