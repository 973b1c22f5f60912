// The HUD against a real economy: counter texts and colours, the row of resource labels, the panel
// buttons of the early game and the tutorial, the pool of coin bursts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/DataContainer.h"
#include "game/economy/EconomyContent.h"
#include "game/economy/IntegerSystem.h"
#include "game/hud/UI_Label_Resource.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/lang/Texts.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/render/model/ParticleSystem.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

namespace {

// A resource label with its four texts.
eng::Template LabelTemplate() {
    // Each call of the returned function builds a fresh label, so the HUD can make as many as the
    // row needs. Value and LevelUp share one position and size; LevelUp is the one text that has
    // its wording from the start.
    return [](eng::GameObject& root) {
        root.AddComponent<eng::RectTransform>()->Set({0, 0.5f}, {0, 0.5f}, {0, 0}, {260, 240});
        auto* l = root.AddComponent<UI_Label_Resource>();
        l->text_value = eng::UIBuilder::NewText(&root, "Value", {0, -80}, {250, 60}, "");
        l->text_icon = eng::UIBuilder::NewText(&root, "Icon", {0, 20}, {100, 100}, "");
        l->text_lvl = eng::UIBuilder::NewText(&root, "Level", {-90, 90}, {60, 60}, "");
        l->text_lvlUp = eng::UIBuilder::NewText(&root, "LevelUp", {0, -80}, {250, 60}, "Level up!");
    };
}

// Builds a real economy and a HUD in one scene for each test. SetUp order matters: names and
// content first, then the scene callback, then one frame, after which dc and hud point at live
// components. A derived fixture changes the starting economy through setup.
class HudTest : public ::testing::Test {
  protected:
    void SetUp() override {
        lang::Texts::Get().LoadShipped();  // the counters' power names
        eng::Analytics::Default().SetFileEnabled(false);
        eng::Feedback::Default().Clear();
        // The default Feedback is shared by the whole process, so it is emptied above and given
        // these names again for each test.
        for (const char* n : {"hud_coins_update", "hud_crowns_update", "hud_gems_update", "resource_label_lvlDone",
                              "resource_label_tap"})
            eng::Feedback::Default().Register(n);
        ContentLoadResult content = EconomyContent::Load(EconomyContent::ShippedDataDir());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with dc
        // and hud still null.
        ASSERT_TRUE(content.ok) << content.message;
        // The content is captured by value because the local goes away when SetUp returns, while
        // the engine keeps the callback.
        engine.RegisterScene(1, [this, content](eng::Scene& s) {
            dc = s.CreateObject("Economy")->AddComponent<DataContainer>();
            dc->ApplyContent(content.content);
            // Runs after the content, which could overwrite its changes, and before the HUD
            // exists, so the HUD starts from the changed economy.
            if (setup) setup(*dc);
            eng::Canvas* canvas = eng::UIBuilder::NewOverlayCanvas(s);
            eng::GameObject* h =
                eng::UIBuilder::NewRect(canvas->gameObject(), "HUD", {0, 0}, {1080, 1920})->gameObject();
            h->AddComponent<eng::CanvasGroup>();
            hud = h->AddComponent<UI_Panel_HUD>();
            hud->canvas_hud = canvas;
            hud->text_coins = eng::UIBuilder::NewText(h, "Coins", {0, 900}, {500, 80}, "");
            hud->text_crowns = eng::UIBuilder::NewText(h, "Crowns", {0, 800}, {300, 80}, "");
            hud->text_gems = eng::UIBuilder::NewText(h, "Gems", {0, 700}, {300, 80}, "");
            // A second group on the same object, separate from the one added before the HUD. The
            // tutorial test needs both, as it expects hud->cg at alpha 1 while this one is still
            // at 0.
            hud->cg_topPanel = h->AddComponent<eng::CanvasGroup>();
            hud->rect_parent = eng::UIBuilder::NewRect(h, "View", {0, 600}, {1500, 240});
            hud->rect_scroll_content = eng::UIBuilder::NewRect(hud->rect_parent->gameObject(), "Content");
            // Anchored to the left edge of the view with its pivot there too, so a wider row grows
            // to the right.
            hud->rect_scroll_content->Set({0, 0}, {0, 1}, {0, 0}, {1500, 0}, {0, 0.5f});
            hud->prefab_resource_txt = LabelTemplate();
            // The list holds the addresses of the fields, so the loop gives each its own object. A
            // field left out here would stay null and break the tests that read its active state.
            for (eng::GameObject** b :
                 {&hud->button_shop, &hud->button_AD_archpoints, &hud->button_settings, &hud->button_quests,
                  &hud->button_x2_rev_ad, &hud->text_revenuex2, &hud->timer_revenue_x2})
                *b = eng::UIBuilder::NewRect(h, "Button")->gameObject();
        });
        engine.LoadScene(1);
        // One frame passes before the test body, which therefore finds the first label in place
        // and the early buttons already decided.
        engine.Step(0.016);
    }
    void Advance(double s) {
        // Steps are whole, so a time is rounded up: 1.05 s takes 53 steps, or 1.06 s. The small
        // tolerance stops rounding errors in the sum from adding a step to times such as 0.4 s,
        // which takes 20.
        for (double t = 0; t < s - 1e-9; t += 0.02) engine.Step(0.02);
    }
    std::vector<int32_t> Shown() const { return hud->resources_showed; }

    // Must be assigned before HudTest::SetUp is called; left empty, the shipped starting values
    // stand.
    std::function<void(DataContainer&)> setup;
    eng::Engine engine;
    DataContainer* dc = nullptr;
    UI_Panel_HUD* hud = nullptr;
};

TEST_F(HudTest, CoinCounterShowsTheCapAndTurnsRedWhenTheBanksAreFull) {
    struct Case {
        double coins, cap;
        const char* text;
        bool red;
    };
    // The colour changes at equality, not above it: 99 of 100 is normal, 100 of 100 is already
    // red. The colour tags stay in the text even when there is no power name to put between them.
    const Case cases[] = {
        {99, 100, "<sprite=6> 99<color=#2AC566></color>/100<color=#2AC566></color>", false},
        {100, 100, "<sprite=6> 100<color=#2AC566></color>/100<color=#2AC566></color>", true},
        {101, 100, "<sprite=6> 101<color=#2AC566></color>/100<color=#2AC566></color>", true},
        {2500000, 10000000, "<sprite=6> 2.5<color=#2AC566> millions</color>/10<color=#2AC566> millions</color>", false},
    };
    for (const Case& c : cases) {
        dc->coins = c.coins;
        dc->coins_max = c.cap;
        // The fields were set directly instead of through AddCoins, so the redraw is asked for
        // here.
        hud->UpdateCoinsTxt();
        EXPECT_EQ(hud->text_coins->text, c.text) << c.coins;
        EXPECT_EQ(hud->CoinsAtCap(), c.red) << c.coins;
        const eng::Color want = c.red ? hud->color_coins_full : hud->color_coins_normal;
        EXPECT_EQ(hud->text_coins->color.r, want.r) << c.coins;
        EXPECT_EQ(hud->text_coins->color.g, want.g) << c.coins;
    }
}

TEST_F(HudTest, EconomyChangesRedrawTheCountersAndBounceThem) {
    // Taken as a base because building the HUD may already have played the bounce; only the one
    // from AddCoins should be added.
    const int coinBounces = eng::Feedback::Default().PlayCount(hud->feedback_updateCoin_txt);
    dc->AddCrowns(1234);
    dc->AddGems(5);
    dc->AddCoins(int32_t(1));
    EXPECT_EQ(hud->text_crowns->text, "<sprite=10> 1 234");
    // Five added gems read as 15, so the shipped start is 10 gems.
    EXPECT_EQ(hud->text_gems->text, "<sprite=14> 15");
    // Thirteen characters cover the sprite tag (10), a space and the digits 30, which leaves the
    // cap out of the comparison.
    EXPECT_EQ(hud->text_coins->text.substr(0, 13), "<sprite=6> 30");
    EXPECT_EQ(eng::Feedback::Default().PlayCount(hud->feedback_updateCoin_txt), coinBounces + 1);
    EXPECT_GE(eng::Feedback::Default().PlayCount(hud->feedback_updateCrown_txt), 1);
    dc->AddArchPoints(3);  // no counter: nothing is written
    EXPECT_EQ(hud->text_archPoints, nullptr);
}

TEST_F(HudTest, ANewGameShowsTheFirstLabelThenEveryUnlockedOrStockedTypeInCatalogueOrder) {
    EXPECT_EQ(Shown(), std::vector<int32_t>{0});
    dc->resources[5] = 3;           // a type with resources
    dc->buildingsUnlocked[2] = 1;   // an unlocked normal type
    dc->buildingsUnlocked[12] = 1;  // unlocked but special: no label
    Advance(1.05);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 2, 5}));
    // Unlocked later: at the end of the row, still showing its own resource, target and level.
    dc->resources_targets_lvls[1] = 2;
    hud->AddOrUpdateResourceTxt(1);
    // The repeated call must refresh the label already there; the row below holds resource 1 once.
    hud->AddOrUpdateResourceTxt(1);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 2, 5, 1}));
    // Labels added later go to the back, so a place in the row is not a resource id: here resource
    // 1 stands at index 3.
    UI_Label_Resource* last = hud->texts_resource.back();
    EXPECT_EQ(last->id, 1);
    EXPECT_EQ(last->res_needed, 36);  // 12 x level 2 + 12
    EXPECT_EQ(last->text_lvl->text, "2");
    dc->AddResource(5, 4);
    // Index 2 is resource 5: the 3 set above plus 4 gives 7, and at level 0 the target is 12 x 0 +
    // 12 = 12.
    EXPECT_EQ(hud->texts_resource[2]->text_value->text, "7<size=60%>/12");
    EXPECT_EQ(last->text_value->text, "0<size=60%>/36");
}

TEST_F(HudTest, LabelsStand280ApartAndTheRowScrollsFromSixOn) {
    // Resource 0 already has its label, so four more make five.
    for (int i = 1; i < 5; ++i) hud->AddOrUpdateResourceTxt(i);
    ASSERT_EQ(hud->texts_resource.size(), 5u);
    for (size_t p = 0; p < 5; ++p) {
        auto* rt = hud->texts_resource[p]->gameObject()->GetComponent<eng::RectTransform>();
        // The centres run 180, 460, 740, 1020, 1300.
        EXPECT_EQ(rt->anchoredPosition.x, float(p + 1) * 280 - 100);
    }
    EXPECT_FLOAT_EQ(hud->rect_scroll_content->sizeDelta.x, 1500);  // the visible area exactly
    hud->rect_scroll_content->anchoredPosition.x = -150;
    hud->AddOrUpdateResourceTxt(5);
    EXPECT_FLOAT_EQ(hud->rect_scroll_content->sizeDelta.x, 6 * 280 + 100);
    // The scroll offset grows with the row, so the same part stays in view: -150 of 1500 becomes
    // -178 of 1780, a tenth in both cases.
    EXPECT_FLOAT_EQ(hud->rect_scroll_content->anchoredPosition.x, -150.0f * 1780 / 1500);
}

TEST_F(HudTest, FindResTextByTypeCountsTypesFromOne) {
    hud->AddOrUpdateResourceTxt(3);
    const eng::Vec3 zero{0, 0, 0};
    EXPECT_EQ(hud->FindResTextByType(0).x, zero.x);  // no resource -1
    EXPECT_EQ(hud->FindResTextByType(0).y, zero.y);
    EXPECT_EQ(hud->FindResTextByType(9).x, 0);  // resource 8 has no label
    // Index 1 is the label just added for resource 3, which is type 4 when counting from one.
    auto* rt = hud->texts_resource[1]->gameObject()->GetComponent<eng::RectTransform>();
    const eng::Vec3 at = hud->FindResTextByType(4);
    EXPECT_FLOAT_EQ(at.x, rt->position().x);
    EXPECT_FLOAT_EQ(at.y, rt->position().y);
    // Guards against an answer that is the same for every type.
    EXPECT_NE(at.x, hud->FindResTextByType(1).x);
}

TEST_F(HudTest, CoinBurstsComeFromAPoolOfTenAndEachHidesAfterItsOwnSecond) {
    ASSERT_EQ(hud->particles_coinCollect.size(), 10u);
    EXPECT_EQ(hud->BurstsShowing(), 0);
    // Each burst gets its own x, so a later check can tell whether one was moved.
    for (int i = 0; i < 6; ++i) hud->ShowParticelCoinCollect({float(i), 0, 0});
    Advance(0.4);
    for (int i = 0; i < 4; ++i) hud->ShowParticelCoinCollect({0, 0, float(i)});
    EXPECT_EQ(hud->BurstsShowing(), 10);
    hud->ShowParticelCoinCollect({9, 9, 9});  // all showing: no burst
    EXPECT_EQ(hud->BurstsShowing(), 10);
    // The sixth burst still stands where it was placed, so the refused request did not take over
    // one that was showing.
    EXPECT_FLOAT_EQ(hud->particles_coinCollect[5]->transform().position().x, 5);
    Advance(0.45);  // the first six are 0.85 s old, the others 0.45 s
    // With whole steps the ages are 0.86 s and 0.46 s, so a burst must last longer than 0.46 s and
    // be gone by 0.86 s. A timer shared by the pool would hide all ten together.
    EXPECT_EQ(hud->BurstsShowing(), 4);
    Advance(0.4);
    EXPECT_EQ(hud->BurstsShowing(), 0);
}

// The calls build on each other's state and follow the tutorial's order, so moving one changes
// what the later checks mean.
TEST_F(HudTest, TheTutorialHidesAndRevealsTheHud) {
    hud->HideAllButtonsOnTutorial();
    for (eng::GameObject* b :
         {hud->button_shop, hud->button_AD_archpoints, hud->button_settings, hud->button_quests, hud->button_x2_rev_ad})
        EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(hud->cg->alpha, 0);
    EXPECT_FALSE(hud->cg_topPanel->blocksRaycasts);
    hud->ShowTopResPanel();
    EXPECT_EQ(hud->cg->alpha, 1);
    EXPECT_TRUE(hud->cg->interactable);
    // The HUD as a whole is visible again, but its top panel stays transparent until ShowTopPanel.
    EXPECT_EQ(hud->cg_topPanel->alpha, 0);
    hud->ShowTopPanel();
    EXPECT_EQ(hud->cg_topPanel->alpha, 1);
    // Called before the tutorial ends, to check that the x2 text and its timer are off afterwards
    // even so.
    hud->Revenue_X2_Show();
    hud->ShowAllButtonsOnTutorialOver();
    EXPECT_TRUE(hud->button_quests->activeSelf());
    EXPECT_FALSE(hud->button_shop->activeSelf());
    EXPECT_FALSE(hud->text_revenuex2->activeSelf());
    EXPECT_FALSE(hud->timer_revenue_x2->activeSelf());
    // The second stage brings back shop, settings and x2, while the arch points button stays
    // hidden.
    hud->ShowAllButtons2();
    EXPECT_TRUE(hud->button_shop->activeSelf());
    EXPECT_TRUE(hud->button_settings->activeSelf());
    EXPECT_TRUE(hud->button_x2_rev_ad->activeSelf());
    EXPECT_FALSE(hud->button_AD_archpoints->activeSelf());
    hud->ResetRectToInitPos();  // no bottom bar given: nothing to move
}

// The parameter pairs the target levels of the first types with whether the buttons should be
// hidden.
class HudEarlyGame : public HudTest, public ::testing::WithParamInterface<std::pair<std::vector<int32_t>, bool>> {
  protected:
    void SetUp() override {
        // Assigned before the base SetUp, which calls it while building the scene. GetParam is
        // static, so the lambda needs no capture.
        setup = [](DataContainer& d) {
            const auto& lv = GetParam().first;
            for (size_t i = 0; i < lv.size(); ++i) d.resources_targets_lvls[i] = lv[i];
        };
        HudTest::SetUp();
    }
};

TEST_P(HudEarlyGame, HidesShopSettingsAndX2UntilAFirstTypeGoesPastLevelOne) {
    const bool hidden = GetParam().second;
    EXPECT_EQ(hud->button_shop->activeSelf(), !hidden);
    EXPECT_EQ(hud->button_settings->activeSelf(), !hidden);
    EXPECT_EQ(hud->button_x2_rev_ad->activeSelf(), !hidden);
    // These two do not depend on the levels and show in every case.
    EXPECT_TRUE(hud->button_quests->activeSelf());
    EXPECT_TRUE(hud->button_AD_archpoints->activeSelf());
}

// One of the first three types at level 2 is enough to show the buttons. In the last case the
// fourth type is at level 5 and they stay hidden, so only the first three count.
INSTANTIATE_TEST_SUITE_P(Levels, HudEarlyGame,
                         ::testing::Values(std::make_pair(std::vector<int32_t>{0, 0, 0}, true),
                                           std::make_pair(std::vector<int32_t>{1, 1, 1}, true),
                                           std::make_pair(std::vector<int32_t>{2, 0, 0}, false),
                                           std::make_pair(std::vector<int32_t>{1, 1, 2}, false),
                                           std::make_pair(std::vector<int32_t>{1, 1, 1, 5}, true)));

}  // namespace
