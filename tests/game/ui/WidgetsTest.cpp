// The resource label (target reached, level-up offer, the two rings), the loading dots and the
// interface scaler.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/economy/DataContainer.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/hud/UI_Label_Resource.h"
#include "game/progression/UI_Panel_LevelUp.h"
#include "game/ui/UI_LoadingAnimDots.h"
#include "game/ui/UI_Scaler.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/services/Analytics.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

namespace {

// Drives the resource label, the interface scaler and the loading dots, mostly by stepping an
// engine by hand and reading public state back. The label tests share a fixture whose scene also
// holds the economy data, the tutorial, the level-up panel and the panel manager, because a full
// label reaches into them. A label test feeds amounts through UpdateLabel, then taps or lets time
// pass, and checks texts, rings, effects and panels. The scaler and dots tests that need frames
// build their own small scene and engine.
class LabelTest : public ::testing::Test {
  protected:
    // The feedback store is reached through Default(), not owned by the fixture, so it is cleared
    // first; plays counted in an earlier test would otherwise spoil the exact counts below.
    void SetUp() override {
        eng::Analytics::Default().SetFileEnabled(false);
        eng::Feedback::Default().Clear();
        for (const char* n : {"resource_label_lvlDone", "resource_label_tap", "windows_background_show"})
            eng::Feedback::Default().Register(n);
        // This builder runs when the scene is loaded, so the fixture's pointers stay null until
        // LoadScene(1).
        engine.RegisterScene(1, [this](eng::Scene& s) {
            dc = s.CreateObject("Economy")->AddComponent<DataContainer>();
            eng::GameObject* t = s.CreateObject("Tutorial");
            // The tutorial and the level-up panel start invisible, so whatever shows later was
            // brought up by the label.
            t->AddComponent<eng::CanvasGroup>()->alpha = 0;
            tutorial = t->AddComponent<UI_Tutorial>();
            tutorial->initTutorialDone = 1;  // a game past its first-run tutorial
            tutorial->img_hand_top = t->CreateChild("HandTop");
            tutorial->img_hand_top->SetActive(false);
            eng::GameObject* p = s.CreateObject("LevelUp");
            p->AddComponent<eng::CanvasGroup>()->alpha = 0;
            lvlUp = p->AddComponent<UI_Panel_LevelUp>();
            windows = s.CreateObject("UI_Windows")->AddComponent<UI_Windows>();
            eng::GameObject* root = s.CreateObject("Label");
            root->AddComponent<eng::RectTransform>();
            label = root->AddComponent<UI_Label_Resource>();
            label->text_value = eng::UIBuilder::NewText(root, "Value", {}, {200, 50}, "");
            label->text_icon = eng::UIBuilder::NewText(root, "Icon", {}, {100, 100}, "");
            label->text_lvl = eng::UIBuilder::NewText(root, "Level", {}, {50, 50}, "");
            label->text_lvlUp = eng::UIBuilder::NewText(root, "LevelUp", {}, {200, 50}, "Level up!");
            label->img_circle_top = eng::UIBuilder::NewImage(root, "Top", {}, {100, 100});
            label->img_circle_temp = eng::UIBuilder::NewImage(root, "Temp", {}, {100, 100});
            // At 10 units a second an amount of 6 takes 0.6 s; the times in the ring test rest on
            // this.
            label->chargeSpeed = 10;
        });
        engine.LoadScene(1);
        engine.Step(0.016);
    }
    void Advance(double s) {
        // Repeated adding of 0.01 can end a hair below s. The 1e-9 margin keeps that from causing
        // one more step, so 0.3 gives 30 frames.
        for (double t = 0; t < s - 1e-9; t += 0.01) engine.Step(0.01);
    }
    int Plays(const char* n) { return eng::Feedback::Default().PlayCount(n); }
    // The tutorial's layer is up with its hand pointing at the level-up.
    bool LevelUpHandShows() const { return tutorial->LayerShown() && tutorial->img_hand_top->activeSelf(); }

    // GoogleTest makes a new fixture, and so a new engine, for each test. The pointers below are
    // borrowed from the scene's objects and must not be deleted here.
    eng::Engine engine;
    DataContainer* dc = nullptr;
    UI_Tutorial* tutorial = nullptr;
    UI_Panel_LevelUp* lvlUp = nullptr;
    UI_Windows* windows = nullptr;
    UI_Label_Resource* label = nullptr;
};

TEST_F(LabelTest, ReachingTheTargetOffersTheLevelUpOnce) {
    // The fourth argument of UpdateLabel picks the slot in this array: level 1 in slot 3 comes
    // back as the label's level text "1".
    dc->resources_targets_lvls[3] = 1;
    label->UpdateLabel(11, 12, 23, 3, false);
    EXPECT_EQ(label->text_value->text, "11<size=60%>/12");
    EXPECT_EQ(label->text_icon->text, "<sprite=23>");
    EXPECT_EQ(label->text_lvl->text, "1");
    EXPECT_FALSE(label->active);
    EXPECT_FALSE(label->text_lvlUp->gameObject()->activeSelf());

    // Equal counts as reached: 11 of 12 offered nothing, 12 of 12 does. The offer takes the place
    // of the amount, whose text is switched off.
    label->UpdateLabel(12, 12, 23, 3, false);
    EXPECT_TRUE(label->active);
    EXPECT_TRUE(label->text_lvlUp->gameObject()->activeSelf());
    EXPECT_FALSE(label->text_value->gameObject()->activeSelf());
    EXPECT_EQ(Plays("resource_label_lvlDone"), 1);
    label->UpdateLabel(12, 12, 23, 3, true);
    EXPECT_EQ(Plays("resource_label_lvlDone"), 1);  // not restarted
    EXPECT_FALSE(LevelUpHandShows());               // not the first type's first level

    // With 2 of 24 the label falls below its new target, which withdraws the offer and stops the
    // running effect. That also arms it again, so 24 of 24 below makes the second play.
    label->UpdateLabel(2, 24, 23, 3, false);  // after the level-up
    EXPECT_FALSE(label->active);
    EXPECT_FALSE(eng::Feedback::Default().StatsOf("resource_label_lvlDone").playing);
    label->UpdateLabel(24, 24, 23, 3, false);
    EXPECT_EQ(Plays("resource_label_lvlDone"), 2);
}

TEST_F(LabelTest, TappingOpensTheLevelUpPanelOnlyWhenFull) {
    struct Case {
        int level;
        // The expected rewards are 4 plus twice the level: level 0 gives 4, level 3 gives 10 and
        // level 7 gives 18.
        int crowns;
    };
    for (const Case& c : {Case{0, 4}, Case{3, 10}, Case{7, 18}}) {
        dc->resources_targets_lvls[2] = c.level;
        // From the second round on, this drop from 12 to 1 also takes back the offer left by the
        // round before.
        label->UpdateLabel(1, 12, 22, 2, false);
        label->Button_LevelUp();
        EXPECT_FALSE(lvlUp->opened) << c.level;
        EXPECT_FALSE(windows->anyFullscreenPanelOpened);

        label->UpdateLabel(12, 12, 22, 2, false);
        label->Button_LevelUp();
        EXPECT_TRUE(lvlUp->opened) << c.level;
        EXPECT_EQ(lvlUp->reward, c.crowns) << c.level;
        EXPECT_EQ(lvlUp->idOfLabel, 2);
        EXPECT_EQ(lvlUp->id, 2);
        EXPECT_TRUE(windows->anyFullscreenPanelOpened);
        // The instant hide clears the panel and the flag without waiting. An animated one would
        // still hold the flag when the next round expects nothing to be open.
        windows->LevelUp_Panel_Hide_Instant();
    }
}

TEST_F(LabelTest, TheFirstLevelOfTheFirstTypeShowsTheTutorialHandUntilTapped) {
    label->UpdateLabel(12, 12, 20, 0, false);
    EXPECT_TRUE(label->handShowed);
    EXPECT_TRUE(LevelUpHandShows());
    label->Button_LevelUp();
    EXPECT_FALSE(label->handShowed);
    EXPECT_FALSE(LevelUpHandShows());
    // Checked apart from LevelUpHandShows, which is already false once the layer is down; this
    // shows that the hand itself was switched off too.
    EXPECT_FALSE(tutorial->img_hand_top->activeSelf());
}

TEST_F(LabelTest, ThePreviewRingRunsAheadAndTheMainRingFollowsHalfASecondLater) {
    label->UpdateLabel(6, 12, 20, 1, false);
    Advance(0.3);  // 10 a second: the preview ring reaches 3
    // 0.3 s at 10 a second is 3 of 12, a quarter of the ring. The tolerance leaves room for about
    // a quarter of a unit, or two frames.
    EXPECT_NEAR(label->img_circle_temp->fillAmount, 3.0 / 12, 0.02);
    EXPECT_EQ(label->img_circle_top->fillAmount, 0);
    // Now at 0.7 s: the preview stops at 6 of 12 and does not run on to 7.
    Advance(0.4);  // there at 0.6 s
    EXPECT_FLOAT_EQ(label->img_circle_temp->fillAmount, 0.5f);
    EXPECT_EQ(label->img_circle_top->fillAmount, 0);
    // Now at 1.15 s, just past the start of the main ring at 0.6 + 0.5 = 1.1 s.
    Advance(0.45);  // 0.5 s after the preview got there the main ring starts
    EXPECT_GT(label->img_circle_top->fillAmount, 0);
    Advance(0.7);
    EXPECT_FLOAT_EQ(label->img_circle_top->fillAmount, 0.5f);
    // A lower amount (a level taken) drops the main ring at once; the preview is not lowered.
    label->UpdateLabel(1, 24, 20, 1, false);
    engine.Step(0.01);
    EXPECT_FLOAT_EQ(label->img_circle_top->fillAmount, 1.0f / 24);
    EXPECT_DOUBLE_EQ(label->res_value_actual, 1);
    EXPECT_GE(label->res_value_temp, 6);
}

TEST(ScalerTest, NarrowScreensMatchWidthSquarishOnesHeight) {
    struct Case {
        float w, h, match;
    };
    // The switch lies between the ratios 0.689 and 0.69: 1080 by 1920 is 0.5625 and matches width,
    // 1536 by 2048 is 0.75 and matches height. A height of zero must give 0, although a plain
    // float division would yield infinity and land on the height side.
    for (const Case& c : {Case{1080, 1920, 0}, Case{1536, 2048, 1}, Case{780, 1688, 0}, Case{690, 1000, 1},
                          Case{689, 1000, 0}, Case{1920, 1080, 1}, Case{100, 0, 0}})
        EXPECT_EQ(UI_Scaler::MatchFor(c.w, c.h), c.match) << c.w << "x" << c.h;
}

TEST(ScalerTest, PanelsStretchOverTheSafeAreaAndFollowItsChanges) {
    eng::Engine engine;
    UI_Scaler* scaler = nullptr;
    eng::RectTransform* panel = nullptr;
    eng::CanvasScaler* cs = nullptr;
    // The screen has to be set before the scene is loaded, because the builder already calls
    // ScaleUI.
    engine.app().screenWidth = 1170;
    engine.app().screenHeight = 2532;
    engine.app().safeArea = {0, 102, 1170, 2289};  // a notch above, the home bar below
    engine.RegisterScene(1, [&](eng::Scene& s) {
        eng::GameObject* c = s.CreateObject("Canvas");
        cs = c->AddComponent<eng::CanvasScaler>();
        // Neither of the two possible results, so the check for 0 below proves that the scaler
        // wrote the value.
        cs->matchWidthOrHeight = 0.5f;
        panel = eng::UIBuilder::NewRect(c, "Safe");
        scaler = c->AddComponent<UI_Scaler>();
        scaler->panelsToTransform.push_back(panel);
        scaler->canvasScalers.push_back(cs);
        scaler->ScaleUI();
    });
    engine.LoadScene(1);
    EXPECT_EQ(cs->matchWidthOrHeight, 0);
    EXPECT_FLOAT_EQ(panel->anchorMin.y, 102.0f / 2532);
    // The top edge is 102 + 2289 = 2391, counted from the bottom; the remaining 141 pixels are the
    // notch's.
    EXPECT_FLOAT_EQ(panel->anchorMax.y, 2391.0f / 2532);
    EXPECT_FLOAT_EQ(panel->anchorMax.x, 1);
    // The window turns to landscape: the next frame fits again.
    engine.app().screenWidth = 2532;
    engine.app().screenHeight = 1170;
    engine.app().safeArea = {132, 0, 2268, 1170};
    // ScaleUI is not called again here: the component has to notice the changed screen by itself
    // during the frame.
    engine.Step(0.016);
    EXPECT_EQ(cs->matchWidthOrHeight, 1);
    EXPECT_FLOAT_EQ(panel->anchorMin.x, 132.0f / 2532);
    // The right edge is 132 + 2268 = 2400 of 2532.
    EXPECT_FLOAT_EQ(panel->anchorMax.x, 2400.0f / 2532);
    EXPECT_FLOAT_EQ(panel->anchorMin.y, 0);
    // A safe area of nothing counts as the whole screen.
    engine.app().safeArea = {0, 0, 0, 0};
    engine.Step(0.016);
    // Taken literally, an empty area would put both anchors at the corner and shrink the panel to
    // nothing.
    EXPECT_FLOAT_EQ(panel->anchorMin.x, 0);
    EXPECT_FLOAT_EQ(panel->anchorMax.y, 1);
}

TEST(DotsTest, ThreeDotsHopInTurnAndStopWhenAsked) {
    eng::Engine engine;
    UI_LoadingAnimDots* dots = nullptr;
    engine.RegisterScene(1, [&](eng::Scene& s) {
        eng::GameObject* o = s.CreateObject("Dots");
        dots = o->AddComponent<UI_LoadingAnimDots>();
        dots->rect_dot_0 = eng::UIBuilder::NewRect(o, "D0", {-30, 7.3f}, {20, 20});
        dots->rect_dot_1 = eng::UIBuilder::NewRect(o, "D1", {0, 7.3f}, {20, 20});
        dots->rect_dot_2 = eng::UIBuilder::NewRect(o, "D2", {30, 7.3f}, {20, 20});
    });
    engine.LoadScene(1);
    auto y = [&](eng::RectTransform* r) { return r->anchoredPosition.y; };
    auto run = [&](double s) {
        for (double t = 0; t < s - 1e-9; t += 0.01) engine.Step(0.01);
    };
    run(0.55);  // dot 0 rose over 0.4 s; dot 1 started at 0.3 s
    EXPECT_NEAR(y(dots->rect_dot_0), 43, 0.01);
    EXPECT_GT(y(dots->rect_dot_1), 7.3f);
    // At 0.55 s dot 1 is 0.25 s into its rise, so it has to be strictly between the rest height
    // 7.3 and the top at 43.
    EXPECT_LT(y(dots->rect_dot_1), 43);
    EXPECT_NEAR(y(dots->rect_dot_2), 7.3f, 0.01);
    EXPECT_FLOAT_EQ(dots->rect_dot_0->anchoredPosition.x, -30);
    run(0.5);  // at 1.05 s: dot 0 going down since 0.6 s, dot 2 up since 0.6 s
    EXPECT_NEAR(y(dots->rect_dot_0), 7.3f, 0.5);
    EXPECT_NEAR(y(dots->rect_dot_2), 43, 0.5);
    run(1.5);  // the loop goes on
    EXPECT_TRUE(dots->Animating());
    dots->StopAnim();
    // Stopping freezes a dot where it is and does not send it back to rest, so the height is
    // compared with the one read right after the stop.
    const float held = y(dots->rect_dot_1);
    run(1.0);
    EXPECT_FALSE(dots->Animating());
    EXPECT_FLOAT_EQ(y(dots->rect_dot_1), held);
}

}  // namespace
