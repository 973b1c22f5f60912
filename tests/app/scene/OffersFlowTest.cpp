// The reward offers played through the real panels by taps on screen: the arch-points offer, the
// doubled-income ladder and its countdown, the level-up offer, the coin shop. Every reward reaches
// its counter through the flying pieces, by exactly the amount the reward panel showed.
#include <string>
#include <vector>

#include "game/groups/World_CoinPopup.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/lang/Texts.h"
#include "game/progression/UI_Panel_LevelUp.h"
#include "game/rewards/Ads_Controller.h"
#include "game/rewards/UI_Panel_AD.h"
#include "game/rewards/UI_Panel_Reward.h"
#include "game/rewards/UI_Panel_Shop.h"
#include "game/rewards/UI_Panel_X2_AD.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "game/ui/UI_Windows.h"
#include "platform/feedback/SoundMixer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

const std::string kWin = "Canvas/Windows/";

class Offers : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        UI_Panel_HUD::Instance()->ShowAllButtons2();  // as after the first level 2
        app.Step(1);
    }
    Ads_Controller& ads() { return *Ads_Controller::Instance(); }
    UI_Panel_Reward& reward() { return *UI_Panel_Reward::Instance(); }
    nlohmann::json Offer() { return orvale::GameRunner::State()["offers"]; }
    std::vector<std::string> Open() {
        return orvale::GameRunner::HudState()["panels"]["open"].get<std::vector<std::string>>();
    }
    bool IsOpen(const std::string& name) {
        for (const std::string& n : Open())
            if (n == name) return true;
        return false;
    }
    std::string Plain(const std::string& path) { return drv.State(path).plainText; }
    std::string HudTimer() { return Offer()["bonus"]["hudTimer"]; }
    std::string StepLook(int i) { return Offer()["x2"]["steps"][size_t(i)]["look"]; }
    // Claims the reward showing and waits until the pieces have landed and the panel is gone.
    void ClaimAndLand() {
        ASSERT_TRUE(drv.TapWidget(kWin + "Reward/Card/Claim"));
        app.Advance(3.0);
        EXPECT_EQ(UI_ResourcesPopupController::Instance()->FlyingCount(), 0);
    }
    // A houses tile turned onto the castle's houses edge closes a group of two.
    void CloseAHousesGroup() {
        AddCards(0, 0);
        ASSERT_TRUE(TapCard(0));
        PlaceOn(CastleNeighbour(0));
        for (int i = 0; i < 3; ++i) Turn("R");
        Accept();
        app.Advance(1.0);
    }
    void OpenLadder() {
        ASSERT_TRUE(drv.TapWidget("Canvas/HUD/Left/X2"));
        app.Advance(1.05);
    }
    void TakeStep(int i) {
        ASSERT_EQ(StepLook(i), "ready");
        ASSERT_TRUE(drv.TapWidget(kWin + "X2/Card/Step" + std::to_string(i) + "/Button"));
        app.Step(1);
        ASSERT_TRUE(IsOpen("reward"));
    }
};

TEST_F(Offers, ArchPointsOfferReadyAfterASecondPaysWhatItShows) {
    ASSERT_TRUE(drv.TapWidget("Canvas/HUD/Right/AD"));
    app.Advance(0.5);
    EXPECT_EQ(Offer()["ad"]["text_reward"], "\xEF\xBF\xBC 25");  // the arch-point icon and 25
    EXPECT_FALSE(Offer()["ad"]["ready"].get<bool>());
    EXPECT_FALSE(Offer()["ad"]["freeShown"].get<bool>());
    drv.TapWidget(kWin + "AD/Card/Collect");  // not ready yet: nothing
    EXPECT_FALSE(IsOpen("reward"));
    app.Advance(0.55);
    EXPECT_TRUE(Offer()["ad"]["ready"].get<bool>());
    EXPECT_TRUE(Offer()["ad"]["freeShown"].get<bool>());

    const double before = data().archPoints;
    ASSERT_TRUE(drv.TapWidget(kWin + "AD/Card/Collect"));
    // The offer is swapped for the reward panel in the same frame.
    EXPECT_EQ(Open(), std::vector<std::string>{"reward"});
    EXPECT_EQ(Plain(kWin + "Reward/Card/Amount"), "+25");
    EXPECT_EQ(Plain(kWin + "Reward/Card/Description"), "Construction points");
    EXPECT_EQ(data().archPoints, before);  // nothing before the claim

    const int chimes = eng::SoundMixer::Default().PlayCount("reward_claim");
    ASSERT_TRUE(drv.TapWidget(kWin + "Reward/Card/Claim"));
    EXPECT_EQ(eng::SoundMixer::Default().PlayCount("reward_claim"), chimes + 1);
    app.Advance(0.3);
    ASSERT_TRUE(drv.TapWidget(kWin + "Reward/Card/Claim"));  // a second tap within 5 s
    app.Advance(2.7);
    EXPECT_EQ(data().archPoints, before + 25);  // claimed once
    EXPECT_EQ(eng::SoundMixer::Default().PlayCount("reward_claim"), chimes + 1);
    EXPECT_FALSE(IsOpen("reward"));
}

TEST_F(Offers, TheLadderFirstStepStartsTheCountdownAtOnce) {
    OpenLadder();
    EXPECT_EQ(StepLook(0), "ready");
    for (int i = 1; i < 5; ++i) EXPECT_EQ(StepLook(i), "later");
    EXPECT_EQ(Plain(kWin + "X2/Card/Timer/Text"), "00:00:00");
    EXPECT_FALSE(orvale::GameRunner::HudState()["hud"]["revenueX2Shown"].get<bool>());

    TakeStep(0);
    EXPECT_EQ(Plain(kWin + "Reward/Card/Amount"), "+1h");
    EXPECT_EQ(Plain(kWin + "Reward/Card/Description"), "Revenue x2");
    EXPECT_EQ(ads().timer_rev_x2_ad, 0);  // time comes with the claim
    ASSERT_TRUE(drv.TapWidget(kWin + "Reward/Card/Claim"));
    EXPECT_EQ(ads().timer_rev_x2_ad, 3599);
    EXPECT_EQ(HudTimer(), "00:59:59");
    EXPECT_EQ(Plain(kWin + "X2/Card/Timer/Text"), "00:59:59");
    EXPECT_EQ(ads().actualrevX2Value, 2);
    EXPECT_EQ(ads().revX2Lvl, 1);
    EXPECT_TRUE(orvale::GameRunner::HudState()["hud"]["revenueX2Shown"].get<bool>());
    EXPECT_EQ(StepLook(0), "taken");
    EXPECT_EQ(StepLook(1), "waiting");
    app.Advance(1.05);  // the next step is ready within a second, under the closing reward panel
    EXPECT_EQ(StepLook(1), "ready");
    app.Advance(2.0);
    EXPECT_EQ(HudTimer(), "00:59:56");
    EXPECT_EQ(Offer()["bonus"]["multiplier"], 2);

    // Step 1 pays 15 gems through the pieces and adds no time.
    const double gems = data().gems;
    const int32_t left = ads().timer_rev_x2_ad;
    TakeStep(1);
    EXPECT_EQ(Plain(kWin + "Reward/Card/Amount"), "+15");
    ClaimAndLand();
    EXPECT_EQ(data().gems, gems + 15);
    EXPECT_EQ(ads().revX2Lvl, 2);
    EXPECT_EQ(ads().timer_rev_x2_ad, left - 3);  // three seconds went by, nothing was added
}

TEST_F(Offers, WhileTheBonusRunsAClosedGroupPaysDouble) {
    OpenLadder();
    TakeStep(0);
    ClaimAndLand();
    ASSERT_TRUE(drv.TapWidget(kWin + "X2/Card/Close"));
    app.Advance(1.2);
    CloseAHousesGroup();
    ASSERT_EQ(data().coinPopups.size(), 1u);
    EXPECT_EQ(data().coinPopups[0]->amount, 4);
    EXPECT_EQ(ads().actualrevX2Value, 2);
}

TEST_F(Offers, TimeAddedWhileRunningExtendsTheOneCountdown) {
    ads().timer_rev_x2_ad = 600;  // ten minutes left of step 0 and 1
    ads().revX2Lvl = 2;
    ads().StartCoroutineTimer();
    app.Step(1);
    OpenLadder();
    EXPECT_EQ(StepLook(0), "taken");
    EXPECT_EQ(StepLook(1), "taken");
    TakeStep(2);
    EXPECT_EQ(Plain(kWin + "Reward/Card/Amount"), "+2h");
    const int32_t before = ads().timer_rev_x2_ad;
    ASSERT_TRUE(drv.TapWidget(kWin + "Reward/Card/Claim"));
    EXPECT_EQ(ads().timer_rev_x2_ad, before + 7200);
    const int32_t after = ads().timer_rev_x2_ad;
    app.Advance(3.0);
    EXPECT_EQ(ads().timer_rev_x2_ad, after - 3);  // one second a second: a single countdown
}

TEST_F(Offers, ALadderAtItsTopOffersNothingUntilTheTimeRunsOut) {
    ads().timer_rev_x2_ad = 3;
    ads().revX2Lvl = 5;
    ads().StartCoroutineTimer();
    OpenLadder();
    app.Advance(1.0);  // a second check step
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(StepLook(i), "taken");
        EXPECT_FALSE(UI_Panel_X2_AD::Instance()->buttons_AD[size_t(i)]->interactable);
    }
    app.Advance(2.0);  // the bonus runs out in front of the player: the ladder starts again
    EXPECT_EQ(ads().timer_rev_x2_ad, 0);
    EXPECT_EQ(ads().revX2Lvl, 0);
    EXPECT_EQ(ads().actualrevX2Value, 1);
    EXPECT_FALSE(orvale::GameRunner::HudState()["hud"]["revenueX2Shown"].get<bool>());
    app.Advance(1.05);
    EXPECT_EQ(StepLook(0), "ready");
    EXPECT_EQ(StepLook(1), "later");
}

TEST_F(Offers, ALoadTakesTheAbsenceOffTheBonus) {
    // 30 min away with 2 h stored: the countdown goes on with the rest, the ladder step kept.
    ads().ApplyLoaded(7200, 3, 1800);
    EXPECT_EQ(ads().offlineTimeWithx2Bonus, 1800);
    EXPECT_EQ(ads().timer_rev_x2_ad, 5399);  // its first step ran at once
    EXPECT_EQ(HudTimer(), "01:29:59");
    EXPECT_EQ(ads().revX2Lvl, 3);
    EXPECT_TRUE(orvale::GameRunner::HudState()["hud"]["revenueX2Shown"].get<bool>());
    app.Advance(2.0);
    EXPECT_EQ(ads().timer_rev_x2_ad, 5397);
    // 2 h away with 1 h stored: used up, the ladder starts again and the indicator goes.
    ads().ApplyLoaded(3600, 1, 7200);
    app.Step(1);
    EXPECT_EQ(ads().offlineTimeWithx2Bonus, 3600);
    EXPECT_EQ(ads().timer_rev_x2_ad, 0);
    EXPECT_EQ(ads().revX2Lvl, 0);
    EXPECT_EQ(ads().actualrevX2Value, 1);
    EXPECT_FALSE(orvale::GameRunner::HudState()["hud"]["revenueX2Shown"].get<bool>());
    app.Advance(2.0);
    EXPECT_EQ(ads().timer_rev_x2_ad, 0);
}

TEST_F(Offers, APlacementOutsideTheTableChangesNothing) {
    app.Advance(1.1);  // the splash fades out first
    eng::Log::Capture log;
    const nlohmann::json before = Offer();
    for (const char* p : {"rev_x2_5", "REV_X2_0", "archpoints", "", "rev_x2_0 "}) ads().InstantReward(p);
    app.Step(1);
    EXPECT_TRUE(Open().empty());
    nlohmann::json after = Offer();
    EXPECT_EQ(after["placements"]["unknown"], 5);
    after["placements"]["unknown"] = before["placements"]["unknown"];
    EXPECT_EQ(after, before);
    EXPECT_EQ(log.Count("is not a placement"), 5u);
}

TEST_F(Offers, TheLevelUpOfferPaysTheCrownsTimesTheMultiplier) {
    app.Advance(1.1);  // the splash fades out first
    UI_Panel_LevelUp* lvl = UI_Panel_LevelUp::Instance();
    lvl->reward = 8;
    UI_Windows::Instance()->LevelUp_Panel_Show();
    app.Step(1);
    const double crowns = data().crowns;
    ads().InstantReward("lvlUp");
    EXPECT_EQ(Open(), std::vector<std::string>{"reward"});
    EXPECT_EQ(Plain(kWin + "Reward/Card/Amount"), "+16");
    EXPECT_EQ(Plain(kWin + "Reward/Card/Description"), "Crowns");
    ClaimAndLand();
    EXPECT_EQ(data().crowns, crowns + 16);
}

TEST_F(Offers, ACoinPackForExactlyItsGemsPaysWhatTheShopShowed) {
    UI_Panel_Shop* shop = UI_Panel_Shop::Instance();
    data().gems = shop->coinsPack_prices[0];
    ASSERT_TRUE(drv.TapWidget("Canvas/HUD/Right/Shop"));
    app.Advance(0.5);
    // Nothing produced yet: the shop sells at five coins a minute, and pays that.
    EXPECT_EQ(Plain(kWin + "Shop/Card/Pack0/Value"), "300");
    EXPECT_EQ(Plain(kWin + "Shop/Card/Pack4/Value"), "50 400");
    const double coins = data().coins;
    ASSERT_TRUE(drv.TapWidget(kWin + "Shop/Card/Pack0/Buy"));
    EXPECT_EQ(data().gems, 0);
    EXPECT_EQ(Plain(kWin + "Reward/Card/Amount"), "+300");
    EXPECT_TRUE(IsOpen("shop"));  // the shop waits behind the reward
    ClaimAndLand();
    EXPECT_EQ(data().coins, coins + 300);
}

TEST_F(Offers, APackIsWorthTheIslandsProductionWhenItProduces) {
    CloseAHousesGroup();
    data().builded_tax_collectors = 1;  // houses are collected by themselves: they count as income
    data().gems = 1000;
    ASSERT_TRUE(drv.TapWidget("Canvas/HUD/Right/Shop"));
    app.Advance(0.5);
    const double perMin = data().coinsPerMin;
    ASSERT_GT(perMin, 0);
    EXPECT_EQ(Offer()["shop"]["packs"][0]["value"], perMin * 60);
    const double coins = data().coins;
    ASSERT_TRUE(drv.TapWidget(kWin + "Shop/Card/Pack0/Buy"));
    ClaimAndLand();
    EXPECT_EQ(data().coins, coins + perMin * 60);
}

TEST_F(Offers, APackPaysTheValueShownEvenIfProductionChangedSince) {
    data().gems = 1000;
    ASSERT_TRUE(drv.TapWidget("Canvas/HUD/Right/Shop"));
    app.Advance(0.5);
    const std::string shown = Plain(kWin + "Shop/Card/Pack1/Value");
    data().coinsPerMin = 40;  // production recomputed while the shop is open
    const double coins = data().coins;
    ASSERT_TRUE(drv.TapWidget(kWin + "Shop/Card/Pack1/Buy"));
    EXPECT_EQ(shown, "1 500");
    EXPECT_EQ(Plain(kWin + "Reward/Card/Amount"), "+1 500");
    ClaimAndLand();
    EXPECT_EQ(data().coins, coins + 1500);
}

TEST_F(Offers, OneGemShortShowsTheNoticeAndChangesNothing) {
    UI_Panel_Shop* shop = UI_Panel_Shop::Instance();
    data().gems = shop->coinsPack_prices[2] - 1;
    ASSERT_TRUE(drv.TapWidget("Canvas/HUD/Right/Shop"));
    app.Advance(0.5);
    const double coins = data().coins;
    ASSERT_TRUE(drv.TapWidget(kWin + "Shop/Card/Pack2/Buy"));
    EXPECT_EQ(UI_Panel_Notifications::Instance()->text(), lang::T("notice.notEnoughGems"));
    EXPECT_EQ(data().gems, shop->coinsPack_prices[2] - 1);
    EXPECT_FALSE(IsOpen("reward"));
    app.Advance(3.0);
    EXPECT_EQ(data().coins, coins);
}

}  // namespace
