// Rewards flying to the counters: how a reward is cut into pieces, the pools, each piece paying
// its share when it lands, landing everything at once, and requests the effect cannot serve.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "game/economy/DataContainer.h"
#include "game/hud/ResourcePopupController.h"
#include "game/hud/UI_CoinPopup.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using Controller = UI_ResourcesPopupController;

std::vector<double> Pieces(double amount) {
    std::vector<double> out;
    Controller::Split s = Controller::Split::Of(amount);
    double p = 0;
    while (s.Next(p)) {
        out.push_back(p);
        if (out.size() > 1000) break;  // a split that never ends shows as a huge list
    }
    return out;
}

TEST(RewardSplit, PiecesAddUpToTheRewardInAtMostElevenPieces) {
    const double fltEdge = double(FLT_MAX) * 10;  // where a single-precision piece size overflows
    struct Case {
        double amount;
        std::vector<double> exact;  // the pieces, when the case pins them down
        double pays;                // what the pieces add up to
    };
    const Case cases[] = {
        {25, {3, 3, 3, 3, 3, 3, 3, 3, 1}, 25},
        {2.5, {1, 1, 1}, 3},
        {10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 10},
        {11, {2, 2, 2, 2, 2, 1}, 11},
        {100, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, 100},
        {1, {1}, 1},
        {0.2, {1}, 1},
        {1e30, {}, 1e30},
        {1e39, {}, 1e39},
        {std::nextafter(fltEdge, 0.0), {}, std::nextafter(fltEdge, 0.0)},
        {std::nextafter(fltEdge, 1e300), {}, std::nextafter(fltEdge, 1e300)},
        {DBL_MAX, {}, DBL_MAX},
    };
    for (const Case& c : cases) {
        std::vector<double> got = Pieces(c.amount);
        if (!c.exact.empty()) {
            EXPECT_EQ(got, c.exact) << c.amount;
        }
        ASSERT_FALSE(got.empty()) << c.amount;
        EXPECT_LE(got.size(), 11u) << c.amount;
        double sum = 0;
        for (double p : got) {
            EXPECT_TRUE(std::isfinite(p) && p > 0) << c.amount << " piece " << p;
            sum += p / c.pays;  // scaled, so that pieces of the largest double add up without overflow
        }
        EXPECT_NEAR(sum, 1.0, 1e-12) << c.amount;
    }
}

TEST(RewardSplit, NothingIsPaidForNothingOrForAnAmountThatIsNotANumber) {
    for (double a : {0.0, -5.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_TRUE(Pieces(a).empty()) << a;
}

// A controller with its pools and counters, no templates: the plain pieces.
class Flights : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        eng::Random::Default().Seed(7);
        eng::Scene& s = *engine.scene();
        data = s.CreateObject("Economy")->AddComponent<DataContainer>();
        data->coins = 0;
        data->gems = 0;
        hud = s.CreateObject("HUD")->AddComponent<UI_Panel_HUD>();
        eng::GameObject* counter = s.CreateObject("Coins");
        counter->AddComponent<eng::RectTransform>()->sizeDelta = {300, 80};
        counter->transform().localPosition = {500, 1800, 0};
        coinsLabel = counter->AddComponent<eng::Text>();
        coinsLabel->text = "<sprite=6>0";
        ctrl = s.CreateObject("Popups")->AddComponent<Controller>();
        ctrl->text_coins = coinsLabel;
        ctrl->text_gems = coinsLabel;
        engine.Step(1.0 / 60);
    }
    void TearDown() override { eng::Log::SetStderrEnabled(true); }
    void Advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) engine.Step(1.0 / 60);
    }

    eng::Engine engine;
    DataContainer* data = nullptr;
    UI_Panel_HUD* hud = nullptr;
    eng::Text* coinsLabel = nullptr;
    Controller* ctrl = nullptr;
};

TEST_F(Flights, EachPieceLaunchesInTurnAndPaysItsShareOnlyWhenItLands) {
    ASSERT_EQ(ctrl->coinsPopups_h.size(), 20u);
    ctrl->PopupsEffect(0, 25, {300, 400}, "coins_h");
    EXPECT_EQ(ctrl->FlyingCount(), 1);  // the first leaves at once, one every 0.05 s after
    EXPECT_EQ(ctrl->PendingAmount(), 22);
    EXPECT_EQ(data->coins, 0);
    Advance(0.45);
    EXPECT_EQ(ctrl->FlyingCount(), 9);
    EXPECT_EQ(data->coins, 0);  // the first piece waits at least 0.4 s before it flies
    double seen = 0;
    bool rose = false;
    for (int f = 0; f < 600 && data->coins < 25; ++f) {
        engine.Step(1.0 / 60);
        if (data->coins > seen && data->coins < 25) rose = true;  // paid piece by piece
        seen = data->coins;
    }
    EXPECT_TRUE(rose);
    EXPECT_EQ(data->coins, 25);
    EXPECT_EQ(ctrl->FlyingCount(), 0);
    EXPECT_EQ(ctrl->coinsPopups_h.size(), 20u);  // the pool served it
}

TEST_F(Flights, AFullPoolGrowsByABatch) {
    for (int i = 0; i < 21; ++i) ctrl->PopupsEffect(0, 1, {300, 400}, "coins_h");
    EXPECT_EQ(ctrl->coinsPopups_h.size(), 40u);
    EXPECT_EQ(ctrl->FlyingCount(), 21);
}

TEST_F(Flights, LandingEverythingPaysWhatIsInTheAirAndWhatIsStillToLaunch) {
    ctrl->PopupsEffect(0, 100, {300, 400}, "coins_h");
    ctrl->PopupsEffect(0, 2, {300, 400}, "    ");
    Advance(0.1);
    ASSERT_GT(ctrl->PendingAmount(), 0);
    ctrl->LandAllPieces();
    EXPECT_EQ(data->coins, 100);
    EXPECT_EQ(data->gems, 2);
    EXPECT_EQ(ctrl->FlyingCount(), 0);
    EXPECT_EQ(ctrl->PendingAmount(), 0);
    Advance(3);
    EXPECT_EQ(data->coins, 100);  // nothing lands a second time
}

TEST_F(Flights, AnUnknownKindIsLoggedAndPaysNothing) {
    eng::Log::Capture log;
    ctrl->PopupsEffect(0, 50, {300, 400}, "coins");
    ctrl->PopupsEffect(0, std::numeric_limits<double>::infinity(), {300, 400}, "coins_h");
    Advance(3);
    EXPECT_TRUE(log.Contains("unknown kind 'coins'"));
    EXPECT_TRUE(log.Contains("not a finite number"));
    EXPECT_EQ(data->coins, 0);
    EXPECT_EQ(ctrl->FlyingCount(), 0);
}

TEST_F(Flights, EveryResourceFlightStartsAtTheTemplatesSpeed) {
    ASSERT_FALSE(ctrl->resPopups.empty());
    auto* piece = ctrl->resPopups[0]->GetComponent<ResourcePopupController>();
    ASSERT_NE(piece, nullptr);
    const float start = piece->phase2_duration;
    auto fly = [&] {
        ctrl->PopupsEffect(1, 1, {900, 200}, "resources");  // to the zero position: no label yet
        float top = 0;
        for (int f = 0; f < 600 && ctrl->FlyingCount() > 0; ++f) {
            engine.Step(1.0 / 60);
            if (piece->moveToTarget_2 && top == 0) top = piece->phase2_duration;
        }
        return top;
    };
    const float first = fly();
    const float second = fly();
    EXPECT_EQ(data->resources[0], 2);
    EXPECT_GT(first, 0);
    EXPECT_NEAR(first, second, 0.05f);  // the second flight does not start faster
    EXPECT_GE(first, start);
}

}  // namespace
