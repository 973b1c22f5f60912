// The welcome-back panel: the income of the time away, the room below the cap, its texts, the two
// buttons, and its opening at the end of loading a stored game.
#include <vector>

#include "game/economy/IntegerSystem.h"
#include "game/lang/Texts.h"
#include "game/rewards/Ads_Controller.h"
#include "game/rewards/UI_Panel_Reward.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/game/persistence/SaveFixture.h"

namespace {

std::string F(double v) { return IntegerSystem::Double_LargeFormat(v, "coin", false); }

}  // namespace

class WelcomeTest : public SaveTest {
  protected:
    // Opens the panel as the end of a load does, with these numbers.
    void Open(double coinsPerMin, int32_t away, int32_t bonus, double coins, double cap) {
        data().coinsPerMin = coinsPerMin;
        data().coins = coins;
        data().coins_max = cap;
        saver().secondsDifference = away;
        Ads_Controller::Instance()->offlineTimeWithx2Bonus = bonus;
        windows().Welcome_Panel_Show();
    }
    bool Tap(const std::string& button) { return drv.TapWidget("Canvas/WelcomePanel/Card/" + button); }
    bool Shown(eng::Text* t) { return t->gameObject()->activeInHierarchy(); }
};

TEST_F(WelcomeTest, TheIncomeOfTheTimeAwayIsCutToWholeMinutesAndLimitedByTheRoomBelowTheCap) {
    struct Case {
        const char* what;
        double c;
        int32_t d, x;
        double coins, cap;
        double reward, all, ad;
    };
    const Case cases[] = {
        {"45 s away earns one minute", 90, 45, 0, 0, 100000, 90, 90, 270},
        {"125 s away, no bonus: 2 minutes", 10, 125, 0, 0, 100000, 20, 20, 60},
        {"125 s away, 70 s of bonus: 1 + 0 minutes", 10, 125, 70, 0, 100000, 10, 10, 30},
        {"a bonus over the whole absence", 10, 600, 600, 0, 100000, 100, 100, 300},
        {"earned 1 000 with 300 of room", 100, 600, 0, 700, 1000, 300, 1000, 900},
        {"earned 1 000 above the cap", 100, 600, 0, 1500, 1000, 0, 1000, 0},
        {"earned 1 000 at the cap", 100, 600, 0, 1000, 1000, 0, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.c, c.d, c.x, c.coins, c.cap);
        EXPECT_EQ(welcome().reward, c.reward);
        EXPECT_EQ(welcome().reward_all, c.all);
        EXPECT_EQ(welcome().reward_ad, c.ad);
        EXPECT_EQ(welcome().text_reward_all->text, F(c.all));
        EXPECT_TRUE(welcome().Shown());
    }
}

TEST_F(WelcomeTest, TheTextsTellWhetherEverythingFitsSomeFitsOrNothingFits) {
    struct Case {
        lang::Language language;
        std::string collect, collectOnly, offer, room, noRoom, ok;
    };
    const Case cases[] = {
        {lang::Language::English, "Collect ", "Collect only ", "Get x", "But your bank can only hold ",
         "But your bank cannot hold any more", std::string(" OK\0\0", 5)},
        {lang::Language::Chinese, "收集 ", "只收集 ", "得 x", "但你的银行只能容纳       ",
         "但你的银行无法承受更多        ", std::string(" 好的\0\0", 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(lang::Code(c.language));
        lang::Texts::Get().SetLanguage(c.language);
        Open(100, 600, 0, 0, 100000);  // everything fits
        EXPECT_FALSE(Shown(welcome().text_reward));
        EXPECT_EQ(welcome().text_collect_only->text, c.collect + F(1000));
        EXPECT_EQ(welcome().text_button_ad->text, c.offer + "3! <color=#91A69E>(" + F(3000) + ")");
        EXPECT_TRUE(welcome().button_ad->gameObject()->activeSelf());

        Open(100, 600, 0, 700, 1000);  // 300 of room
        EXPECT_TRUE(Shown(welcome().text_reward));
        EXPECT_EQ(welcome().text_reward->text, c.room + F(300));
        EXPECT_EQ(welcome().text_collect_only->text, c.collectOnly + F(300));
        EXPECT_EQ(welcome().text_button_ad->text, c.offer + "3! <color=#91A69E>(" + F(900) + ")");

        Open(100, 600, 0, 1500, 1000);  // no room
        EXPECT_EQ(welcome().text_reward->text, c.noRoom);
        EXPECT_EQ(welcome().text_collect_only->text, c.ok);
        EXPECT_FALSE(welcome().button_ad->gameObject()->activeSelf());
        // The text's two NULs stay in it but are never drawn: the label lays out the same glyphs,
        // as wide, as the text without them.
        eng::Text& ok = *welcome().text_collect_only;
        const std::vector<eng::TextGlyph> shown = ok.glyphs();
        const float width = ok.preferredWidth();
        ok.text = c.ok.substr(0, c.ok.find('\0'));
        ASSERT_NE(ok.text, c.ok);
        EXPECT_EQ(shown.size(), ok.glyphs().size());
        EXPECT_GT(shown.size(), 1u);
        EXPECT_FLOAT_EQ(width, ok.preferredWidth());
        for (const eng::TextGlyph& g : shown) EXPECT_TRUE(g.sprite >= 0 || g.codepoint >= 0x20) << int(g.codepoint);
        ok.text = c.ok;
    }
    lang::Texts::Get().SetLanguage(lang::Language::English);
}

TEST_F(WelcomeTest, CollectPaysOnceAndClosesAndTheOfferAsksForTheRewardOnceItIsReady) {
    Open(100, 600, 0, 50, 100000);
    app.Step(1);
    ASSERT_TRUE(Tap("Collect"));
    ASSERT_TRUE(Tap("Collect"));  // within the second: ignored
    app.Advance(0.5);
    EXPECT_TRUE(welcome().Shown());
    EXPECT_EQ(welcome().closeCount, 0);
    app.Advance(0.2);
    EXPECT_EQ(welcome().closeCount, 1);  // asked to hide 0.6 s after the tap
    // The coins fly to the counter and are paid as they land, once; the manager's hide takes its
    // second.
    app.Advance(3.0);
    EXPECT_EQ(data().coins, 1050);
    EXPECT_FALSE(welcome().Shown());

    // No room: collect closes at once and pays nothing.
    Open(100, 600, 0, 5000, 1000);
    app.Step(1);
    ASSERT_TRUE(Tap("Collect"));
    EXPECT_EQ(welcome().closeCount, 2);
    app.Advance(1.1);
    EXPECT_FALSE(welcome().Shown());
    EXPECT_EQ(data().coins, 5000);

    // The offer: waiting for a second, then three times the amount through the reward offers.
    app.Advance(1.0);
    Open(100, 600, 0, 0, 100000);
    app.Step(1);
    EXPECT_FALSE(welcome().button_ad->interactable);
    Tap("Offer");
    EXPECT_TRUE(Ads_Controller::Instance()->instantRewards.empty());
    app.Advance(1.0);
    EXPECT_TRUE(welcome().button_ad->interactable);
    EXPECT_FALSE(welcome().buttonCoroutineStarted);
    ASSERT_TRUE(Tap("Offer"));
    EXPECT_EQ(Ads_Controller::Instance()->instantRewards, std::vector<std::string>{"offline"});
    EXPECT_FALSE(welcome().Shown());
    EXPECT_EQ(data().coins, 0);  // the reward panel pays it
    // Three times the room: the reward panel shows it and its claim pays exactly that.
    EXPECT_EQ(UI_Panel_Reward::Instance()->reward_value, welcome().reward_ad);
    EXPECT_EQ(drv.State("Canvas/Windows/Reward/Card/Description").plainText, "Offline income");
    const double offer = welcome().reward_ad;
    ASSERT_GT(offer, 0);
    ASSERT_TRUE(drv.TapWidget("Canvas/Windows/Reward/Card/Claim"));
    app.Advance(3.0);
    EXPECT_EQ(data().coins, offer);
}

TEST_F(WelcomeTest, LoadingAStoredGameThatEarnsOpensThePanelWithTheIncomeOfTheTimeAway) {
    // One houses tile by the castle, turned to close a group with it, and a tax collector for
    // houses.
    Dt d = Dt::NewGame();
    d.initTutorialDone = 1;
    d.builded_tax_collectors = 1;
    d.buyed_tax_collectors = 1;
    const eng::Vec3 p = cell(CastleNeighbour(0)).transform().position();
    d.hexTiles.push_back(HexTile{{p.x, p.z}, 0, 0, -1, -1, 3});
    struct Case {
        double away;
        bool opens;
    };
    for (const Case& c : {Case{300, true}, Case{10, false}, Case{11, true}}) {
        SCOPED_TRACE(c.away);
        Store(d, StampAgo(c.away));
        Restart();
        ASSERT_GT(data().coinsPerMin, 0);
        EXPECT_EQ(welcome().Shown(), c.opens);
        if (!c.opens) continue;
        const double minutes = c.away < 60 ? 1 : std::floor(c.away / 60);
        EXPECT_EQ(welcome().reward_all, data().coinsPerMin * minutes);
        EXPECT_EQ(splashHides(), 1);
    }
    // A clock set back pays nothing and opens nothing.
    Store(d, StampAgo(-3600));
    Restart();
    EXPECT_EQ(saver().secondsDifference, 0);
    EXPECT_FALSE(welcome().Shown());
}
