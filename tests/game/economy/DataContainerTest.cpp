#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/economy/DataContainer.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/services/Social.h"

namespace {

// A game scene with the economy, the HUD and the shop, as the start-up builds it.
class EconomyScene : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Analytics::Default().SetFileEnabled(false);
        Build(true);
    }

    void Build(bool withPanels) {
        engine.RegisterScene(1, [this, withPanels](eng::Scene& s) {
            dc = s.CreateObject("Economy")->AddComponent<DataContainer>();
            // Small tables: bank (13) base 100 x 10 per bank, houses produce 3 + 2 per level.
            dc->buildingsList.assign(27, Data_Building{});
            dc->buildings_basePrice.assign(27, 20);
            dc->buildings_priceMultiplier.assign(27, 1.5f);
            dc->buildings_baseProd.assign(27, 3);
            dc->buildings_prodMultiplier.assign(27, 2.0f);
            dc->buildings_basePrice[13] = 100;
            dc->buildings_priceMultiplier[13] = 10.0f;
            dc->buildingsList[0].lvl = 2;
            if (withPanels) {
                hud = s.CreateObject("HUD")->AddComponent<UI_Panel_HUD>();
                shop = s.CreateObject("Shop")->AddComponent<UI_Panel_AddCards>();
            }
        });
        engine.LoadScene(1);
    }

    void ClearRecords() {
        hud->calls.clear();
        shop->exMarkUpdates = 0;
    }

    eng::Engine engine;
    DataContainer* dc = nullptr;
    UI_Panel_HUD* hud = nullptr;
    UI_Panel_AddCards* shop = nullptr;
};

TEST_F(EconomyScene, StartsAsANewGameAndRegistersItself) {
    EXPECT_EQ(DataContainer::Instance(), dc);
    EXPECT_EQ(dc->coins, 29);
    EXPECT_EQ(dc->gems, 10);
    EXPECT_EQ(dc->archPoints, 25);
    EXPECT_EQ(dc->crowns, 0);
    EXPECT_EQ(dc->firstTimeBuild, 1);
    EXPECT_EQ(dc->bonusAdMultiplier, 2);
    EXPECT_EQ(dc->welcomeBonusAdMultiplier, 3);
    EXPECT_EQ(dc->productionCooldownTime, 3);
    const std::vector<int32_t> unlocked{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1,
                                        1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    EXPECT_EQ(dc->buildingsUnlocked, unlocked);
    EXPECT_EQ(dc->resources.size(), 14u);
    EXPECT_EQ(dc->maxGroupsSizeCreated.size(), 14u);
    EXPECT_EQ(dc->nrOfGroupsOfTypeCreated.size(), 14u);
    EXPECT_TRUE(dc->coinPopups.empty());
}

TEST_F(EconomyScene, FirstFrameComputesCapAndProductionAndRedrawsCoins) {
    EXPECT_EQ(dc->coins_max, 0);  // not before the first active frame
    engine.Step(0.016);
    EXPECT_EQ(dc->coins_max, 100);
    EXPECT_EQ(dc->buildingsList[0].actualProd, 7);  // 2 x level 2 + 3
    EXPECT_EQ(dc->buildingsList[26].actualProd, 3);
    // The economy redraws the coins, then the HUD draws its three counters.
    EXPECT_EQ(hud->calls,
              (std::vector<std::string>{"UpdateCoinsTxt", "UpdateCoinsTxt", "UpdateCrownsTxt", "UpdateGemsTxt"}));
}

TEST_F(EconomyScene, StartsTheServices) {
    EXPECT_TRUE(eng::Analytics::Default().IsInitialized());
    eng::Social::Default().Reset();
    engine.Step(0.016);  // the first active frame
    engine.Step(0.5);
    EXPECT_FALSE(eng::Social::Default().IsInitialized());
    engine.Step(0.6);  // one second after it
    EXPECT_EQ(eng::Social::Default().InitializeCalls(), 1);
    engine.Step(2.0);
    EXPECT_EQ(eng::Social::Default().InitializeCalls(), 1);
}

TEST_F(EconomyScene, InstanceIsClearedWhenTheSceneGoes) {
    engine.LoadScene(0);
    EXPECT_EQ(DataContainer::Instance(), nullptr);
    EXPECT_EQ(UI_Panel_HUD::Instance(), nullptr);
    EXPECT_EQ(UI_Panel_AddCards::Instance(), nullptr);
}

// Every currency operation changes its field, asks the HUD to redraw that currency and then the
// shop to update its exclamation mark; only RemoveCoins raises removeCoins.
TEST_F(EconomyScene, CurrencyOperationsChangeTheFieldAndNotify) {
    struct Case {
        const char* name;
        std::function<void(DataContainer&)> op;
        std::function<double(const DataContainer&)> field;
        double delta;
        const char* hudCall;
        bool raisesRemoveCoins;
    };
    auto coins = [](const DataContainer& d) { return d.coins; };
    auto crowns = [](const DataContainer& d) { return d.crowns; };
    auto gems = [](const DataContainer& d) { return d.gems; };
    auto arch = [](const DataContainer& d) { return d.archPoints; };
    const Case cases[] = {
        {"AddCoins(int)", [](DataContainer& d) { d.AddCoins(int32_t(5)); }, coins, 5, "UpdateCoinsTxt", false},
        {"AddCoins(double)", [](DataContainer& d) { d.AddCoins(2.5); }, coins, 2.5, "UpdateCoinsTxt", false},
        {"RemoveCoins(int)", [](DataContainer& d) { d.RemoveCoins(int32_t(4)); }, coins, -4, "UpdateCoinsTxt", true},
        {"RemoveCoins(double)", [](DataContainer& d) { d.RemoveCoins(1.25); }, coins, -1.25, "UpdateCoinsTxt", true},
        {"AddCrowns", [](DataContainer& d) { d.AddCrowns(6); }, crowns, 6, "UpdateCrownsTxt", false},
        {"RemoveCrowns", [](DataContainer& d) { d.RemoveCrowns(2); }, crowns, -2, "UpdateCrownsTxt", false},
        {"AddGems", [](DataContainer& d) { d.AddGems(1.5); }, gems, 1.5, "UpdateGemsTxt", false},
        {"RemoveGems(int)", [](DataContainer& d) { d.RemoveGems(int32_t(3)); }, gems, -3, "UpdateGemsTxt", false},
        {"RemoveGems(double)", [](DataContainer& d) { d.RemoveGems(0.5); }, gems, -0.5, "UpdateGemsTxt", false},
        {"AddArchPoints", [](DataContainer& d) { d.AddArchPoints(25); }, arch, 25, "UpdateArchPointsTxt", false},
        {"RemoveArchPoints", [](DataContainer& d) { d.RemoveArchPoints(1); }, arch, -1, "UpdateArchPointsTxt", false},
    };
    int raised = 0;
    const eng::EventToken t = DataContainer::removeCoins.Subscribe([&] { ++raised; });
    engine.Step(0.016);
    for (const Case& c : cases) {
        ClearRecords();
        raised = 0;
        const double before = c.field(*dc);
        c.op(*dc);
        EXPECT_EQ(c.field(*dc), before + c.delta) << c.name;
        EXPECT_EQ(hud->calls, std::vector<std::string>{c.hudCall}) << c.name;
        EXPECT_EQ(shop->exMarkUpdates, 1) << c.name;
        EXPECT_EQ(raised, c.raisesRemoveCoins ? 1 : 0) << c.name;
    }
    DataContainer::removeCoins.Unsubscribe(t);
}

TEST_F(EconomyScene, RemoveCoinsRaisesItsEventAfterTheRedraws) {
    engine.Step(0.016);
    ClearRecords();
    size_t hudCallsSeen = 0;
    int shopCallsSeen = 0;
    const eng::EventToken t = DataContainer::removeCoins.Subscribe([&] {
        hudCallsSeen = hud->calls.size();
        shopCallsSeen = shop->exMarkUpdates;
    });
    dc->RemoveCoins(1.0);
    DataContainer::removeCoins.Unsubscribe(t);
    EXPECT_EQ(hudCallsSeen, 1u);
    EXPECT_EQ(shopCallsSeen, 1);
}

TEST_F(EconomyScene, NothingChecksTheCapOrTheBalance) {
    engine.Step(0.016);
    dc->coins = dc->coins_max;
    dc->AddCoins(int32_t(50));
    EXPECT_EQ(dc->coins, 150);  // above the cap of 100: the cap only stops collection
    dc->RemoveCoins(200.0);
    EXPECT_EQ(dc->coins, -50);
    dc->RemoveArchPoints(26);
    EXPECT_EQ(dc->archPoints, -1);
}

TEST_F(EconomyScene, ResourcesGrowAndTellTheHud) {
    engine.Step(0.016);
    ClearRecords();
    dc->AddResource(3, 4);
    dc->AddResource(3, 2.5);
    dc->AddResource(13, 1);
    EXPECT_EQ(dc->resources[3], 6.5);
    EXPECT_EQ(dc->resources[13], 1);
    EXPECT_EQ(hud->calls,
              (std::vector<std::string>{"UpdateResourceTxt(3)", "UpdateResourceTxt(3)", "UpdateResourceTxt(13)"}));
    EXPECT_EQ(shop->exMarkUpdates, 0);

    dc->resources_targets_lvls[3] = 2;
    dc->ResetResources();
    EXPECT_EQ(dc->resources, std::vector<double>(14, 0.0));
    EXPECT_EQ(dc->resources_targets_lvls[3], 2);  // levels stay
}

TEST_F(EconomyScene, ResourceIndexOutsideTheListIsLoggedAndIgnored) {
    engine.Step(0.016);
    eng::Log::Capture log;
    dc->AddResource(14, 5);
    dc->AddResource(-1, 5);
    EXPECT_EQ(dc->resources, std::vector<double>(14, 0.0));
    EXPECT_EQ(log.Count("AddResource: index"), 2u);
}

TEST_F(EconomyScene, BanksRaiseTheCapAndWakeWaitingPopups) {
    engine.Step(0.016);
    dc->buildingsList[13].buyedPacks = 2;
    int bankEvents = 0;
    const eng::EventToken t = DataContainer::buildBank.Subscribe([&] { ++bankEvents; });
    ClearRecords();
    dc->AddBank();
    EXPECT_EQ(dc->builded_banks, 1);
    EXPECT_EQ(dc->coins_max, 1000);
    EXPECT_EQ(bankEvents, 1);
    EXPECT_EQ(hud->calls, std::vector<std::string>{"UpdateCoinsTxt"});
    dc->AddBank();
    EXPECT_EQ(dc->coins_max, 10000);
    dc->RecalculateTilesCost(13);
    const double twoPacksPrice = dc->buildingsList[13].actualPrice;

    dc->RemoveBank();  // a bank replaced: the cap drops and the next bank pack is cheaper again
    EXPECT_EQ(dc->builded_banks, 1);
    EXPECT_EQ(dc->coins_max, 1000);
    EXPECT_EQ(dc->buildingsList[13].buyedPacks, 1);
    // ... at once, as a stored game would price it on its next load.
    EXPECT_LT(dc->buildingsList[13].actualPrice, twoPacksPrice);
    const double shown = dc->buildingsList[13].actualPrice;
    dc->RecalculateTilesCost(13);
    EXPECT_EQ(dc->buildingsList[13].actualPrice, shown);
    EXPECT_EQ(bankEvents, 2);  // removing raises nothing
    DataContainer::buildBank.Unsubscribe(t);

    int collects = 0;
    const eng::EventToken t2 = DataContainer::allCoinsCollect.Subscribe([&] { ++collects; });
    dc->AllCoinsCollect();
    EXPECT_EQ(collects, 1);
    DataContainer::allCoinsCollect.Unsubscribe(t2);
}

TEST(DataContainerWithoutPanels, CurrencyOperationsWorkWithoutHudOrShop) {
    eng::Engine engine;
    DataContainer* dc = nullptr;
    engine.RegisterScene(1, [&](eng::Scene& s) { dc = s.CreateObject("Economy")->AddComponent<DataContainer>(); });
    engine.LoadScene(1);
    engine.Step(0.016);  // no tables: the cap is logged as missing and left alone
    dc->AddCoins(1.0);
    dc->RemoveCoins(int32_t(2));
    dc->AddResource(0, 3);
    EXPECT_EQ(dc->coins, 28);
    EXPECT_EQ(dc->resources[0], 3);
    EXPECT_EQ(dc->coins_max, 0);
}

TEST(DataContainerNames, ChangeBuildingNameToID) {
    const struct {
        const char* name;
        int32_t id;
    } cases[] = {{"houses", 0}, {"forest", 1},     {"wheat", 2},     {"water", 3},   {"apple", 4},
                 {"wine", 5},   {"factory", 6},    {"coal_mine", 7}, {"corn", 8},    {"silver_mine", 9},
                 {"cows", 10},  {"gold_mine", 11}, {"none", -2},     {"Houses", -1}, {"", -1},
                 {"bank", -1},  {"coal mine", -1}, {"houses ", -1}};
    for (const auto& c : cases) EXPECT_EQ(DataContainer::ChangeBuildingNameToID(c.name), c.id) << '"' << c.name << '"';
}

TEST(DataContainerTiles, PlacedTileList) {
    DataContainer dc;
    const eng::Vec2 a{353.33835f, 300.0f}, b{339.48193f, 288.0f};
    dc.AddHexTile(a, 0, 1, 3, 1, -2);
    dc.AddHexTile(b, 2, 4, -1, -1, 0);
    dc.AddHexTile(a, 5, 0, -1, -1, 5);  // a second record at the same place
    ASSERT_EQ(dc.hexTiles.size(), 3u);
    EXPECT_EQ(dc.hexTiles[0], (HexTile{a, 0, 1, 3, 1, -2}));

    EXPECT_EQ(dc.FindHexTileIdxByPos(a), 0);  // the earlier of the two
    EXPECT_EQ(dc.FindHexTileIdxByPos(b), 1);
    EXPECT_EQ(dc.FindHexTileIdxByPos({a.x + 0.01f, a.y}), -1);
    dc.AddHexTile({1.0f, 1.0f}, 1, 1, -1, -1, 0);
    EXPECT_EQ(dc.FindHexTileIdxByPos({1.0f + 5e-6f, 1.0f}), 3);   // squared distance below 1e-10: same place
    EXPECT_EQ(dc.FindHexTileIdxByPos({1.0f + 2e-5f, 1.0f}), -1);  // above it: another place

    dc.RemoveHexTile(a);  // removes only the first record at a
    ASSERT_EQ(dc.hexTiles.size(), 3u);
    EXPECT_EQ(dc.hexTiles[0].groupNr, 2);
    EXPECT_EQ(dc.FindHexTileIdxByPos(a), 1);
    EXPECT_EQ(dc.hexTiles[1].groupNr, 5);

    dc.RemoveHexTile({-50.0f, 7.0f});  // no record there: no change
    EXPECT_EQ(dc.hexTiles.size(), 3u);
}

}  // namespace
