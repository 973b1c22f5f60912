#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/economy/DataContainer.h"
#include "game/hud/UI_Label_Resource.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/services/Social.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

namespace {

// A game scene with the economy, the HUD (its three counters and resource labels) and the shop
// (its exclamation mark), as the start-up builds it.
class EconomyScene : public ::testing::Test {
  protected:
    // StartsTheServices expects analytics to be running as soon as the load returns, so the file
    // output has to be switched off before Build.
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
                eng::GameObject* h = s.CreateObject("HUD");
                hud = h->AddComponent<UI_Panel_HUD>();
                hud->text_coins = eng::UIBuilder::NewText(h, "Coins", {0, 900}, {500, 80}, "");
                hud->text_crowns = eng::UIBuilder::NewText(h, "Crowns", {0, 800}, {300, 80}, "");
                hud->text_gems = eng::UIBuilder::NewText(h, "Gems", {0, 700}, {300, 80}, "");
                hud->prefab_resource_txt = [](eng::GameObject& root) {
                    auto* l = root.AddComponent<UI_Label_Resource>();
                    l->text_value = eng::UIBuilder::NewText(&root, "Value", {0, -80}, {250, 60}, "");
                };
                shop = s.CreateObject("Shop")->AddComponent<UI_Panel_AddCards>();
                shop->label_exMark_addButton = s.CreateObject("ExMark");
            }
        });
        engine.LoadScene(1);
    }

    // The counters as the player reads them, after their currency's icon.
    static std::string Reads(const eng::Text* _t) {
        std::string s = _t->plainText();
        const std::string icon = "\xEF\xBF\xBC ";  // where the sprite stands
        if (s.rfind(icon, 0) == 0) s.erase(0, icon.size());
        return s;
    }
    std::string Coins() const { return Reads(hud->text_coins); }
    std::string Crowns() const { return Reads(hud->text_crowns); }
    std::string Gems() const { return Reads(hud->text_gems); }
    // Whether the shop button's exclamation mark shows.
    bool ExMark() const { return shop->label_exMark_addButton->activeSelf(); }
    // The value line of the HUD's label of resource `_idx` ("" when none shows it).
    std::string ResourceLine(int32_t _idx) const {
        for (const UI_Label_Resource* l : hud->texts_resource)
            if (l->id == _idx) return l->text_value->text;
        return "";
    }

    // GoogleTest makes a new fixture object for each test, so the engine and the component
    // pointers are not shared between tests.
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
    // 1 is unlocked and 0 is locked: houses (0) are open, 1 to 11 are closed, and the special
    // entries 12 to 14 are open. The 2s from index 15 on mark bonus entries, which depend on their
    // normal type.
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
    // The counters show the new game, the coins against the cap just computed.
    EXPECT_EQ(Coins(), "29/100");
    EXPECT_EQ(Crowns(), "0");
    EXPECT_EQ(Gems(), "10");
}

TEST_F(EconomyScene, StartsTheServices) {
    EXPECT_TRUE(eng::Analytics::Default().IsInitialized());
    // The service is reached through a shared default object, so it is reset before the first
    // step; calls left from elsewhere would spoil the count of 1 below.
    eng::Social::Default().Reset();
    engine.Step(0.016);  // the first active frame
    // The delay runs from the first active frame: 0.5 s is too early, and 0.5 + 0.6 = 1.1 s is
    // past the one second.
    engine.Step(0.5);
    EXPECT_FALSE(eng::Social::Default().IsInitialized());
    engine.Step(0.6);  // one second after it
    EXPECT_EQ(eng::Social::Default().InitializeCalls(), 1);
    // Two more seconds must not start the service again, so the delayed call fires once and does
    // not repeat.
    engine.Step(2.0);
    EXPECT_EQ(eng::Social::Default().InitializeCalls(), 1);
}

TEST_F(EconomyScene, InstanceIsClearedWhenTheSceneGoes) {
    // The load does not reset the fixture's own pointers, which are written in the scene builder
    // alone, so the check goes through the static accessors.
    engine.LoadScene(0);
    EXPECT_EQ(DataContainer::Instance(), nullptr);
    EXPECT_EQ(UI_Panel_HUD::Instance(), nullptr);
    EXPECT_EQ(UI_Panel_AddCards::Instance(), nullptr);
}

// Every currency operation changes its field, redraws that currency's counter and brings the
// shop's exclamation mark up to date; only RemoveCoins raises removeCoins. The operations run one
// after the other, so each counter text shows the balance after all the cases before it.
TEST_F(EconomyScene, CurrencyOperationsChangeTheFieldAndNotify) {
    struct Case {
        const char* name;
        std::function<void(DataContainer&)> op;
        std::function<double(const DataContainer&)> field;
        double delta;
        std::string coins, crowns, gems;  // the counters afterwards
        bool raisesRemoveCoins;
    };
    auto coins = [](const DataContainer& d) { return d.coins; };
    auto crowns = [](const DataContainer& d) { return d.crowns; };
    auto gems = [](const DataContainer& d) { return d.gems; };
    auto arch = [](const DataContainer& d) { return d.archPoints; };
    const std::string c29 = "29/100", r0 = "0", g10 = "10";
    const Case cases[] = {
        {"AddCoins(int)", [](DataContainer& d) { d.AddCoins(int32_t(5)); }, coins, 5, "34/100", r0, g10, false},
        {"AddCoins(double)", [](DataContainer& d) { d.AddCoins(2.5); }, coins, 2.5, "36/100", r0, g10,
         false},  // 36.5: whole coins, down
        {"RemoveCoins(int)", [](DataContainer& d) { d.RemoveCoins(int32_t(4)); }, coins, -4, "32/100", r0, g10, true},
        {"RemoveCoins(double)", [](DataContainer& d) { d.RemoveCoins(1.25); }, coins, -1.25, "31/100", r0, g10, true},
        {"AddCrowns", [](DataContainer& d) { d.AddCrowns(6); }, crowns, 6, "31/100", "6", g10, false},
        {"RemoveCrowns", [](DataContainer& d) { d.RemoveCrowns(2); }, crowns, -2, "31/100", "4", g10, false},
        {"AddGems", [](DataContainer& d) { d.AddGems(1.5); }, gems, 1.5, "31/100", "4", "11", false},
        {"RemoveGems(int)", [](DataContainer& d) { d.RemoveGems(int32_t(3)); }, gems, -3, "31/100", "4", "8", false},
        {"RemoveGems(double)", [](DataContainer& d) { d.RemoveGems(0.5); }, gems, -0.5, "31/100", "4", "8", false},
        // Construction points leave the three counters as they were.
        {"AddArchPoints", [](DataContainer& d) { d.AddArchPoints(25); }, arch, 25, "31/100", "4", "8", false},
        {"RemoveArchPoints", [](DataContainer& d) { d.RemoveArchPoints(1); }, arch, -1, "31/100", "4", "8", false},
    };
    int raised = 0;
    const eng::EventToken t = DataContainer::removeCoins.Subscribe([&] { ++raised; });
    engine.Step(0.016);
    // Coins cover the price of a pack (20) all along, so an up-to-date mark shows.
    for (Data_Building& e : dc->buildingsList) e.actualPrice = 20;
    ASSERT_EQ(Coins(), c29);
    for (const Case& c : cases) {
        raised = 0;
        shop->label_exMark_addButton->SetActive(false);  // stale: only an update brings it back
        const double before = c.field(*dc);
        c.op(*dc);
        EXPECT_EQ(c.field(*dc), before + c.delta) << c.name;
        EXPECT_EQ(Coins(), c.coins) << c.name;
        EXPECT_EQ(Crowns(), c.crowns) << c.name;
        EXPECT_EQ(Gems(), c.gems) << c.name;
        EXPECT_TRUE(ExMark()) << c.name;
        EXPECT_EQ(raised, c.raisesRemoveCoins ? 1 : 0) << c.name;
    }
    DataContainer::removeCoins.Unsubscribe(t);
}

// A subscriber of removeCoins finds the counter and the mark already showing the new balance.
TEST_F(EconomyScene, RemoveCoinsRaisesItsEventAfterTheRedraws) {
    engine.Step(0.016);
    for (Data_Building& e : dc->buildingsList) e.actualPrice = 20;
    dc->AddCoins(0.0);
    ASSERT_TRUE(ExMark());  // 29 coins buy a pack of 20
    std::string counterSeen;
    bool markSeen = true;
    const eng::EventToken t = DataContainer::removeCoins.Subscribe([&] {
        counterSeen = Coins();
        markSeen = ExMark();
    });
    dc->RemoveCoins(10.0);  // 19 coins: nothing is affordable any more
    DataContainer::removeCoins.Unsubscribe(t);
    EXPECT_EQ(counterSeen, "19/100");
    EXPECT_FALSE(markSeen);
}

TEST_F(EconomyScene, NothingChecksTheCapOrTheBalance) {
    engine.Step(0.016);
    // Starting at the cap: 100 + 50 = 150, then 150 - 200 = -50, and 25 starting points less 26
    // give -1. A caller that needs a limit has to check it before the call.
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
    hud->SpawnNewResourceText(3);
    hud->SpawnNewResourceText(13);
    ASSERT_EQ(ResourceLine(3), "0<size=60%>/12");
    shop->label_exMark_addButton->SetActive(false);
    dc->AddResource(3, 4);
    EXPECT_EQ(ResourceLine(3), "4<size=60%>/12");
    dc->AddResource(3, 2.5);
    dc->AddResource(13, 1);
    EXPECT_EQ(dc->resources[3], 6.5);
    EXPECT_EQ(dc->resources[13], 1);
    EXPECT_EQ(ResourceLine(3), "6.5<size=60%>/12");
    EXPECT_EQ(ResourceLine(13), "1<size=60%>/12");
    EXPECT_FALSE(ExMark());  // resources are no currency: the shop's mark is left alone

    dc->resources_targets_lvls[3] = 2;
    dc->ResetResources();
    EXPECT_EQ(dc->resources, std::vector<double>(14, 0.0));
    EXPECT_EQ(dc->resources_targets_lvls[3], 2);  // levels stay
}

TEST_F(EconomyScene, ResourceIndexOutsideTheListIsLoggedAndIgnored) {
    engine.Step(0.016);
    eng::Log::Capture log;
    // One index past the end and one below the start, so both sides of the range check are tried.
    // Each bad call logs its own line, hence the count of 2.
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
    dc->AddBank();
    EXPECT_EQ(dc->builded_banks, 1);
    EXPECT_EQ(dc->coins_max, 1000);
    EXPECT_EQ(bankEvents, 1);
    EXPECT_EQ(Coins(), "29/1 000");  // the counter shows the new cap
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

// Covers null panel pointers and empty tables together: the operations must still change their
// fields, 29 + 1 - 2 = 28 coins, with nobody to notify.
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

// The match is exact, so a capital letter, a trailing space or a space in place of the underscore
// gives -1. The name "none" has its own result, -2. Both are negative, so a caller must test the
// result before using it as an index.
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

// The list needs neither engine nor scene, so a plain object is enough. Adding does not refuse a
// place that is already taken, which is why the order of the records matters below.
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
    // A small coordinate is needed here: near 353 neighbouring float values lie about 3e-5 apart,
    // so an offset of 5e-6 would round away. At 1.0 the squares are about 2.5e-11 and 4e-10, on
    // either side of 1e-10.
    dc.AddHexTile({1.0f, 1.0f}, 1, 1, -1, -1, 0);
    EXPECT_EQ(dc.FindHexTileIdxByPos({1.0f + 5e-6f, 1.0f}), 3);   // squared distance below 1e-10: same place
    EXPECT_EQ(dc.FindHexTileIdxByPos({1.0f + 2e-5f, 1.0f}), -1);  // above it: another place

    // The records were a, b, a, (1, 1) and become b, a, (1, 1). The order is kept and later
    // records move down by one, so an index found before a removal is stale after it.
    dc.RemoveHexTile(a);  // removes only the first record at a
    ASSERT_EQ(dc.hexTiles.size(), 3u);
    EXPECT_EQ(dc.hexTiles[0].groupNr, 2);
    EXPECT_EQ(dc.FindHexTileIdxByPos(a), 1);
    EXPECT_EQ(dc.hexTiles[1].groupNr, 5);

    dc.RemoveHexTile({-50.0f, 7.0f});  // no record there: no change
    EXPECT_EQ(dc.hexTiles.size(), 3u);
}

}  // namespace
