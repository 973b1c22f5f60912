// Coin popups of groups: the first offer, the production cycle, manual and automatic types, the
// coin cap with its refusal and retries, and the registry.
#include <gtest/gtest.h>

#include <memory>

#include "game/groups/World_CoinPopup.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/lang/Texts.h"
#include "game/rewards/Ads_Controller.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "platform/feedback/Feedback.h"
#include "tests/game/groups/BoardFixture.h"

namespace {

constexpr double kCap = 100;  // bank base price; each bank multiplies it by 10
constexpr double kProd = 4;   // houses production per cycle

class CoinPopups : public ::testing::Test {
  protected:
    void SetUp() override {
        lang::Texts::Get().LoadShipped();
        eng::Scene& s = *b.engine.scene();
        notes = s.CreateObject("Notifications")->AddComponent<UI_Panel_Notifications>();
        tutorial = s.CreateObject("Tutorial")->AddComponent<UI_Tutorial>();
        ads = s.CreateObject("Ads")->AddComponent<Ads_Controller>();
        DataContainer& d = *b.dataC;
        d.buildingsList.assign(14, Data_Building{});
        d.buildings_basePrice.assign(14, 10);
        d.buildings_basePrice[13] = int32_t(kCap);
        d.buildings_priceMultiplier.assign(14, 10.0f);
        d.buildings_baseProd.assign(14, int32_t(kProd));
        d.buildings_prodMultiplier.assign(14, 1.0f);
        d.RecalculateCoinsMax();
        for (int i = 0; i < 14; ++i) d.RecalculateTilesProd(i);
        d.coins = 0;
        // Two open houses groups on the board (edge value 1); popups only need their numbers.
        mid = b.IndexAt(4, 4);
        other = b.IndexAt(7, 7);
        b.Build(mid, {1, -1, -1, -1, -1, -1});
        b.Build(other, {1, -1, -1, -1, -1, -1});
        b.Settle();
        groupA = b.Nr(mid, 0);
        groupB = b.Nr(other, 0);
        ASSERT_NE(groupA, -1);
        ASSERT_NE(groupB, -1);
        for (const char* n : {"coin_show", "coin_hide", "coin_refuse"}) eng::Feedback::Default().Register(n);
        eng::Feedback::Default().ClearHistory();
    }

    World_CoinPopup* Spawn(int32_t group, int32_t nodes) {
        b.registry->SpawnWorldCoinPopup(group, nodes, 1);
        int32_t i = b.dataC->FindCoinPopupNr(group);
        return i < 0 ? nullptr : b.dataC->coinPopups[size_t(i)];
    }
    // Collects by hand and lets every piece land.
    void CollectAndLand(World_CoinPopup* p) {
        p->Collect();
        b.popups->LandAllPieces();
    }

    BoardFixture b{10, 10};
    UI_Panel_Notifications* notes = nullptr;
    UI_Tutorial* tutorial = nullptr;
    Ads_Controller* ads = nullptr;
    int32_t mid = -1, other = -1, groupA = -1, groupB = -1;
};

TEST_F(CoinPopups, ANewGroupOffersItsSizeOnceAndThenItsProductionEveryCycle) {
    World_CoinPopup* p = Spawn(groupA, 5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->nodeGroupNr, groupA);
    EXPECT_EQ(p->id, 0);
    EXPECT_EQ(p->amount, 5);
    EXPECT_TRUE(p->firstTime);
    EXPECT_TRUE(p->shown());  // houses are collected by hand while no tax collector stands
    // A second closing of the same group number creates nothing.
    b.registry->SpawnWorldCoinPopup(groupA, 9, 1);
    EXPECT_EQ(b.dataC->coinPopups.size(), 1u);
    EXPECT_EQ(p->amount, 5);

    CollectAndLand(p);
    EXPECT_EQ(b.dataC->coins, 5);
    EXPECT_EQ(p->phase(), World_CoinPopup::Phase::producing);
    b.Advance(0.7);
    EXPECT_FALSE(p->shown());  // hidden after the 0.6 s hide step
    b.Advance(2.2);
    EXPECT_EQ(p->phase(), World_CoinPopup::Phase::producing);  // 2.9 s: still producing
    b.Advance(0.2);
    EXPECT_TRUE(p->offering());
    EXPECT_TRUE(p->shown());
    EXPECT_EQ(p->amount, kProd);
    EXPECT_FALSE(p->firstTime);
    EXPECT_EQ(b.dataC->coins, 5);  // nothing more until the next tap
}

TEST_F(CoinPopups, ATapWhilePayingPaysOnce) {
    World_CoinPopup* p = Spawn(groupA, 5);
    p->Collect();
    p->Collect();  // the popup is still fading out
    b.popups->LandAllPieces();
    EXPECT_EQ(b.dataC->coins, 5);
}

TEST_F(CoinPopups, TheDoubledIncomeDoublesTheFirstAmountAndTheLoadedOne) {
    ads->actualrevX2Value = 2;
    EXPECT_EQ(Spawn(groupA, 5)->amount, 10);
    b.registry->SpawnWorldCoinPopup_Load(groupB, 1);
    World_CoinPopup* loaded = b.dataC->coinPopups.back();
    EXPECT_EQ(loaded->amount, kProd * 2);
    EXPECT_FALSE(loaded->firstTime);
}

TEST_F(CoinPopups, OnlyTheFirstCollectionOfANewGroupCanPayGems) {
    // Over many new groups the draw pays nothing a third of the time, else one or two gems.
    int paying = 0;
    for (int i = 0; i < 30; ++i) {
        b.dataC->coinPopups.clear();
        World_CoinPopup* p = Spawn(groupA, 1);
        const double gems = b.dataC->gems;
        CollectAndLand(p);
        const double got = b.dataC->gems - gems;
        EXPECT_TRUE(got == 0 || got == 1 || got == 2) << got;
        paying += got > 0;
        eng::Destroy(p->gameObject());
    }
    EXPECT_GT(paying, 10);
    EXPECT_LT(paying, 30);
    // A later collection of the same popup pays coins only.
    b.dataC->coinPopups.clear();
    World_CoinPopup* p = Spawn(groupA, 1);
    CollectAndLand(p);
    b.Advance(3.1);
    ASSERT_TRUE(p->offering());
    const double gems = b.dataC->gems;
    for (int i = 0; i < 10; ++i) {
        CollectAndLand(p);
        b.Advance(3.1);
    }
    EXPECT_EQ(b.dataC->gems, gems);
}

TEST_F(CoinPopups, AnAutomaticPaymentMayOvershootTheCapOnceThenWaits) {
    b.dataC->builded_tax_collectors = 1;  // houses pay by themselves
    b.dataC->coins = kCap - 1;
    World_CoinPopup* p = Spawn(groupA, 100);
    EXPECT_EQ(b.dataC->coins, kCap + 99);  // paid in full, nothing flew
    EXPECT_FALSE(p->shown());
    b.Advance(3.1);
    EXPECT_TRUE(p->waitForCollect);
    EXPECT_EQ(b.dataC->coins, kCap + 99);
    EXPECT_FALSE(p->shown());
    // Waiting by itself is silent: no tap was refused.
    EXPECT_FALSE(notes->opened);
    EXPECT_EQ(eng::Feedback::Default().PlayCount("coin_refuse"), 0);
}

TEST_F(CoinPopups, ARefusedTapShowsTheMessageKeepsTheAmountAndMayOpenTheBankTutorial) {
    struct Case {
        const char* name;
        int banks, bankTutorialDone, initTutorialDone, housesPacks;
        bool opens;
        int banksBought = 0;  // bank packs bought (a bank waiting in the stack when none stands)
    };
    const Case cases[] = {
        {"all conditions", 0, -1, 1, 2, true},
        {"a bank stands", 1, -1, 1, 2, false, 1},
        {"bank tutorial ran and sold a bank", 0, 1, 1, 2, false, 1},
        {"bank tutorial ended with no bank bought", 0, 1, 1, 2, true},
        {"bank tutorial running", 0, 0, 1, 2, false},
        {"a bank waits in the stack", 0, -1, 1, 2, false, 1},
        {"first tutorial running", 0, -1, 0, 2, false},
        {"one houses pack", 0, -1, 1, 1, false},
    };
    for (const Case& c : cases) {
        b.dataC->coinPopups.clear();
        b.dataC->builded_banks = c.banks;
        b.dataC->RecalculateCoinsMax();
        b.dataC->coins = b.dataC->coins_max;
        b.dataC->buildingsList[0].buyedPacks = c.housesPacks;
        b.dataC->buildingsList[13].buyedPacks = c.banksBought;
        tutorial->bankTutorialDone = c.bankTutorialDone;
        tutorial->initTutorialDone = c.initTutorialDone;
        int opened = 0;
        const eng::EventToken t = tutorial->bankTutorialOpened.Subscribe([&] { ++opened; });
        b.Advance(2.5);  // the last message has gone
        const int refusals = eng::Feedback::Default().PlayCount("coin_refuse");
        World_CoinPopup* p = Spawn(groupA, 7);
        p->Collect();
        b.popups->LandAllPieces();
        EXPECT_EQ(b.dataC->coins, b.dataC->coins_max) << c.name;
        EXPECT_TRUE(p->waitForCollect) << c.name;
        EXPECT_TRUE(p->offering() && p->shown()) << c.name;
        EXPECT_EQ(p->amount, 7) << c.name;
        EXPECT_EQ(eng::Feedback::Default().PlayCount("coin_refuse"), refusals + 1) << c.name;
        EXPECT_TRUE(notes->opened) << c.name;
        EXPECT_EQ(notes->text(), lang::T("notice.capReached")) << c.name;
        EXPECT_EQ(opened, c.opens ? 1 : 0) << c.name;
        EXPECT_EQ(tutorial->bankTutorialDone, c.opens ? 0 : c.bankTutorialDone) << c.name;  // 0: running
        tutorial->bankTutorialOpened.Unsubscribe(t);
        eng::Destroy(p->gameObject());
    }
}

TEST_F(CoinPopups, ABankOrSpendingReleasesWaitingPopupsOnly) {
    b.dataC->builded_tax_collectors = 1;
    b.dataC->coins = kCap;
    World_CoinPopup* a = Spawn(groupA, 3);
    World_CoinPopup* w = Spawn(groupB, 4);
    EXPECT_TRUE(a->waitForCollect);
    EXPECT_TRUE(w->waitForCollect);
    // Spending below the cap: each waiting popup tries again; the first payment lifts the coins
    // back over the cap, so the second keeps waiting.
    b.dataC->RemoveCoins(1.0);
    EXPECT_EQ(b.dataC->coins, kCap - 1 + 3);
    EXPECT_FALSE(a->waitForCollect);
    EXPECT_TRUE(w->waitForCollect);
    // A bank raises the cap to 1000: the waiting one pays; the producing one is left alone.
    b.dataC->AddBank();
    EXPECT_EQ(b.dataC->coins_max, kCap * 10);
    EXPECT_EQ(b.dataC->coins, kCap + 2 + 4);
    EXPECT_FALSE(w->waitForCollect);
    EXPECT_EQ(a->phase(), World_CoinPopup::Phase::producing);
}

TEST_F(CoinPopups, PlacingATaxCollectorCollectsOfferedCoinsButLeavesRunningCyclesAlone) {
    World_CoinPopup* offered = Spawn(groupA, 5);
    World_CoinPopup* running = Spawn(groupB, 6);
    CollectAndLand(running);
    ASSERT_EQ(b.dataC->coins, 6);
    b.Advance(1.0);
    b.dataC->builded_tax_collectors += 1;
    b.dataC->AllCoinsCollect();
    b.popups->LandAllPieces();
    EXPECT_EQ(b.dataC->coins, 6 + 5);  // the offered coins, nothing paid twice
    EXPECT_EQ(offered->phase(), World_CoinPopup::Phase::producing);
    EXPECT_EQ(running->phase(), World_CoinPopup::Phase::producing);
    // The running cycle goes on alone: one payment of the production after its three seconds,
    // then one every three seconds (automatic now).
    b.Advance(2.05);  // 3.05 s after the first tap
    EXPECT_EQ(b.dataC->coins, 6 + 5 + kProd);
    b.Advance(1.0);  // 3.05 s after the tax collector
    EXPECT_EQ(b.dataC->coins, 6 + 5 + 2 * kProd);
    b.Advance(1.85);
    EXPECT_EQ(b.dataC->coins, 6 + 5 + 2 * kProd);
    b.Advance(1.2);  // one more payment each, no more
    EXPECT_EQ(b.dataC->coins, 6 + 5 + 4 * kProd);
}

TEST_F(CoinPopups, ABrokenGroupEndsItsPopupsCycle) {
    World_CoinPopup* p = Spawn(groupA, 5);
    CollectAndLand(p);
    b.Remove(mid);
    b.Advance(3.5);
    EXPECT_EQ(p->phase(), World_CoinPopup::Phase::ended);
    EXPECT_FALSE(p->shown());
    EXPECT_EQ(b.dataC->coins, 5);
    EXPECT_EQ(b.dataC->FindCoinPopupNr(groupA), 0);  // it stays registered
    EXPECT_EQ(b.dataC->FindCoinPopupNr(groupA + 100000), -1);
}

}  // namespace
