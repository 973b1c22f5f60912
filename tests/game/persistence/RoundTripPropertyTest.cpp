// Random games, played through the real controls, saved and loaded back into a fresh game scene:
// every saved field comes back equal, and the rebuilt board has the same groups, labels and coin
// popups as the one that was played.
#include <algorithm>
#include <set>

#include "game/guidance/UI_Tutorial.h"
#include "game/progression/QuestsSystem.h"
#include "game/rewards/Ads_Controller.h"
#include "tests/game/persistence/SaveFixture.h"

namespace {

struct StackCard {
    int groupNr, tileNr, count, pos, id;
    bool operator==(const StackCard&) const = default;
};

}  // namespace

class RoundTripTest : public SaveTest {
  protected:
    std::vector<StackCard> Cards() {
        std::vector<StackCard> out;
        for (UI_Card_Tile* c : stack().cards)
            out.push_back({c->groupNr, c->tileNr, c->nrOfCards, c->attachedNodePos, c->attachedNodeID});
        return out;
    }
    // Closed groups as (lowest place of the group, edge value), from the coin popups made.
    std::multiset<int32_t> PopupTypes() {
        std::multiset<int32_t> s;
        if (DataContainer* d = DataContainer::Instance())
            for (const World_CoinPopup* p : d->coinPopups) s.insert(p->id);
        return s;
    }
    int RandomBuildable(eng::Random& rng) {
        std::vector<int> cells;
        for (HexCell* c : grid().cells)
            if (c->hexState == HexCell::canBuild) cells.push_back(c->index);
        return cells.empty() ? -1 : cells[size_t(rng.Range(0, int32_t(cells.size())))];
    }
    // A random state of the economy and of the later objects' stored fields, within what play reaches.
    void RandomEconomy(eng::Random& rng) {
        DataContainer& d = data();
        d.coins = double(rng.Range(0, 1'000'000)) + 0.25;
        d.crowns = rng.Range(0, 500);
        d.gems = rng.Range(0, 300);
        d.archPoints = rng.Range(0, 80);
        for (auto& r : d.resources) r = rng.Range(0, 400);
        for (auto& l : d.resources_targets_lvls) l = rng.Range(0, 30);
        for (size_t i = 1; i < d.buildingsUnlocked.size(); ++i)
            if (d.buildingsUnlocked[i] == 0 && rng.Value() < 0.4f) d.buildingsUnlocked[i] = 1;
        // The count is never below the highest normal type unlocked (unlocking keeps the highest).
        d.buildingsUnlocked_count = rng.Range(0, 12);
        for (int32_t i = 1; i <= 11 && size_t(i) < d.buildingsUnlocked.size(); ++i)
            if (d.buildingsUnlocked[size_t(i)] == 1) d.buildingsUnlocked_count = std::max(d.buildingsUnlocked_count, i);
        d.builded_banks = rng.Range(0, 4);
        d.builded_tax_collectors = rng.Range(0, 5);
        d.buyed_tax_collectors = d.builded_tax_collectors + rng.Range(0, 3);
        d.builded_archTowers = rng.Range(0, 3);
        for (auto& m : d.maxGroupsSizeCreated) m = rng.Range(0, 40);
        for (auto& n : d.nrOfGroupsOfTypeCreated) n = rng.Range(0, 40);
        d.firstTimeBuild = rng.Range(0, 2);
        for (Data_Building& b : d.buildingsList) {
            b.buyedPacks = rng.Range(0, 20);
            if (b.buildingType != Data_Building::BuildingType::normal) continue;
            b.lvl = rng.Range(0, 25);
            b.buildCostLvl = rng.Range(0, 9);
            b.tilesPackLvl = rng.Range(0, 6);
        }
        UI_Tutorial::Instance()->bankTutorialDone = rng.Value() < 0.5f ? -1 : 1;  // a loaded 0 reads back as -1
        QuestsSystem& q = *QuestsSystem::Instance();
        for (auto* l : {&q.quest_buildGroupOfSize_lvl, &q.quest_achieveRes_lvl, &q.quest_buildNrOfGroups_lvl})
            for (auto& v : *l) v = rng.Range(0, 6);
        q.quest_unlockTile = rng.Range(0, 12);
        // Bonus time long enough not to run out while the game loads again.
        Ads_Controller& a = *Ads_Controller::Instance();
        a.timer_rev_x2_ad = rng.Value() < 0.5f ? 0 : rng.Range(60, 6 * 3600);
        a.revX2Lvl = a.timer_rev_x2_ad > 0 ? rng.Range(0, 6) : 0;  // a used-up bonus resets its ladder
    }
};

TEST_F(RoundTripTest, RandomGamesComeBackFieldForFieldWithTheSameBoard) {
    const char* turns[] = {"L", "R"};
    int nodeTypesOnNoEdge = 0;  // cards that kept a drawn node type on edge -1
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        eng::Random rng(seed);
        store = eng::MemoryStore();
        Restart();

        // Tiles of random kinds, shapes, turns and attached nodes on random buildable cells.
        const int tiles = rng.Range(3, 9);
        for (int t = 0; t < tiles; ++t) {
            // Mostly normal types; now and then a tax collector, bank, tower or bonus tile.
            const int g = rng.Value() < 0.8f ? rng.Range(0, 12) : rng.Range(12, 27);
            const int shapes = int(data().buildingsList[size_t(g)].tiles_prefabs.size());
            const int shape = rng.Range(0, shapes);
            const bool node = g < 12 && rng.Value() < 0.3f;
            std::vector<const char*> steps;
            for (int k = rng.Range(0, 4); k > 0; --k) steps.push_back(turns[rng.Range(0, 2)]);
            const int target = RandomBuildable(rng);
            ASSERT_GE(target, 0);
            PlayTile(g, shape, target, steps, node ? rng.Range(2, 5) : -1, node ? rng.Range(0, 13) : -1);
        }
        // Cards left in the stack.
        for (int k = rng.Range(0, 4); k > 0; --k) {
            const int g = rng.Range(0, 12);
            const bool node = rng.Value() < 0.3f;
            AddCards(g, rng.Range(0, int(data().buildingsList[size_t(g)].tiles_prefabs.size())), rng.Range(1, 4),
                     node ? rng.Range(2, 5) : -1, node ? rng.Range(0, 13) : -1);
        }
        // Packs bought as the shop buys them: the stack draws each tile's attached node itself.
        eng::Random::Default().Seed(seed);
        for (int k = rng.Range(2, 8); k > 0; --k) {
            const int g = rng.Range(0, 12);
            stack().CreateCardWithAttachedNodes(
                g, rng.Range(0, int(data().buildingsList[size_t(g)].tiles_prefabs.size())));
        }
        stack().UpdateCardsInDock();
        for (size_t i = 0; i < stack().aCards_r.size(); ++i)
            nodeTypesOnNoEdge += stack().aCards_r[i] == -1 && stack().aCards_aid[i] >= 0;
        RandomEconomy(rng);
        const std::vector<int> storedR = stack().aCards_r, storedAid = stack().aCards_aid;
        SaveNow();
        const Dt saved = saver().data;
        // Written as the game holds it, not repaired on the way.
        EXPECT_EQ(saved.aCards_r, storedR);
        EXPECT_EQ(saved.aCards_aid, storedAid);
        // Everything the saver writes, the loader takes as it is.
        EXPECT_EQ(ValidateDt(saved, saver().Limits()), "");
        const BoardState board = Board();
        const std::vector<StackCard> cards = Cards();
        const std::multiset<int32_t> popups = PopupTypes();

        Restart();
        ASSERT_EQ(saver().loadedFrom, SavingScript::LoadSource::stored);
        EXPECT_EQ(saver().playerNotice, "");
        EXPECT_EQ(Board(), board);
        EXPECT_EQ(Cards(), cards);
        EXPECT_EQ(PopupTypes(), popups);
        // Made through the loading path: nothing is paid again.
        for (const World_CoinPopup* p : DataContainer::Instance()->coinPopups) EXPECT_FALSE(p->firstTime);
        // Every field as the loaded objects hold it, collected the way a save does.
        Dt back = saver().data;
        SavingScript::saveAllDataEvent_New.Raise(back);
        // The bonus counts down while the game runs: it started at the load and ran since.
        if (saved.timer_rev_x2_ad > 0) {
            EXPECT_LT(back.timer_rev_x2_ad, saved.timer_rev_x2_ad);
            EXPECT_GE(back.timer_rev_x2_ad, saved.timer_rev_x2_ad - 3);
            back.timer_rev_x2_ad = saved.timer_rev_x2_ad;
        }
        EXPECT_EQ(back.resources, saved.resources);
        EXPECT_EQ(back.hexTiles, saved.hexTiles);
        EXPECT_EQ(back.aCards_nrOfCards, saved.aCards_nrOfCards);
        EXPECT_EQ(back.tiles_lvl, saved.tiles_lvl);
        EXPECT_EQ(back.revX2Lvl, saved.revX2Lvl);
        EXPECT_TRUE(back == saved);  // and all the others
    }
    EXPECT_GT(nodeTypesOnNoEdge, 0);  // the games held the stack's own kind of stored node
}
