#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/economy/DataContainer.h"
#include "platform/services/Log.h"

namespace {

// The economy state with every table filled for two catalogue entries of interest.
void FillTables(DataContainer& dc) {
    // All per-building tables get the same length, so 0 to 26 are valid indexes everywhere and 27
    // is the first one past the end, which the last test relies on.
    dc.buildingsList.assign(27, Data_Building{});
    dc.buildings_basePrice.assign(27, 1000);
    dc.buildings_priceMultiplier.assign(27, 1.0f);
    dc.buildings_baseProd.assign(27, 3);
    dc.buildings_prodMultiplier.assign(27, 2.5f);
    dc.buildings_baseUpgradePrice.assign(27, 40);
    dc.buildings_upgradepriceMultiplier.assign(27, 1.6f);
    dc.buildings_tilesPack_baseUpgradePrice.assign(27, 80);
    dc.buildings_tilesPack_priceMultiplier.assign(27, 2.2f);
    dc.buildCost_baseUpgradePrice.assign(27, 100);
    dc.buildCost_priceMultiplier.assign(27, 2.5f);
    dc.buildings_unlockCost.assign(27, 0);
}

TEST(CoinCap, BankBasePriceTimesMultiplierPerBank) {
    DataContainer dc;
    FillTables(dc);
    // Index 13 is the bank's entry, the only one the coin cap reads here. With multiplier 10, two
    // banks give 100 x 10 x 10 = 10000.
    dc.buildings_basePrice[13] = 100;
    dc.buildings_priceMultiplier[13] = 10.0f;
    dc.RecalculateCoinsMax();
    EXPECT_EQ(dc.coins_max, 100);  // no bank: the bank's base price
    dc.builded_banks = 2;
    dc.RecalculateCoinsMax();
    EXPECT_EQ(dc.coins_max, 10000);
    // Single precision, kept in the double: 1.1f is 1.10000002384...
    dc.buildings_basePrice[13] = 1;
    dc.buildings_priceMultiplier[13] = 1.1f;
    dc.builded_banks = 1;
    dc.RecalculateCoinsMax();
    EXPECT_EQ(dc.coins_max, double(1.1f));
    EXPECT_NE(dc.coins_max, 1.1);
}

TEST(Production, LinearInTheLevel) {
    DataContainer dc;
    FillTables(dc);
    Data_Building& e = dc.buildingsList[4];
    dc.RecalculateTilesProd(4);
    EXPECT_EQ(e.actualProd, 3);  // level 0: the base
    e.lvl = 3;
    dc.RecalculateTilesProd(4);
    // Base 3 plus 3 levels x 2.5 = 10.5.
    EXPECT_EQ(e.actualProd, 10.5);
    // The next-level figure is the gain of one level, not the new total, so it equals the
    // multiplier whatever the level.
    EXPECT_EQ(dc.RecalculateTilesNextProd(4), 2.5f);
    EXPECT_EQ(std::ceil(dc.RecalculateTilesNextProd(4)), 3.0f);  // the upgrade card shows "+3"

    dc.buildings_prodMultiplier[4] = 0.1f;
    dc.buildings_baseProd[4] = 0;
    dc.RecalculateTilesProd(4);
    EXPECT_EQ(e.actualProd, double(0.1f * 3.0f));  // single precision
    EXPECT_NE(e.actualProd, 0.1 * 3.0);
}

TEST(PackPrice, GrowsPerPackAndEachBuildCostLevelTakesATenthOff) {
    DataContainer dc;
    FillTables(dc);
    Data_Building& e = dc.buildingsList[0];
    dc.RecalculateTilesCost(0);
    EXPECT_EQ(e.actualPrice, 1000);
    e.buildCostLvl = 3;
    dc.RecalculateTilesCost(0);
    // A tenth is the float 0.1f, about 0.10000000149, widened to double. Three of them make
    // 0.30000000447, and 1000 x (1 - 0.30000000447) gives this value instead of a round 700.
    EXPECT_EQ(e.actualPrice, 699.9999955296516);

    dc.buildings_basePrice[0] = 20;
    dc.buildings_priceMultiplier[0] = 1.3f;
    e.buildCostLvl = 0;
    e.buyedPacks = 2;
    dc.RecalculateTilesCost(0);
    EXPECT_EQ(e.actualPrice, double(20.0f * std::pow(1.3f, 2.0f)));  // 33.8 in single precision
    EXPECT_NE(e.actualPrice, 20.0 * 1.3 * 1.3);
}

// Past the cap the discount stops growing: a pack never becomes free or pays its buyer.
TEST(PackPrice, BuildCostDiscountStopsAtTheMaximumLevel) {
    DataContainer dc;
    FillTables(dc);
    Data_Building& e = dc.buildingsList[0];
    // Each call overwrites the discount level of the same entry and recomputes its price. No packs
    // are bought, so only the discount moves the base of 1000.
    auto priceAt = [&](int32_t lvl) {
        e.buildCostLvl = lvl;
        dc.RecalculateTilesCost(0);
        return e.actualPrice;
    };
    const double atNine = priceAt(9);
    EXPECT_NEAR(atNine, 100, 1e-4);
    EXPECT_GT(atNine, 0);
    // Without the cap, ten levels would take off slightly more than the whole price and forty
    // would give about -3000.
    EXPECT_EQ(priceAt(10), atNine);
    EXPECT_EQ(priceAt(40), atNine);

    dc.buildCost_maxLvl = 5;
    // A cap of 5 turns level 7 into level 5: half of 1000.
    EXPECT_NEAR(priceAt(7), 500, 1e-4);
    EXPECT_EQ(priceAt(7), priceAt(5));
    dc.buildCost_maxLvl = 50;  // a cap above the last useful level is held to it
    EXPECT_EQ(priceAt(12), atNine);
}

TEST(UpgradePrices, GeometricInTheirLevels) {
    DataContainer dc;
    FillTables(dc);
    Data_Building& e = dc.buildingsList[2];
    // The three levels differ, so a price computed from the wrong one cannot match: 40 x 1.6^2 =
    // 102.4, 100 x 2.5^1 = 250 and 80 x 2.2^3 = 851.84.
    e.lvl = 2;
    e.buildCostLvl = 1;
    e.tilesPackLvl = 3;
    dc.RecalculateUpgradeCost(2);
    dc.RecalculateBuildCostUpgradeCost(2);
    dc.RecalculateTilesPackUpgradeCost(2);
    EXPECT_EQ(e.actualUpgradePrice, double(40.0f * std::pow(1.6f, 2.0f)));
    EXPECT_EQ(e.buildCost_actualUpgradePrice, 250);
    EXPECT_EQ(e.tilesPack_actualUpgradePrice, double(80.0f * std::pow(2.2f, 3.0f)));

    EXPECT_TRUE(dc.CanUpgradeBuildCost(2));
    e.buildCostLvl = 9;  // the last level: nothing more to sell
    EXPECT_FALSE(dc.CanUpgradeBuildCost(2));
    dc.RecalculateBuildCostUpgradeCost(2);
    // An infinite price cannot be met by any finite balance, so the last level stays unsellable
    // even where only the price is compared.
    EXPECT_EQ(e.buildCost_actualUpgradePrice, std::numeric_limits<double>::infinity());
}

TEST(PackSize, NormalPacksGrowWithTheirLevelOthersHoldOne) {
    DataContainer dc;
    FillTables(dc);
    // Type 1 is the normal pack: 5 tiles plus one per pack level, hence 7 at level 2. Types 0 and
    // 2 give 1.
    EXPECT_EQ(dc.RecalculateTilesInPack(0, 1), 5);
    EXPECT_EQ(dc.RecalculateTilesInPack(0, 0), 1);
    EXPECT_EQ(dc.RecalculateTilesInPack(0, 2), 1);
    dc.buildingsList[0].tilesPackLvl = 2;
    EXPECT_EQ(dc.RecalculateTilesInPack(0, 1), 7);
}

TEST(ResourceTargets, RunningTotalsOfTwelvePerLevel) {
    DataContainer dc;
    FillTables(dc);
    const struct {
        int32_t lvl;
        int32_t target;
    } cases[] = {{0, 12}, {1, 24}, {4, 60}};
    // The target is 12 x (level + 1), so level 4 gives 60.
    for (const auto& c : cases) {
        dc.resources_targets_lvls[7] = c.lvl;
        dc.UpdateResourceTarget(7);
        EXPECT_EQ(dc.resources_targets[7], c.target) << "level " << c.lvl;
    }
    Data_Building& e = dc.buildingsList[1];
    e.buyedPacks = 4;
    e.resNeededMultiplier = 3;
    dc.RecalculateResourcesNeededToBuyTiles(1);
    EXPECT_EQ(e.resNeeded_amount, 12);
}

struct TestNode {
    int32_t productionType;
    int32_t groupNr;
    int32_t hasNeigbour;  // the type of the edge it faces, 0 for an empty cell
};

// Each closed group of a collected type (every edge facing its own type) pays its production once
// a cycle (3 s), whatever its size; open or mismatched groups and types no tax collector covers
// add nothing.
TEST(IncomePerMinute, CountsEachClosedGroupOfACollectedTypeOnce) {
    DataContainer dc;
    FillTables(dc);
    dc.buildingsList[0].actualProd = 3;  // houses
    dc.buildingsList[1].actualProd = 5;  // forest
    // Houses: group 1 closed (4 edges, listed apart), group 2 closed (2 edges), group 3 open,
    // group 8 facing forest. Forest: group 4 closed. Edges without production, special tiles'.
    const std::vector<TestNode> nodes{{1, 1, 1}, {1, 1, 1}, {1, 2, 1},  {1, 2, 1}, {1, 3, 1}, {1, 3, 0},
                                      {1, 3, 1}, {2, 4, 2}, {2, 4, 2},  {1, 1, 1}, {1, 1, 1}, {1, 8, 2},
                                      {1, 8, 1}, {0, 5, 0}, {-1, 6, 1}, {-3, 7, 1}};
    struct Case {
        int32_t taxCollectors;
        int32_t cycleSeconds;
        double perMin;
    };
    for (const Case& c : {Case{0, 3, 0}, Case{1, 3, 2 * 3 * 20}, Case{2, 3, (2 * 3 + 5) * 20},
                          Case{2, 7, std::ceil((2 * 3 + 5) * 60.0 / 7)}}) {
        SCOPED_TRACE(c.taxCollectors);
        dc.builded_tax_collectors = c.taxCollectors;
        dc.productionCooldownTime = c.cycleSeconds;
        dc.CalculateCoinsPerMin(nodes);
        EXPECT_EQ(dc.coinsPerMin, c.perMin);
    }
}

TEST(Formulas, IndexOutsideTheTablesIsLoggedAndChangesNothing) {
    DataContainer dc;
    FillTables(dc);
    eng::Log::Capture log;
    dc.RecalculateTilesCost(27);
    dc.RecalculateTilesProd(-1);
    dc.UpdateResourceTarget(14);
    EXPECT_EQ(dc.RecalculateTilesNextProd(40), 0.0f);
    // One message for each of the four calls above, whose indexes lie past the end or below zero.
    EXPECT_EQ(log.Count("is outside its list"), 4u);

    DataContainer empty;  // no tables at all: the cap cannot be computed
    empty.RecalculateCoinsMax();
    EXPECT_EQ(empty.coins_max, 0);
    EXPECT_TRUE(log.Contains("RecalculateCoinsMax"));
}

}  // namespace
