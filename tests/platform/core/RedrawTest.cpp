// Drawing on demand: which changes make a frame drawn, the frames after the last change, and the
// slow pace of ambient motion.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Redraw.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/model/Camera.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {
namespace {

struct Marker : Component {};

// A camera, a world object and a label with an image, settled until nothing asks to be drawn.
struct Still : ::testing::Test {
    Engine engine;
    GameObject* camera = nullptr;
    GameObject* thing = nullptr;
    Text* label = nullptr;
    Image* image = nullptr;

    void SetUp() override {
        engine.RegisterScene(0, [this](Scene& s) {
            camera = s.CreateObject("Camera");
            camera->AddComponent<Camera>();
            thing = s.CreateObject("Thing");
            GameObject* ui = s.CreateObject("Label");
            ui->AddComponent<RectTransform>();
            label = ui->AddComponent<Text>();
            label->text = "12 coins";
            GameObject* pic = s.CreateObject("Picture");
            pic->AddComponent<RectTransform>();
            image = pic->AddComponent<Image>();
        });
        engine.LoadScene(0);
        Settle();
    }
    bool Frame(double dt = 1.0 / 60.0) {
        engine.Step(dt);
        return engine.redraw().drawThisFrame();
    }
    void Settle() {
        for (int i = 0; i < 20; ++i) Frame();
        ASSERT_FALSE(Frame()) << "a still scene is not drawn";
    }
    // Frames drawn out of n.
    int Drawn(int n, double dt = 1.0 / 60.0) {
        int d = 0;
        for (int i = 0; i < n; ++i) d += Frame(dt);
        return d;
    }
};

TEST_F(Still, EachKindOfChangeDrawsItsFrameAndTheTailThenStops) {
    struct Case {
        const char* name;
        RedrawReason reason;
        std::function<void(Still&)> change;  // made between two frames
    };
    const std::vector<Case> cases = {
        {"a tween", RedrawReason::Tween,
         [](Still& t) {
             t.engine.tweens().Move(t.thing, {3, 0, 0}, 0.05f);
         }},
        {"a press", RedrawReason::Input, [](Still& t) { t.engine.input().SetPointer(true, 40, 40); }},
        {"the wheel", RedrawReason::Input, [](Still& t) { t.engine.input().AddScroll(1); }},
        {"the camera moved by hand", RedrawReason::Camera,
         [](Still& t) { t.camera->transform().localPosition.x += 2; }},
        {"the camera zoomed", RedrawReason::Camera,
         [](Still& t) { t.camera->GetComponent<Camera>()->orthographicSize *= 0.5f; }},
        {"a label's words written into the field", RedrawReason::Look, [](Still& t) { t.label->text = "13 coins"; }},
        {"an image's fill", RedrawReason::Look, [](Still& t) { t.image->fillAmount = 0.25f; }},
        {"an image's colour", RedrawReason::Look, [](Still& t) { t.image->color.a = 0.5f; }},
        {"a graphic moved", RedrawReason::Look, [](Still& t) { t.image->rectTransform()->anchoredPosition.y += 10; }},
        {"an object switched off", RedrawReason::Activation, [](Still& t) { t.thing->SetActive(false); }},
        {"a component made", RedrawReason::Activation, [](Still& t) { t.thing->AddComponent<Marker>(); }},
        {"a delayed call", RedrawReason::Timer,
         [](Still& t) {
             Invoke(
                 t.thing, [] {}, 0.0f);
         }},
        {"the screen turned", RedrawReason::Screen,
         [](Still& t) { std::swap(t.engine.app().screenWidth, t.engine.app().screenHeight); }},
        {"the safe area", RedrawReason::Screen, [](Still& t) { t.engine.app().safeArea.y = 40; }},
        {"a scene loaded", RedrawReason::Scene, [](Still& t) { t.engine.LoadScene(0); }},
        {"asked by a component", RedrawReason::Animation, [](Still&) { RequestRedraw(RedrawReason::Animation); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settle();
        const uint64_t before = engine.redraw().drawnFor(c.reason);
        c.change(*this);
        // A delayed call fires in the frame after it was made; a tween moves from the next one.
        bool drawn = Frame();
        if (!drawn) drawn = Frame();
        EXPECT_TRUE(drawn);
        EXPECT_GT(engine.redraw().drawnFor(c.reason), before);
        engine.input().SetPointer(false, 40, 40);  // a press is let go again
        for (int i = 0; i < 20; ++i) Frame();
        EXPECT_EQ(Drawn(30), 0) << "drawing goes on after the change";
    }
}

TEST_F(Still, AChangeIsFollowedByTheTailOnly) {
    RequestRedraw(RedrawReason::Animation);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Drawn(Redraw::kTailFrames), Redraw::kTailFrames);
    EXPECT_FALSE(Frame());
    // A change in the tail starts it again.
    RequestRedraw(RedrawReason::Animation);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(Drawn(Redraw::kTailFrames + 5), Redraw::kTailFrames);
}

TEST_F(Still, AHeldPressDrawsEveryFrameAndARunningTweenUntilItEnds) {
    engine.input().SetPointer(true, 10, 10);
    EXPECT_EQ(Drawn(30), 30);
    engine.input().SetPointer(false, 10, 10);
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_FALSE(Frame());

    engine.tweens().Move(thing, {0, 5, 0}, 1.0f);
    Frame();  // a tween waits for the frame after it was made
    EXPECT_EQ(Drawn(55), 55);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_NEAR(thing->transform().position().y, 5, 1e-4);
    EXPECT_EQ(Drawn(30), 0);
}

TEST_F(Still, AmbientMotionAloneIsDrawnAtItsOwnPace) {
    struct Case {
        float rate;
        int drawnInTwoSeconds;
    };
    for (const Case c : {Case{0, 0}, Case{4, 8}, Case{12, 24}, Case{60, 120}}) {
        SCOPED_TRACE(c.rate);
        engine.redraw().ambientFrameRate = c.rate;
        int drawn = 0;
        for (int i = 0; i < 120; ++i) {
            RequestRedraw(RedrawReason::Ambient);
            drawn += Frame();
        }
        EXPECT_NEAR(drawn, c.drawnInTwoSeconds, 1);
        // The front end may sleep until the next ambient frame, never past it.
        if (c.rate > 0 && c.rate < 60) {
            RequestRedraw(RedrawReason::Ambient);
            if (!Frame()) {
                EXPECT_GT(engine.redraw().SecondsToAmbient(), 0);
                EXPECT_LE(engine.redraw().SecondsToAmbient(), 1.0 / c.rate);
            }
        }
    }
    // Anything else moving draws every frame, ambient or not.
    engine.redraw().ambientFrameRate = 4;
    engine.input().SetPointer(true, 10, 10);
    int drawn = 0;
    for (int i = 0; i < 30; ++i) {
        RequestRedraw(RedrawReason::Ambient);
        drawn += Frame();
    }
    EXPECT_EQ(drawn, 30);
}

TEST_F(Still, BirdsAloneAreDrawnAtTheirPaceWithoutATail) {
    struct Case {
        float birds, ambient;
        bool askAmbient;
        int drawnInTwoSeconds;
    };
    // The faster of the two paces asked for wins; a bird rate of 0 draws every frame.
    for (const Case c : {Case{20, 0, false, 40}, Case{10, 0, true, 20}, Case{10, 30, true, 60}, Case{30, 10, true, 60},
                         Case{0, 4, true, 120}}) {
        SCOPED_TRACE(testing::Message() << "birds " << c.birds << " ambient " << c.ambient);
        engine.redraw().birdsFrameRate = c.birds;
        engine.redraw().ambientFrameRate = c.ambient;
        int drawn = 0;
        for (int i = 0; i < 120; ++i) {
            RequestRedraw(RedrawReason::Birds);
            if (c.askAmbient) RequestRedraw(RedrawReason::Ambient);
            drawn += Frame();
        }
        EXPECT_NEAR(drawn, c.drawnInTwoSeconds, 1);
        // The last bird gone: nothing more is drawn (no tail after a bird's frame).
        EXPECT_FALSE(Frame());
        if (c.birds > 0 && c.birds < 60) {
            RequestRedraw(RedrawReason::Birds);
            if (!Frame()) {
                EXPECT_GT(engine.redraw().SecondsToAmbient(), 0);
                EXPECT_LE(engine.redraw().SecondsToAmbient(), 1.0 / c.birds);
            }
        }
        Settle();
    }
    // A change among the birds draws at once and its tail after.
    engine.redraw().birdsFrameRate = 5;
    ASSERT_FALSE(Frame());
    RequestRedraw(RedrawReason::Birds);
    RequestRedraw(RedrawReason::Animation);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(Drawn(Redraw::kTailFrames), Redraw::kTailFrames);
}

TEST_F(Still, AStillSceneCountsItsFramesAsSkipped) {
    const uint64_t drawn = engine.redraw().framesDrawn(), skipped = engine.redraw().framesSkipped();
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(engine.redraw().framesDrawn(), drawn);
    EXPECT_EQ(engine.redraw().framesSkipped(), skipped + 600);
}

}  // namespace
}  // namespace eng
