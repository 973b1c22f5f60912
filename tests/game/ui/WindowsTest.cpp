// The panel manager: showing, animated and instant hides, the one flag and the two events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/hud/UI_Panel_HUD.h"
#include "game/placement/UI_Panel_ReplaceTile.h"
#include "game/progression/UI_Panel_LevelUp.h"
#include "game/progression/UI_Panel_Quest.h"
#include "game/rewards/UI_Panel_AD.h"
#include "game/rewards/UI_Panel_Reward.h"
#include "game/rewards/UI_Panel_Shop.h"
#include "game/rewards/UI_Panel_Welcome.h"
#include "game/rewards/UI_Panel_X2_AD.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "game/ui/UI_Panel_Settings.h"
#include "game/ui/UI_Panel_Splash.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/ui/CanvasGroup.h"

namespace {

// What the manager told the shop and the replacement panel: the page asked for, and whether a
// hide was a cancel.
struct AddCardsSpy : UI_Panel_AddCards {
    // Pages in the order they were asked for. The override records first and then calls the real
    // panel, so its behaviour stays in the test.
    std::vector<int32_t> pages;
    void ShowPage(int32_t _page) override {
        pages.push_back(_page);
        UI_Panel_AddCards::ShowPage(_page);
    }
};
struct ReplaceSpy : UI_Panel_ReplaceTile {
    // One entry for each hide, true when it was a cancel.
    std::vector<bool> cancels;
    void PanelHiding(bool _cancel) override {
        cancels.push_back(_cancel);
        UI_Panel_ReplaceTile::PanelHiding(_cancel);
    }
};

// Makes a panel in the exact state that Hidden() checks: alpha 0 and both input flags off. A panel
// that later shows must therefore have been switched on by the manager. The returned component
// belongs to its scene object.
template <typename T>
T* Panel(eng::Scene& s, const char* name) {
    eng::GameObject* o = s.CreateObject(name);
    auto* cg = o->AddComponent<eng::CanvasGroup>();
    cg->alpha = 0;
    cg->blocksRaycasts = cg->interactable = false;
    return o->AddComponent<T>();
}

// A scene with the HUD, eleven panels, the manager and its background, plus counters fed by the
// manager's two events. Tests call the manager and then compare canvas groups, flag, counters and
// effect plays.
class WindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Feedback::Default().Clear();
        for (const char* n : {"windows_background_show", "windows_background_hide", "windows_button_addTile",
                              "windows_button_questPanel"})
            eng::Feedback::Default().Register(n);
        engine.RegisterScene(1, [this](eng::Scene& s) {
            hud = s.CreateObject("HUD")->AddComponent<UI_Panel_HUD>();
            hud->gameObject()->AddComponent<eng::CanvasGroup>();
            addCards = Panel<AddCardsSpy>(s, "AddCards");
            lvlUp = Panel<UI_Panel_LevelUp>(s, "LevelUp");
            quests = Panel<UI_Panel_Quest>(s, "Quests");
            shop = Panel<UI_Panel_Shop>(s, "Shop");
            settings = Panel<UI_Panel_Settings>(s, "Settings");
            ad = Panel<UI_Panel_AD>(s, "AD");
            x2 = Panel<UI_Panel_X2_AD>(s, "X2");
            splash = Panel<UI_Panel_Splash>(s, "Splash");
            welcome = Panel<UI_Panel_Welcome>(s, "Welcome");
            reward = Panel<UI_Panel_Reward>(s, "Reward");
            replace = Panel<ReplaceSpy>(s, "ReplaceTile");
            w = s.CreateObject("UI_Windows")->AddComponent<UI_Windows>();
            eng::GameObject* bg = s.CreateObject("Background");
            background = bg->AddComponent<eng::CanvasGroup>();
            // Starts open to touches, so a later true comes from the manager.
            background->blocksRaycasts = false;
            w->windowBackground = background;
        });
        engine.LoadScene(1);
        engine.Step(0.016);  // the manager collects its panels when it first becomes active
        // Subscribed after loading and the first frame, so the counters hold just what happens
        // from here on.
        opens = UI_Windows::openAnyPanelEvent.Subscribe([this] { ++opened; });
        closes = UI_Windows::closeAnyPanelEvent.Subscribe([this] { ++closed; });
    }
    // The events are static and outlive the fixture, while the handlers capture it. Left
    // subscribed, they would write into a destroyed fixture when a later test opens a panel.
    void TearDown() override {
        UI_Windows::openAnyPanelEvent.Unsubscribe(opens);
        UI_Windows::closeAnyPanelEvent.Unsubscribe(closes);
    }
    // Shown and Hidden are not opposites: a group that is half faded, or visible but not
    // touchable, fails both. A test should assert the one it means, not the negation of the other.
    static bool Shown(const eng::CanvasGroup* cg) { return cg->alpha == 1 && cg->blocksRaycasts && cg->interactable; }
    static bool Hidden(const eng::CanvasGroup* cg) {
        return cg->alpha == 0 && !cg->blocksRaycasts && !cg->interactable;
    }
    static eng::CanvasGroup* Group(eng::Component* c) { return c->gameObject()->GetComponent<eng::CanvasGroup>(); }
    int Plays(const std::string& n) { return eng::Feedback::Default().PlayCount(n); }
    void Advance(double s) {
        // Frames of 0.02 s, with a margin against rounding in the running sum, so 0.9 makes 45
        // steps.
        for (double t = 0; t < s - 1e-9; t += 0.02) engine.Step(0.02);
    }

    eng::Engine engine;
    UI_Windows* w = nullptr;
    UI_Panel_HUD* hud = nullptr;
    AddCardsSpy* addCards = nullptr;
    UI_Panel_LevelUp* lvlUp = nullptr;
    UI_Panel_Quest* quests = nullptr;
    UI_Panel_Shop* shop = nullptr;
    UI_Panel_Settings* settings = nullptr;
    UI_Panel_AD* ad = nullptr;
    UI_Panel_X2_AD* x2 = nullptr;
    UI_Panel_Splash* splash = nullptr;
    UI_Panel_Welcome* welcome = nullptr;
    UI_Panel_Reward* reward = nullptr;
    ReplaceSpy* replace = nullptr;
    eng::CanvasGroup* background = nullptr;
    int opened = 0, closed = 0;
    eng::EventToken opens = 0, closes = 0;
};

struct PanelCase {
    // Has to equal the panel's own PanelName(), which the test compares at the end of each round.
    const char* name;
    std::function<void(UI_Windows&)> show;
    std::function<void(UI_Windows&)> hide;  // animated
    UI_PanelShell* panel;
};

}  // namespace

class WindowsCases : public WindowsTest {
  public:
    // Builds the table anew on each call, since the panel pointers are filled during SetUp. The
    // splash is left out and has a test of its own.
    std::vector<PanelCase> Cases() {
        return {
            {"addCards", [](UI_Windows& m) { m.AddCards_Panel_Show(); }, [](UI_Windows& m) { m.AddCards_Panel_Hide(); },
             addCards},
            {"lvlUp", [](UI_Windows& m) { m.LevelUp_Panel_Show(); }, [](UI_Windows& m) { m.LevelUp_Panel_Hide(); },
             lvlUp},
            {"quests", [](UI_Windows& m) { m.Quests_Panel_Show(); }, [](UI_Windows& m) { m.Quests_Panel_Hide(); },
             quests},
            {"shop", [](UI_Windows& m) { m.Shop_Panel_Show(); }, [](UI_Windows& m) { m.Shop_Panel_Hide(); }, shop},
            {"settings", [](UI_Windows& m) { m.Settings_Panel_Show(); }, [](UI_Windows& m) { m.Settings_Panel_Hide(); },
             settings},
            {"ad", [](UI_Windows& m) { m.AD_Panel_Show(); }, [](UI_Windows& m) { m.AD_Panel_Hide(); }, ad},
            {"x2_ads", [](UI_Windows& m) { m.X2_Ads_Panel_Show(); }, [](UI_Windows& m) { m.X2_Ads_Panel_Hide(); }, x2},
            {"welcome", [](UI_Windows& m) { m.Welcome_Panel_Show(); }, [](UI_Windows& m) { m.Welcome_Panel_Hide(); },
             welcome},
            {"reward", [](UI_Windows& m) { m.Reward_Panel_Show(); }, [](UI_Windows& m) { m.Reward_Panel_Hide(); },
             reward},
            {"replacetile", [](UI_Windows& m) { m.ReplaceTile_Panel_Show(); },
             [](UI_Windows& m) { m.ReplaceTile_Panel_Hide(false); }, replace},
        };
    }
};

TEST_F(WindowsCases, EveryPanelShowsAndHidesThroughTheManager) {
    EXPECT_EQ(UI_Windows::hudGroup, Group(hud));
    // The ten panels of Cases() and the splash; the HUD is held separately as hudGroup and does
    // not count.
    EXPECT_EQ(w->Panels().size(), 11u);
    for (const PanelCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        UI_PanelShell* p = c.panel;
        eng::CanvasGroup* cg = Group(p);
        // Also guards the rounds against each other: a panel that already shows would make the
        // checks below meaningless, so the test stops here.
        ASSERT_TRUE(Hidden(cg));
        // Plays add up over all rounds, so each round compares against its own starting counts.
        const int bgShows = Plays(w->feedback_background_show), bgHides = Plays(w->feedback_background_hide);
        opened = closed = 0;

        // No frame is stepped before the checks: showing takes effect within the call.
        c.show(*w);
        EXPECT_TRUE(Shown(cg));
        EXPECT_TRUE(w->anyFullscreenPanelOpened);
        EXPECT_TRUE(background->blocksRaycasts);
        EXPECT_TRUE(p->opened);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(Plays(w->feedback_background_show), bgShows + 1);

        c.hide(*w);
        // The panel is told at once and stays visible and touchable for the second of the hide.
        EXPECT_FALSE(p->opened);
        EXPECT_EQ(p->closeCount, 1);
        EXPECT_EQ(Plays(w->feedback_background_hide), bgHides + 1);
        // At 0.9 s the hide is still running; the 0.2 s below bring it to 1.1 s, past its end.
        // Flag, background and close event change at that end, whereas the effect and the panel's
        // own notice came with the call.
        Advance(0.9);
        EXPECT_TRUE(Shown(cg));
        EXPECT_TRUE(w->anyFullscreenPanelOpened);
        EXPECT_EQ(closed, 0);
        Advance(0.2);
        EXPECT_TRUE(Hidden(cg));
        EXPECT_FALSE(w->anyFullscreenPanelOpened);
        EXPECT_FALSE(background->blocksRaycasts);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(std::string(p->PanelName()), c.name);
    }
}

TEST_F(WindowsTest, TheShopAndTheQuestsPlayTheirButtonEffects) {
    w->AddCards_Panel_Show();
    w->Quests_Panel_Show();
    EXPECT_EQ(Plays(w->feedback_button_addTile), 1);
    EXPECT_EQ(Plays(w->feedback_button_questPanel), 1);
}

TEST_F(WindowsTest, InstantHidesRaiseAtOnceWithoutTheBackgroundEffect) {
    struct Case {
        const char* name;
        std::function<void()> show, hideInstant;
        UI_PanelShell* panel;
    };
    const Case cases[] = {
        {"lvlUp", [&] { w->LevelUp_Panel_Show(); }, [&] { w->LevelUp_Panel_Hide_Instant(); }, lvlUp},
        {"ad", [&] { w->AD_Panel_Show(); }, [&] { w->AD_Panel_Hide_Instant(); }, ad},
        {"welcome", [&] { w->Welcome_Panel_Show(); }, [&] { w->Welcome_Panel_Hide_Instant(); }, welcome},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        // Reset after the show, so the one close counted below belongs to the instant hide.
        closed = 0;
        const int bgHides = Plays(w->feedback_background_hide);
        c.hideInstant();
        EXPECT_TRUE(Hidden(Group(c.panel)));
        EXPECT_FALSE(c.panel->opened);
        EXPECT_FALSE(w->anyFullscreenPanelOpened);
        EXPECT_EQ(closed, 1);
        // The count stays where it was before the hide, unlike with the animated hide, which plays
        // this effect as it starts.
        EXPECT_EQ(Plays(w->feedback_background_hide), bgHides);
    }
}

TEST_F(WindowsTest, OneFlagNotACount) {
    w->Shop_Panel_Show();
    w->Settings_Panel_Show();
    EXPECT_TRUE(Shown(Group(shop)));  // opening one panel closes no other
    EXPECT_TRUE(Shown(Group(settings)));
    // This panel's close clears the flag for all of them. Code that reads the flag alone can
    // therefore not conclude that no panel is up.
    w->AD_Panel_Show();
    w->AD_Panel_Hide_Instant();
    // Two panels still show, yet the flag is off; the background keeps the board out of reach.
    EXPECT_FALSE(w->anyFullscreenPanelOpened);
    EXPECT_TRUE(background->blocksRaycasts);
    EXPECT_TRUE(Shown(Group(shop)));
    EXPECT_TRUE(Shown(Group(settings)));
}

TEST_F(WindowsTest, SwappingAnOfferForTheRewardInOneFrame) {
    w->Welcome_Panel_Show();
    const int bgShows = Plays(w->feedback_background_show), bgHides = Plays(w->feedback_background_hide);
    // Reset here because showing the welcome panel has already raised one open event.
    opened = closed = 0;
    // The hide has to come first. In the other order it would clear the flag that the reward panel
    // had just set, as one flag serves every panel.
    w->Welcome_Panel_Hide_Instant();
    w->Reward_Panel_Show();
    EXPECT_TRUE(Hidden(Group(welcome)));
    EXPECT_TRUE(Shown(Group(reward)));
    EXPECT_TRUE(background->blocksRaycasts);
    EXPECT_TRUE(w->anyFullscreenPanelOpened);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Plays(w->feedback_background_show), bgShows + 1);
    EXPECT_EQ(Plays(w->feedback_background_hide), bgHides);
}

TEST_F(WindowsTest, ShowingAPanelThatIsHidingDoesNotStopTheHide) {
    w->Quests_Panel_Show();
    w->Quests_Panel_Hide();
    // Halfway through the hide's second. The new show reaches the panel, but the pending hide
    // keeps its time and ends 1.0 s after it began.
    Advance(0.5);
    w->Quests_Panel_Show();
    EXPECT_TRUE(quests->opened);
    // Now at 1.1 s: the old hide has switched off the panel shown again at 0.5 s, and the flag
    // with it. To reopen a panel for good, show it after its hide has ended.
    Advance(0.6);
    EXPECT_TRUE(Hidden(Group(quests)));
    EXPECT_FALSE(w->anyFullscreenPanelOpened);
    EXPECT_EQ(w->HidesPending(), 0u);
}

TEST_F(WindowsTest, TheUpgradeViewAndTheHudTouchNeitherFlagNorEvents) {
    w->UpgradeTiles_Panel_Show(3);
    w->UpgradeTiles_Panel_Hide();
    // The upgrade view is a page of the card shop: showing it asks for page 3, hiding it returns
    // to the main page. The shop's own canvas group stays hidden throughout.
    EXPECT_EQ(addCards->pages, (std::vector<int32_t>{3, UI_PanelShell::kMainPage}));
    w->HUD_Hide();
    EXPECT_TRUE(Hidden(Group(hud)));
    w->HUD_Show();
    EXPECT_TRUE(Shown(Group(hud)));
    EXPECT_TRUE(Hidden(Group(addCards)));
    EXPECT_FALSE(w->anyFullscreenPanelOpened);
    EXPECT_FALSE(background->blocksRaycasts);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(Plays(w->feedback_background_show), 0);
}

TEST_F(WindowsTest, TheSplashHidesLikeAnyPanelAndTheReplacementSaysWhetherItWasCancelled) {
    // The splash is made visible by hand, without a show call on the manager, so its hide is
    // tested alone.
    Group(splash)->alpha = 1;
    Group(splash)->blocksRaycasts = true;
    w->Splash_Panel_Hide();
    EXPECT_EQ(splash->closeCount, 1);
    Advance(1.05);
    EXPECT_TRUE(Hidden(Group(splash)));
    w->ReplaceTile_Panel_Show();
    EXPECT_TRUE(replace->panelOpened);
    w->ReplaceTile_Panel_Hide(true);
    // No time has passed since the call: the panel learns of the hide, and of the cancel, when it
    // begins and not when it ends.
    EXPECT_FALSE(replace->panelOpened);
    EXPECT_EQ(replace->closeCount, 1);
    EXPECT_EQ(replace->cancels, std::vector<bool>{true});
}

TEST_F(WindowsTest, EventsAreRaisedOnlyWhenSomebodyListens) {
    // TearDown passes the same tokens again, so Unsubscribe has to accept one that is already
    // gone.
    UI_Windows::openAnyPanelEvent.Unsubscribe(opens);
    UI_Windows::closeAnyPanelEvent.Unsubscribe(closes);
    w->Shop_Panel_Show();  // no listener: nothing to raise, nothing breaks
    w->Shop_Panel_Hide();
    Advance(1.05);
    EXPECT_TRUE(Hidden(Group(shop)));
    EXPECT_EQ(opened + closed, 0);
}

TEST_F(WindowsTest, APanelClosedOverAnotherLeavesTheBoardBlockedAndTheShadeShown) {
    w->Quests_Panel_Show();
    w->Reward_Panel_Show();
    // Taken once both panels are up; the checks below count from here.
    const int bgHides = Plays(w->feedback_background_hide);
    w->Reward_Panel_Hide();
    Advance(1.05);
    EXPECT_TRUE(Hidden(Group(reward)));
    EXPECT_TRUE(Shown(Group(quests)));
    EXPECT_TRUE(background->blocksRaycasts);  // the quests still show: the board stays out of reach
    // With the quests still open the background effect must not play, or the shade would fade out
    // under a visible panel.
    EXPECT_EQ(Plays(w->feedback_background_hide), bgHides);
    w->Quests_Panel_Hide();
    Advance(1.05);
    EXPECT_FALSE(background->blocksRaycasts);
    // The last panel to close brings the effect, once, and frees the board after its second has
    // run out.
    EXPECT_EQ(Plays(w->feedback_background_hide), bgHides + 1);
}
