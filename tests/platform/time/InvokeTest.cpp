// Delayed calls: when they fire, in which order, cancelling, repeating and their owners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/time/Scheduler.h"

namespace eng {
namespace {

struct Host : Component {};

struct InvokeFixture : ::testing::Test {
    Engine engine;
    // The initializers run in declaration order: engine, then go, then host.
    GameObject* go = engine.scene()->CreateObject("host");
    Host* host = go->AddComponent<Host>();
    std::vector<std::string> log;
    // The frame number is read when the call runs, not when it is made: Mark("a") run in frame 2
    // logs "a@2".
    std::function<void()> Mark(std::string s) {
        return [this, s] { log.push_back(s + "@" + std::to_string(engine.clock().frameCount())); };
    }
    void Steps(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

TEST_F(InvokeFixture, FiresOnFirstFrameAtOrAfterTheDelay) {
    struct Case {
        float delay;
        double step;
        int frame;
    };
    // The frame is the first whose total time reaches the delay: 0.35 s in steps of 0.1 s is
    // passed at 0.4 s, in frame 4. A zero delay still waits for the first step. In the second case
    // six steps only just reach 0.1 s, so rounding must not push the call to frame 7.
    const Case cases[] = {{0.5f, 0.1, 5}, {0.1f, 1.0 / 60, 6}, {0.01f, 0.1, 1}, {0.0f, 0.1, 1}, {0.35f, 0.1, 4}};
    for (const Case& c : cases) {
        Engine e;
        int fired = -1;
        Invoke(
            nullptr, [&] { fired = int(e.clock().frameCount()); }, c.delay);
        // Gives up after 100 frames, leaving fired at -1.
        for (int i = 0; i < 100 && fired < 0; ++i) e.Step(c.step);
        EXPECT_EQ(fired, c.frame) << "delay " << c.delay;
    }
}

TEST_F(InvokeFixture, DueOrderThenSchedulingOrder) {
    Invoke(host, Mark("late"), 0.3f);
    Invoke(host, Mark("a"), 0.2f);
    Invoke(host, Mark("early"), 0.1f);
    Invoke(host, Mark("b"), 0.2f);
    Steps(1);
    // Scheduled now for the same moment as "a" and "b" (0.1 + 0.1 = 0.2): after them.
    Invoke(host, Mark("c"), 0.1f);
    // The clock goes from 0.1 to 0.35 s, past the 0.3 s of "late". That call was scheduled first
    // but runs last, because due time counts before scheduling order.
    engine.Step(0.25);  // one long frame: everything is due at once
    EXPECT_EQ(log, (std::vector<std::string>{"early@1", "a@2", "b@2", "c@2", "late@2"}));
}

// Lets a test run code inside Update, in the middle of a frame.
struct Scheduling : Component {
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

TEST_F(InvokeFixture, NeverFiresInTheFrameItWasScheduledIn) {
    auto* s = go->AddComponent<Scheduling>();
    s->onUpdate = [&] {
        // Scheduled during frame 2 with no delay, the call must wait for frame 3. The fourth step
        // shows that it does not repeat.
        if (engine.clock().frameCount() == 2) Invoke(host, Mark("zero"), 0.0f);
    };
    Steps(4);
    EXPECT_EQ(log, (std::vector<std::string>{"zero@3"}));
}

TEST_F(InvokeFixture, CancelAndIsInvoking) {
    Invoke(host, "Hide", Mark("hide"), 0.5f);
    Invoke(host, "Show", Mark("show"), 0.5f);
    Invoke(host, Mark("unnamed"), 0.5f);
    EXPECT_TRUE(IsInvoking(host, "Hide"));
    EXPECT_FALSE(IsInvoking(host, "Other"));
    CancelInvoke(host, "Hide");
    CancelInvoke(host, "");  // no name: cancels nothing
    EXPECT_FALSE(IsInvoking(host, "Hide"));
    // Without a name, any pending call of the owner counts, including the unnamed one.
    EXPECT_TRUE(IsInvoking(host));
    Steps(5);
    EXPECT_EQ(log, (std::vector<std::string>{"show@5", "unnamed@5"}));
    EXPECT_FALSE(IsInvoking(host));

    Invoke(host, "A", Mark("a"), 0.1f);
    // Same name and due time but another owner: cancelling the component's calls must not touch
    // those of its object.
    Invoke(go, "A", Mark("other owner"), 0.1f);
    CancelInvoke(host);
    Steps(1);
    EXPECT_EQ(log.back(), "other owner@6");
}

TEST_F(InvokeFixture, ACallCanCancelOneDueInTheSameFrame) {
    Invoke(
        host, "first",
        [&] {
            // Both calls are due in frame 1, so the cancel has to reach a call that is already
            // due. The second step shows it was dropped and not just put off.
            CancelInvoke(host, "second");
            log.push_back("first");
        },
        0.1f);
    Invoke(host, "second", Mark("second"), 0.1f);
    Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(InvokeFixture, RepeatingKeepsItsCadenceAndDoesNotBurstAfterALongFrame) {
    InvokeRepeating(host, "tick", Mark("t"), 0.2f, 0.3f);
    Steps(9);  // due 0.2, 0.5, 0.8
    EXPECT_EQ(log, (std::vector<std::string>{"t@2", "t@5", "t@8"}));
    log.clear();
    // The clock jumps from 0.9 to 3.9 s, over the ten beats from 1.1 to 3.8 s.
    engine.Step(3.0);  // a hitch: fires once, not ten times
    EXPECT_EQ(log.size(), 1u);
    log.clear();
    Steps(3);
    EXPECT_EQ(log.size(), 1u);  // back on a 0.3 s beat
    EXPECT_TRUE(IsInvoking(host, "tick"));
    CancelInvoke(host, "tick");
    Steps(10);
    // The one entry dates from before the cancel; the log was not cleared in between.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(InvokeFixture, RepeatingCallCanCancelItself) {
    int n = 0;
    InvokeRepeating(
        host, "self",
        [&] {
            // Cancels the call while its own function is running, so the scheduler must not queue
            // it again afterwards. Without the cancel, ten steps would run it about ten times.
            if (++n == 3) CancelInvoke(host, "self");
        },
        0.1f, 0.1f);
    Steps(10);
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(IsInvoking(host, "self"));
}

TEST_F(InvokeFixture, OwnerInactiveKeepsCallsDestroyedDropsThem) {
    Invoke(host, Mark("while inactive"), 0.2f);
    go->SetActive(false);
    Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"while inactive@2"}));

    go->SetActive(true);
    // One call belongs to the component and one to the object; destroying the object has to drop
    // both.
    Invoke(host, Mark("component gone"), 0.3f);
    Invoke(go, Mark("object gone"), 0.3f);
    Destroy(go);
    Steps(5);
    EXPECT_EQ(log.size(), 1u);
    // The calls must have left the queue, not merely stayed silent.
    EXPECT_EQ(engine.scheduler().PendingCallCount(), 0u);
}

TEST_F(InvokeFixture, BadArgumentsAreLoggedAndSafe) {
    Log::Capture cap;
    Invoke(host, std::function<void()>{}, 0.1f);
    Invoke(host, Mark("nan"), std::numeric_limits<float>::quiet_NaN());
    InvokeRepeating(host, Mark("rate 0"), 0.1f, 0.0f);
    Steps(5);
    // The NaN delay fires on the next frame, and a rate of 0 gives a single call instead of an
    // endless repeat. The empty function adds no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"nan@1", "rate 0@1"}));
    EXPECT_TRUE(cap.Contains("empty function"));
    EXPECT_TRUE(cap.Contains("NaN"));
    EXPECT_TRUE(cap.Contains("repeat rate"));
}

}  // namespace
}  // namespace eng
