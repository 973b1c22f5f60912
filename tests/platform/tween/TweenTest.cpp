// Tweens and sequences played by the engine: timing, ends, loops, callbacks, killing, targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace eng {
namespace {

// Plays tweens and sequences on an engine stepped by hand and compares the animated values, the
// callbacks and the frames in which they happen. A tween plays by itself once created, unless it
// is appended to a sequence, which then drives it. ValueTo animates the fixture's own value
// linearly, so expected numbers are simple proportions, and Mark logs a name with the frame in
// which its callback fires. The handles are tested too: they go stale when their tween ends.
struct TweenFixture : ::testing::Test {
    Engine engine;
    GameObject* go = engine.scene()->CreateObject("target");
    float value = 0;
    std::vector<std::string> log;
    TweenManager& tweens() { return engine.tweens(); }
    void Steps(int n, double dt) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    // The getter is called when the tween starts, not here, so changes to value before then shift
    // its start. Linear is set explicitly because the default ease is OutQuad.
    Tween ValueTo(float to, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, to, duration).SetEase(Ease::Linear);
    }
    // The name is copied into the callback, but the frame count is read only when it fires, as in
    // "start@2".
    std::function<void()> Mark(std::string s) {
        return [this, s] { log.push_back(s + "@" + std::to_string(engine.clock().frameCount())); };
    }
};

TEST_F(TweenFixture, EndsExactlyAtItsTargetOnTheFrameItsTimeIsUp) {
    struct Case {
        double step;
        int frames;
    };
    // Each row covers the same 0.4 s, for example 24 / 60 or 40 * 0.01, so rounding in the summed
    // steps must not shift the final frame.
    for (Case c : {Case{1.0 / 60, 24}, Case{0.1, 4}, Case{0.01, 40}, Case{1.0 / 30, 12}}) {
        // The previous case ended at the target, so the object has to be moved back first.
        go->transform().localPosition = {0, 0, 0};
        const Vec3 to{1.1f, 2.3f, -0.7f};
        int completedAt = -1;
        // OutBack overshoots and comes back, which makes an exact final position a real check of
        // the end value.
        Tween t = Tween::Move(go, to, 0.4f).SetEase(Ease::OutBack);
        t.OnComplete([&] { completedAt = int(engine.clock().frameCount()); });
        int start = int(engine.clock().frameCount());
        // Stops one step short, so the step that follows must be the one that completes the tween.
        Steps(c.frames - 1, c.step);
        EXPECT_TRUE(t.IsActive()) << c.step;
        EXPECT_NE(go->transform().position(), to);
        engine.Step(c.step);
        EXPECT_EQ(completedAt - start, c.frames) << c.step;
        EXPECT_EQ(go->transform().position(), to) << c.step;  // exactly, not nearly
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenFixture, StartsTheFrameAfterCreationAndTakesItsStartValueAfterTheDelay) {
    Tween t = ValueTo(10, 1.0f).SetDelay(0.2f);
    t.OnStart(Mark("start"));
    EXPECT_EQ(tweens().defaultEase, Ease::OutQuad);
    engine.Step(0.1);
    value = 4;  // moved during the delay: the tween starts from here
    // The delay is used up exactly here: OnStart fires in frame 2 with no tween time elapsed, and
    // the 4 set above becomes the start value.
    engine.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"start@2"}));
    EXPECT_EQ(value, 4.0f);
    engine.Step(0.5);
    EXPECT_NEAR(value, 4 + 6 * 0.5f, 1e-5f);
}

TEST_F(TweenFixture, DelayLeftoverCarriesIntoTheTween) {
    ValueTo(1, 1.0f).SetDelay(0.15f);
    Steps(2, 0.1);  // 0.05 s into the tween
    EXPECT_NEAR(value, 0.05f, 1e-5f);
}

TEST_F(TweenFixture, SequenceCarriesLeftoverTimeIntoTheNextStep) {
    Sequence seq = Sequence::Create();
    seq.Append(ValueTo(1, 0.1f).OnComplete(Mark("first done")));
    seq.Append(ValueTo(3, 0.1f).OnStart(Mark("second start")));
    seq.OnComplete(Mark("seq done"));
    // The step is longer than the first tween, so the remaining 0.05 s goes to the second. It
    // reads its start as 1 and is halfway to 3, which gives 2.
    engine.Step(0.15);
    EXPECT_NEAR(value, 2.0f, 1e-5f);  // 0.05 into the second step (1 -> 3)
    EXPECT_EQ(log, (std::vector<std::string>{"first done@1", "second start@1"}));
    engine.Step(0.15);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(log.back(), "seq done@2");
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenFixture, SequenceJoinIntervalInsertAndCallbacks) {
    // The buildable marker's fly-in: wait 0.5, move 0.5 (out-back) and, together, scale 0.4.
    go->transform().localScale = Vec3::One() * 0.8f;
    go->SetActive(false);
    Sequence seq = Sequence::Create();
    seq.AppendInterval(0.5f);
    seq.Append(Tween::Move(go, {0, 0, 10}, 0.5f).SetEase(Ease::OutBack).OnStart([&] { go->SetActive(true); }));
    // Join starts together with the tween appended last, at 0.5, and ends at 0.9. It is shorter
    // than the move, so the total length does not change.
    seq.Join(Tween::Scale(go, 0.956f, 0.4f).SetEase(Ease::InOutBack));
    // Inserted items use absolute times in the sequence and leave the append position where it
    // was.
    seq.InsertCallback(0.2f, Mark("at 0.2"));
    seq.AppendCallback(Mark("at end"));
    seq.Insert(0.0f, ValueTo(5, 0.3f));
    // Interval 0.5 plus the longer of the joined tweens, 0.5, makes 1.0.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);

    Steps(4, 0.1);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"at 0.2@2"}));
    // OnStart must fire exactly at 0.5 s, although no movement is visible yet.
    engine.Step(0.1);  // 0.5 s: the move starts, still at its start
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform().position().z, 0.0f);
    engine.Step(0.1);
    EXPECT_GT(go->transform().position().z, 0.0f);
    Steps(3, 0.1);
    EXPECT_EQ(go->transform().localScale, Vec3::One() * 0.956f);  // the joined scale ended at 0.9
    Steps(1, 0.1);
    EXPECT_EQ(go->transform().position(), (Vec3{0, 0, 10}));
    EXPECT_EQ(log, (std::vector<std::string>{"at 0.2@2", "at end@10"}));
}

TEST_F(TweenFixture, LoopTypes) {
    struct Case {
        LoopType type;
        std::vector<float> values;  // after each 0.1 s step, for 3 cycles of 0 -> 1 over 0.2 s
    };
    // Restart shows the start of the new cycle on a boundary, so 0 appears at 0.2 s; only the last
    // cycle ends at 1. Yoyo turns around there, and Incremental adds the previous cycle's change,
    // ending at 3.
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
        {LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
        {LoopType::Incremental, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}},
    };
    for (const Case& c : cases) {
        value = 0;
        int steps = 0, completes = 0;
        ValueTo(1, 0.2f).SetLoops(3, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
        std::vector<float> got;
        // The three cycles take six steps; the seventh would expose a tween that keeps running
        // after completion.
        for (int i = 0; i < 7; ++i) {
            engine.Step(0.1);
            got.push_back(value);
        }
        got.pop_back();  // the seventh step shows it stays at its end
        EXPECT_EQ(value, c.values.back());
        ASSERT_EQ(got.size(), c.values.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.values[i], 1e-5f) << int(c.type) << " " << i;
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenFixture, EndlessLoopsNeverCompleteAndSurviveLongFrames) {
    int completes = 0;
    Tween t = ValueTo(1, 0.2f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    Steps(100, 0.1);
    // A linear ease keeps the value between 0 and 1 wherever this jump lands within a cycle, so
    // the range check below needs no exact phase.
    engine.Step(1000.05);  // thousands of cycles in one step
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 1.0f);
    t.Kill(true);  // completing an endless tween ends its current cycle
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, SequenceLoopsRestartAndYoyo) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        value = 0;
        log.clear();
        Sequence seq = Sequence::Create();
        seq.Append(ValueTo(1, 0.1f));
        seq.Append(ValueTo(2, 0.1f));
        seq.AppendCallback(Mark("cb"));
        // One cycle lasts 0.2 s. After four steps Restart has played forward twice and ends at 2,
        // while Yoyo has returned to the start value 0.
        seq.SetLoops(2, type);
        Steps(3, 0.1);
        // Restart: back at the first step's start, 0.1 in (value 1). Yoyo: played back 0.1 (value 1).
        EXPECT_NEAR(value, 1.0f, 1e-5f) << int(type);
        Steps(1, 0.1);
        EXPECT_EQ(value, type == LoopType::Restart ? 2.0f : 0.0f);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_EQ(log.size(), type == LoopType::Restart ? 2u : 1u);  // callbacks fire going forward only
    }
}

TEST_F(TweenFixture, KillWithAndWithoutCompletion) {
    int completes = 0;
    Tween a = ValueTo(10, 1.0f).OnComplete([&] { ++completes; });
    engine.Step(0.1);
    a.Kill();
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(completes, 0);
    engine.Step(0.1);
    // 0.1 s of a 1 s tween from 0 to 10 gives 1; the later step must not move it.
    EXPECT_NEAR(value, 1.0f, 1e-5f);  // stays where it was killed

    Tween b = ValueTo(20, 1.0f).OnComplete([&] { ++completes; });
    // Killing with completion jumps to the end value and fires OnComplete.
    b.Kill(true);  // even before it ever moved
    EXPECT_EQ(value, 20.0f);
    EXPECT_EQ(completes, 1);
    // Stale handles do nothing.
    b.Kill(true);
    // Setters on a stale handle must still return something that can be chained, and the new
    // callback must never be attached.
    b.SetLoops(3).SetDelay(1).OnComplete([&] { ++completes; });
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(b.Duration(), 0.0f);
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Kill();
}

TEST_F(TweenFixture, KillByTargetReachesSequencesHoldingIt) {
    GameObject* other = engine.scene()->CreateObject("other");
    Tween::Move(go, {1, 0, 0}, 1.0f);
    Tween::Scale(go, 2.0f, 1.0f);
    // ValueTo works through a getter and a setter, so SetTarget is what lets a kill by object find
    // this tween.
    Tween bound = ValueTo(1, 1.0f).SetTarget(go);
    Sequence seq = Sequence::Create();
    seq.Append(Tween::Move(other, {0, 1, 0}, 0.5f));
    seq.Append(Tween::Scale(go, 3.0f, 0.5f));
    Tween keep = Tween::Move(other, {5, 0, 0}, 1.0f);
    // The four are the move, the scale, the bound tween and the sequence. The sequence counts once
    // and ends as a whole, including its step on the other object.
    EXPECT_EQ(Tween::Kill(go), 4);
    EXPECT_FALSE(bound.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(keep.IsActive());
    EXPECT_EQ(tweens().ActiveCount(), 1);
}

TEST_F(TweenFixture, DestroyingTheTargetKillsSilently) {
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    GameObject* child = go->CreateChild("child");
    Tween::Move(go, {1, 1, 1}, 0.3f).OnComplete(count).OnUpdate(count);
    Sequence seq = Sequence::Create();
    seq.Append(ValueTo(1, 0.1f));
    // The sequence is tied to go only through this child, so destroying go must end the whole
    // sequence.
    seq.Append(Tween::Scale(child, 2.0f, 0.3f).OnComplete(count));
    seq.OnComplete(count);
    engine.Step(0.05);
    // OnUpdate has already fired during the first step; the reset leaves only the calls made from
    // the destroying frame on.
    callbacks = 0;
    Destroy(go);  // released at the end of this frame, with its child
    engine.Step(0.05);
    int atDestroy = callbacks;  // the frame it was destroyed in still plays
    Steps(10, 0.1);
    EXPECT_EQ(callbacks, atDestroy);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenFixture, ComponentTargetDestroyedOnItsOwn) {
    auto* group = go->AddComponent<CanvasGroup>();
    auto* rect = go->AddComponent<RectTransform>();
    Tween fade = Tween::Fade(group, 0.0f, 0.4f).SetEase(Ease::Linear);
    Tween move = Tween::AnchorPos(rect, {100, 50}, 0.4f).SetEase(Ease::Linear);
    Tween size = Tween::Size(rect, {300, 200}, 0.4f);
    engine.Step(0.2);
    // Halfway through 0.4 s, the alpha has gone from 1 to 0.5 and x from 0 to 50.
    EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(rect->anchoredPosition.x, 50.0f, 1e-4f);
    Destroy(group);
    engine.Step(0.1);  // the group goes at the end of this frame
    // The tweens on rect reach their full 0.4 s here. They must finish although another component
    // of the same object was destroyed.
    engine.Step(0.1);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(rect->anchoredPosition, (Vec2{100, 50}));
    EXPECT_EQ(rect->sizeDelta, (Vec2{300, 200}));
    (void)size;
}

TEST_F(TweenFixture, UnscaledTweensIgnoreTheTimeScale) {
    engine.clock().timeScale = 0;
    float other = 0;
    // Switches this tween to real time. With a time scale of 0 it still advances 0.1 per step,
    // while the tween below stays at its start.
    ValueTo(1, 1.0f).SetUpdate(true);
    Tween::To([&] { return other; }, [&](float v) { other = v; }, 1, 1.0f).SetEase(Ease::Linear);
    Steps(3, 0.1);
    EXPECT_NEAR(value, 0.3f, 1e-5f);
    EXPECT_EQ(other, 0.0f);
}

TEST_F(TweenFixture, RelativeMovesAndTurns) {
    go->transform().localPosition = {1, 2, 3};
    go->transform().SetLocalEulerAngles({0, 30, 0});
    // A relative end value is added to the start: y goes from 2 to 12. The turn below likewise
    // goes from 30 to 90 degrees.
    Tween::LocalMove(go, {0, 10, 0}, 0.4f).SetRelative();
    // The tile turn: +60 about its own vertical axis, in-out-back.
    Tween::LocalRotate(go, {0, 60, 0}, 0.4f).SetRelative().SetEase(Ease::InOutBack);
    Steps(4, 0.1);
    EXPECT_EQ(go->transform().localPosition, (Vec3{1, 12, 3}));
    EXPECT_NEAR(go->transform().localRotation.YawDegrees(), 90.0f, 1e-3f);

    // Beyond 360: two full turns pass through every angle.
    go->transform().SetLocalEulerAngles({0, 0, 0});
    Tween::LocalRotate(go, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    // 0.375 of 720 degrees is 270, an angle that is only passed if the full two turns are played.
    Steps(3, 0.125);
    EXPECT_NEAR(go->transform().localRotation.YawDegrees(), 270.0f, 1e-2f);
}

TEST_F(TweenFixture, GenericValueKinds) {
    Vec2 v2{};
    Vec3 v3{};
    Color col{0, 0, 0, 0};
    Tween::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{2, 4}, 0.2f);
    // From replaces the start value read by the getter; the end value stays the same.
    Tween::To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{1, 2, 3}, 0.2f).From(Vec3{-1, -1, -1});
    Tween::To([&] { return col; }, [&](Color c) { col = c; }, Color{1, 0.5f, 0.25f, 1}, 0.2f);
    Steps(2, 0.1);
    EXPECT_EQ(v2, (Vec2{2, 4}));
    EXPECT_EQ(v3, (Vec3{1, 2, 3}));
    EXPECT_EQ(col, (Color{1, 0.5f, 0.25f, 1}));
}

TEST_F(TweenFixture, CallbacksMayKillAndCreateTweensWhilePlaying) {
    Tween victim = ValueTo(1, 1.0f);
    Tween spawned;
    // Declared before it is assigned so that its own callback can capture it by reference and kill
    // it.
    Tween self;
    self = Tween::To([] { return 0.0f; }, [](float) {}, 1, 1.0f).OnUpdate([&] {
        victim.Kill();
        self.Kill();
        spawned = ValueTo(5, 0.1f);
    });
    // The spawned tween lasts just 0.1 s, so finding it still active afterwards shows that it does
    // not play in the step that created it.
    engine.Step(0.1);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FALSE(self.IsActive());
    EXPECT_TRUE(spawned.IsActive());
    engine.Step(0.1);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenFixture, PooledTweensAreReusedAndOldHandlesGoStale) {
    Tween first = ValueTo(1, 0.1f);
    // The first step ends the tween; after the second its slot must be free for reuse.
    Steps(2, 0.1);
    size_t pool = tweens().PoolSize();
    Tween second = ValueTo(2, 0.1f);
    EXPECT_EQ(tweens().PoolSize(), pool);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    // Both handles may refer to the same pooled slot, so they have to differ in more than the
    // slot.
    EXPECT_FALSE(first == second);
}

TEST_F(TweenFixture, SequenceMisuseIsLoggedAndIgnored) {
    Log::Capture cap;
    Tween playing = ValueTo(1, 1.0f);
    engine.Step(0.1);
    Sequence seq = Sequence::Create();
    // A tween that already plays is refused and adds no time, so the duration below counts only
    // the 0.2 s tween.
    seq.Append(playing);  // already plays
    Tween endless = ValueTo(1, 0.2f).SetLoops(-1);
    seq.Append(endless);  // endless inside a sequence plays once
    EXPECT_FLOAT_EQ(seq.Duration(), 0.2f);
    // The sequence controls its tweens' lifetime, so killing one through its own handle is logged
    // and has no effect.
    endless.Kill();  // owned by the sequence now
    EXPECT_TRUE(endless.IsActive());
    EXPECT_TRUE(cap.Contains("plays already"));
    EXPECT_TRUE(cap.Contains("endless"));
    EXPECT_TRUE(cap.Contains("killed with its sequence"));
    Tween nothing = Tween::Move(nullptr, {}, 1.0f);
    EXPECT_FALSE(nothing.IsActive());
}

TEST(TweenManagerStandalone, DrivenByItsOwnTicks) {
    TweenManager m;
    float v = 0;
    m.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.4f).SetEase(Ease::Linear);
    for (int i = 0; i < 4; ++i) m.Tick(0.1f);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(m.ActiveCount(), 0);
}

}  // namespace
}  // namespace eng
