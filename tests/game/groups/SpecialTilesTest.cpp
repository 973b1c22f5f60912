// Tax collectors, banks and architect's towers in the game scene with the shipped content: what
// accepting, cancelling, rebuilding and taking one away does to the economy, and how their marked
// edges face the tiles around them.
#include <cmath>
#include <string>

#include "game/groups/HexMeshController.h"
#include "game/groups/HexMeshNodeList.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "game/hex/HexMetrics.h"
#include "platform/render/model/MeshRenderer.h"
#include "platform/time/Scheduler.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

constexpr int kCastle = HexTilesBuilder::kCastleCellIndex;

// Running totals of the raises since SetUp. Most tests copy the struct before an action and
// compare the difference, so raises from an earlier loop pass do not matter.
struct EventCounts {
    int allCoinsCollect = 0;
    int buildBank = 0;
    int removeCoins = 0;
};

class SpecialTilesTest : public GameSceneTest {
  protected:
    // The subscriptions come after the base set-up, so the counters start at zero once the scene
    // stands. The rebuild test relies on this when it compares them with zero outright.
    void SetUp() override {
        GameSceneTest::SetUp();
        tokens_[0] = DataContainer::allCoinsCollect.Subscribe([this] { ++events.allCoinsCollect; });
        tokens_[1] = DataContainer::buildBank.Subscribe([this] { ++events.buildBank; });
        tokens_[2] = DataContainer::removeCoins.Subscribe([this] { ++events.removeCoins; });
    }
    // The events are static and the handlers capture this fixture, so each handler has to go
    // before the fixture does. Otherwise a raise in a later test would call into a destroyed
    // object.
    void TearDown() override {
        DataContainer::allCoinsCollect.Unsubscribe(tokens_[0]);
        DataContainer::buildBank.Unsubscribe(tokens_[1]);
        DataContainer::removeCoins.Unsubscribe(tokens_[2]);
        GameSceneTest::TearDown();
    }

    // The index found here doubles as the groupNr of the building's cards and as the index into
    // the price tables. ADD_FAILURE only records the miss and lets the test run on, hence the
    // explicit -1.
    int Catalogue(const std::string& name) {
        for (size_t i = 0; i < data().buildingsList.size(); ++i)
            if (data().buildingsList[i].name == name) return int(i);
        ADD_FAILURE() << "no catalogue entry " << name;
        return -1;
    }
    // Taps the dock's card of that kind.
    bool ChooseCard(int groupNr, int tileNr = 0) {
        // The cards and the two aCards arrays run in parallel: position k describes the same card
        // in all three, and it is also the number TapCard expects.
        for (size_t k = 0; k < stack().cards.size(); ++k)
            if (stack().aCards_groupNr[k] == groupNr && stack().aCards_tileNr[k] == tileNr)
                // A tap on the chosen card would put it down.
                return stack().ChosenCard() == stack().cards[k] || TapCard(int(k));
        ADD_FAILURE() << "no card " << groupNr << "/" << tileNr << " in the dock";
        return false;
    }
    // Edge numbers are not positions in the cell's index list, so slotOfEdge translates them. The
    // neighbour across edge e faces back with edge (e + 3) % 6: the castle's edge 2 meets edge 5
    // of the tile west of it.
    int Across(int index, int edge) { return cell(index).indexes[size_t(HexMetrics::slotOfEdge[size_t(edge)])]; }
    int ActiveGlows() {
        int n = 0;
        for (eng::GameObject* g : grid().hex_edge_glows) n += g->activeSelf();
        return n;
    }
    // Only for an edge that has a record, because the slot is used unchecked. Blank sides and the
    // edges of special tiles are not meant to be asked for; use a production edge such as the
    // castle's edge 2.
    const Node& Rec(int index, int edge) {
        auto& nodes = HexNodeGroupsManager::Instance()->nodes;
        return nodes.AtSlot(nodes.SlotAt(index, edge));
    }
    // Looks the group number up afresh on each call, since placing, turning and cancelling can
    // regroup the edges. In these tests 2 means a mismatched group and 0 one with nothing wrong.
    int Verdict(int index, int edge) {
        return HexNodeGroupsManager::Instance()->CheckAllNodesNeighbours(Rec(index, edge).groupNr);
    }

    // Takes a built tile off the board in the order a confirmed replacement does.
    void TakeAway(int index) {
        HexCell& c = cell(index);
        // The grid keeps one current cell. It is set before the steps below because several of
        // them, such as RemoveMeshController, are not told which cell is meant.
        grid().tempIndex = index;
        grid().coordinates = c.coordinates;
        // Has to run while the tile still exists: the node list is a component of the tile object,
        // which the next line destroys.
        c.hexNodeList->SpecialFunctionOnReplace();
        eng::Destroy(c.hexMesh);
        c.RemoveNodesGroups(true);
        HexNodeGroupsManager::Instance()->RemoveGlobalNodes(index);
        c.ChangeNeighboursInNeighbours();
        grid().RemoveMeshController();
        // A cell that still has a neighbour becomes a building spot again and gets its marker
        // back. One left standing alone drops out of the buildable area.
        if (c.CheckIfTileHaveNeighbour(index)) {
            c.hexState = HexCell::canBuild;
            c.GetCanBuildRendererStartPos();
            c.SetTileCanBuildRenderer(true, 1);
        } else {
            c.hexState = HexCell::empty;
        }
        c.CheckTileCanBuildRendererInNeigbours();
        builder().rotation_Y = 0;
        // The check is delayed by half a second, and the helper ends by advancing 0.6 s, so it has
        // already run when the caller goes on to its assertions.
        eng::Invoke(
            &builder(), [] { HexTilesBuilder::Instance()->InvokeWrongGroupsCheck(); }, 0.5f);
        HexTilesBuilder::finishBuilding.Raise();
        grid().ResetGlowObjects();
        builder().HidePossibleConnections();
        // Stored tiles are keyed by the cell's x and z on the ground, the same pair the rebuild
        // test passes to AddHexTile.
        data().RemoveHexTile({c.transform().position().x, c.transform().position().z});
        app.Advance(0.6);
    }

    EventCounts events;

  private:
    // Same order as the subscriptions in SetUp; TearDown must pair each token with the event that
    // issued it.
    eng::EventToken tokens_[3] = {};
};

// A copy of the values by which a special tile can be noticed, so a state from before an action
// can be held against the one after it.
struct Economy {
    int taxCollectors, banks, towers;
    double coinsMax, archPoints;
};
Economy Snapshot(const DataContainer& d) {
    // Filled by position, so the order must follow the fields of Economy. The first three are all
    // counts, and swapping two of them would still compile.
    return {d.builded_tax_collectors, d.builded_banks, d.builded_archTowers, d.coins_max, d.archPoints};
}

// The other tests read a tile's mark from edge 0 whatever its rotation, which works only if all
// six sides carry the same number. The single prefab per kind is also why ChooseCard can default
// to tile 0.
TEST_F(SpecialTilesTest, TheContentMarksEverySideOfASpecialTile) {
    for (const char* name : {"Tax Collector", "Bank", "Architect's Tower"}) {
        const int i = Catalogue(name);
        ASSERT_GE(i, 0);
        ASSERT_EQ(data().buildingsList[size_t(i)].tiles_prefabs.size(), 1u) << name;
        eng::GameObject* t =
            app.scene()->Instantiate(data().buildingsList[size_t(i)].tiles_prefabs[0], nullptr, "Probe");
        const auto& v = t->GetComponent<HexMeshNodeList>()->nodesNumbers;
        const int mark = v[0];
        EXPECT_EQ(mark, std::string(name) == "Tax Collector" ? -2 : std::string(name) == "Bank" ? -3 : -4);
        for (int e = 1; e < 6; ++e) EXPECT_EQ(v[size_t(e)], mark) << name << " edge " << e;
        eng::Destroy(t);
    }
}

TEST_F(SpecialTilesTest, AcceptingASpecialTileChangesItsCounterWhicheverWayItWasTurned) {
    const int tax = Catalogue("Tax Collector"), bank = Catalogue("Bank"), tower = Catalogue("Architect's Tower");
    const float bankStep = data().buildings_priceMultiplier[size_t(bank)];
    struct Case {
        int kind;
        std::vector<const char*> turns;
    };
    // Three of the cases are banks, so the multiplier on the coin limit is seen to compound as
    // well as to apply once.
    const std::vector<Case> cases = {
        {tax, {}}, {tax, {"R"}}, {bank, {}}, {bank, {"R"}}, {bank, {"L", "L", "L"}}, {tower, {}}, {tower, {"L"}},
    };
    AddCards(tax, 0, 2);
    AddCards(bank, 0, 3);
    AddCards(tower, 0, 2);
    // Cells on straight lines out from the castle's three blank sides: none of them touches a
    // production edge.
    std::vector<int> targets;
    // Each ring adds three cells, so seven cases need three rings and the last two of the nine
    // cells stay unused. Going ring by ring matters: a cell in ring 2 becomes buildable only once
    // the tile before it in ring 1 has been accepted.
    for (int ring = 1; targets.size() < cases.size(); ++ring)
        for (int e : {1, 3, 5}) {
            int c = kCastle;
            for (int r = 0; r < ring; ++r) c = Across(c, e);
            targets.push_back(c);
        }
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        ASSERT_TRUE(ChooseCard(c.kind));
        ASSERT_EQ(cell(targets[i]).hexState, HexCell::canBuild);
        const Economy before = Snapshot(data());
        const EventCounts ev = events;
        PlaceOn(targets[i]);
        for (const char* s : c.turns) Turn(s);
        EXPECT_EQ(ActiveGlows(), 0);
        // Nothing happens before the accept.
        EXPECT_EQ(Snapshot(data()).banks, before.banks);
        EXPECT_EQ(events.allCoinsCollect, ev.allCoinsCollect);
        Accept();
        const Economy after = Snapshot(data());
        EXPECT_EQ(after.taxCollectors, before.taxCollectors + (c.kind == tax));
        EXPECT_EQ(after.banks, before.banks + (c.kind == bank));
        EXPECT_EQ(after.towers, before.towers + (c.kind == tower));
        EXPECT_EQ(events.allCoinsCollect - ev.allCoinsCollect, c.kind == tax ? 1 : 0);
        EXPECT_EQ(events.buildBank - ev.buildBank, c.kind == bank ? 1 : 0);
        // Compared as floats because the expected value is a product with a float multiplier,
        // which need not match the stored double to the last bit.
        EXPECT_FLOAT_EQ(float(after.coinsMax), float(before.coinsMax) * (c.kind == bank ? bankStep : 1.0f));
        // A tower pays 25 and is the one tile that costs no arch point.
        EXPECT_DOUBLE_EQ(after.archPoints, before.archPoints + (c.kind == tower ? 25 : -1));
        // A special tile registers no edge of its own.
        int records = 0;
        // The loop adds one for each registered edge that belongs to this cell, so zero means the
        // registry holds none of its six sides.
        for (const Node& n : HexNodeGroupsManager::Instance()->nodes) records += n.hexIndex == targets[i];
        EXPECT_EQ(records, 0);
        app.Advance(1.0);
    }
    EXPECT_EQ(data().builded_banks, 3);
    // The limit starts at the bank's base price, so after three banks it is that price times the
    // step cubed.
    EXPECT_FLOAT_EQ(float(data().coins_max),
                    float(data().buildings_basePrice[size_t(bank)]) * bankStep * bankStep * bankStep);
}

TEST_F(SpecialTilesTest, ACancelledSpecialTileChangesNothing) {
    const int tax = Catalogue("Tax Collector"), bank = Catalogue("Bank"), tower = Catalogue("Architect's Tower");
    for (int kind : {tax, bank, tower}) {
        SCOPED_TRACE(kind);
        AddCards(kind, 0, 1);
        ASSERT_TRUE(ChooseCard(kind));
        // Taken after the card is chosen, so a difference found later can only come from placing,
        // turning or cancelling.
        const Economy before = Snapshot(data());
        const EventCounts ev = events;
        PlaceOn(CastleNeighbour(2));
        Turn("R");
        ASSERT_TRUE(TapButton("Cancel"));
        // Long enough for delayed actions to fire, so a change that arrives late would be caught
        // too. It also leaves the same cell ready for the next kind.
        app.Advance(1.1);
        const Economy after = Snapshot(data());
        EXPECT_EQ(after.taxCollectors, before.taxCollectors);
        EXPECT_EQ(after.banks, before.banks);
        EXPECT_EQ(after.towers, before.towers);
        EXPECT_EQ(after.coinsMax, before.coinsMax);
        EXPECT_EQ(after.archPoints, before.archPoints);
        EXPECT_EQ(events.allCoinsCollect, ev.allCoinsCollect);
        EXPECT_EQ(events.buildBank, ev.buildBank);
        EXPECT_EQ(events.removeCoins, ev.removeCoins);
    }
}

TEST_F(SpecialTilesTest, TakingASpecialTileAwayUndoesItsCounterButRefundsNoArchPoint) {
    const int tax = Catalogue("Tax Collector"), bank = Catalogue("Bank"), tower = Catalogue("Architect's Tower");
    const Economy start = Snapshot(data());
    const int bankPacks = data().buildingsList[size_t(bank)].buyedPacks;
    const int kinds[3] = {tax, bank, tower};
    const int where[3] = {CastleNeighbour(1), CastleNeighbour(2), CastleNeighbour(5)};
    for (int i = 0; i < 3; ++i) {
        AddCards(kinds[i], 0, 1);
        ASSERT_TRUE(ChooseCard(kinds[i]));
        PlaceOn(where[i]);
        Turn("R");  // the mark is read from edge 0 after the turn
        Accept();
        app.Advance(1.1);
    }
    ASSERT_EQ(data().builded_tax_collectors, start.taxCollectors + 1);
    ASSERT_EQ(data().builded_banks, start.banks + 1);
    ASSERT_EQ(data().builded_archTowers, start.towers + 1);
    // One point each for the tax collector and the bank, and 25 gained for the tower: 23 more than
    // at the start.
    EXPECT_DOUBLE_EQ(data().archPoints, start.archPoints - 1 - 1 + 25);
    const EventCounts ev = events;

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Read before the removal, since the values belong to the tile that is about to go. It
        // decides which one of the counters below has to drop.
        const int mark = cell(where[i]).nodes_values[0];
        const Economy before = Snapshot(data());
        TakeAway(where[i]);
        const Economy after = Snapshot(data());
        EXPECT_EQ(after.taxCollectors, before.taxCollectors - (mark == -2));
        EXPECT_EQ(after.banks, before.banks - (mark == -3));
        EXPECT_EQ(after.towers, before.towers - (mark == -4));
        EXPECT_DOUBLE_EQ(after.archPoints, before.archPoints - (mark == -4 ? 25 : 0));
        // Only one bank was built, so taking it away must bring back the exact starting limit. The
        // other two kinds leave the limit as it was.
        EXPECT_EQ(after.coinsMax, mark == -3 ? start.coinsMax : before.coinsMax);
        EXPECT_EQ(cell(where[i]).hexState, HexCell::canBuild);  // it still touches the castle
    }
    EXPECT_EQ(data().buildingsList[size_t(bank)].buyedPacks, bankPacks - 1);  // the next bank is cheaper again
    // Removal raises nothing: no collection, no bank.
    EXPECT_EQ(events.allCoinsCollect, ev.allCoinsCollect);
    EXPECT_EQ(events.buildBank, ev.buildBank);
    // The arch points spent on the tax collector and the bank are not given back.
    EXPECT_DOUBLE_EQ(data().archPoints, start.archPoints - 2);
}

// Loading must restore the tiles without paying, charging or counting again, because the stored
// economy already includes their effect.
TEST_F(SpecialTilesTest, RebuildingAStoredSpecialTileChangesNoCounter) {
    const int bank = Catalogue("Bank"), tower = Catalogue("Architect's Tower"), tax = Catalogue("Tax Collector");
    const Economy before = Snapshot(data());
    const int kinds[3] = {bank, tower, tax};
    const int where[3] = {CastleNeighbour(1), CastleNeighbour(2), CastleNeighbour(5)};
    for (int i = 0; i < 3; ++i) {
        eng::Vec3 p = cell(where[i]).transform().position();
        data().AddHexTile({p.x, p.z}, kinds[i], 0, -1, -1, i == 1 ? -2 : 0);
        // Receives only a number, neither kind nor cell, so the tile's record has to be stored
        // before this call.
        builder().PlaceBuildingFromLoad(i);
    }
    app.Advance(0.6);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cell(where[i]).hexState, HexCell::builded);
    const Economy after = Snapshot(data());
    EXPECT_EQ(after.taxCollectors, before.taxCollectors);
    EXPECT_EQ(after.banks, before.banks);
    EXPECT_EQ(after.towers, before.towers);
    EXPECT_EQ(after.coinsMax, before.coinsMax);
    EXPECT_EQ(after.archPoints, before.archPoints);
    // Compared with zero and not with a copy, since nothing but the rebuild has happened since
    // SetUp.
    EXPECT_EQ(events.allCoinsCollect, 0);
    EXPECT_EQ(events.buildBank, 0);
}

TEST_F(SpecialTilesTest, AMarkFacesItsNeighboursLikeASideWithoutProduction) {
    const int tax = Catalogue("Tax Collector"), bank = Catalogue("Bank"), tower = Catalogue("Architect's Tower");
    const eng::MaterialId grey = eng::MaterialLibrary::Find("edge_grey");
    const eng::MaterialId normal = eng::MaterialLibrary::Find("edge_normal");
    // The castle's west edge (2) carries houses, its north-west edge (3) is blank.
    HexCell& castle = cell(kCastle);
    ASSERT_EQ(castle.nodes_values[2], 1);
    ASSERT_EQ(castle.nodes_values[3], -1);
    // Two steps out along edge 3. This cell touches the north-west tile, so it can be built on
    // only after that one is accepted.
    const int west = Across(kCastle, 2), northWest = Across(kCastle, 3), beyond = Across(northWest, 3);
    for (int kind : {tax, bank, tower}) {
        SCOPED_TRACE(kind);
        AddCards(kind, 0, 1);
        ASSERT_TRUE(ChooseCard(kind));

        // Beside the castle's houses edge: that edge faces the mark and is mismatched.
        PlaceOn(west);
        const int mark = cell(west).nodes_values[0];
        // The record stores the value of the side it faces, here the mark itself. It falls back to
        // 0 when the cell opposite is empty, as checked after the cancel.
        EXPECT_EQ(Rec(kCastle, 2).hasNeigbour, mark);
        EXPECT_EQ(Verdict(kCastle, 2), 2);
        ASSERT_EQ(ActiveGlows(), 1);
        for (eng::GameObject* g : grid().hex_edge_glows) {
            if (!g->activeSelf()) continue;
            // On the special tile's edge that faces the castle.
            EXPECT_EQ(g->parent(), cell(west).hexMeshController->nodes_edge_transforms[5]->gameObject());
        }
        // The pointer is kept past the cancel, to show that the same label loses its cross again.
        UI_NodeGroupLabel* label = HexNodeGroupsLabelsManager::Instance()->PickShowedLabel(Rec(kCastle, 2).groupNr);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->crossShown());
        EXPECT_EQ(castle.hexMeshController->renderers[2]->material, normal);  // grey 0.4 s after the set
        // PlaceOn has already used up part of the 0.4 s, so 0.35 s more is enough to pass it.
        app.Advance(0.35);
        EXPECT_EQ(castle.hexMeshController->renderers[2]->material, grey);
        ASSERT_TRUE(TapButton("Cancel"));
        app.Advance(0.3);
        // The registry and the label react to the cancel ahead of the material. For a moment the
        // edge is grey although its group is no longer wrong.
        EXPECT_EQ(Rec(kCastle, 2).hasNeigbour, 0);
        EXPECT_EQ(Verdict(kCastle, 2), 0);
        EXPECT_FALSE(label->crossShown());
        EXPECT_EQ(castle.hexMeshController->renderers[2]->material, grey);  // until the check 0.5 s on
        // 0.6 s since the cancel in all, just past the delayed check that restores the look.
        app.Advance(0.3);
        EXPECT_EQ(castle.hexMeshController->renderers[2]->material, normal);
        app.Advance(0.5);

        // Beside a blank side: nothing to flag.
        PlaceOn(northWest);
        EXPECT_EQ(ActiveGlows(), 0);
        EXPECT_EQ(Verdict(kCastle, 2), 0);
        Accept();
        app.Advance(1.1);

        // A houses edge set against the built mark is mismatched; the tile's blank sides facing
        // it show nothing.
        AddCards(0, 0, 1);
        ASSERT_TRUE(ChooseCard(0));
        ASSERT_EQ(cell(beyond).hexState, HexCell::canBuild);
        PlaceOn(beyond);
        // Edge 0 is opposite edge 3, so the houses edge of the unturned tile points straight at
        // the built mark.
        ASSERT_EQ(Across(beyond, 0), northWest);
        ASSERT_EQ(cell(beyond).nodes_values[0], 1);  // houses shape 0, unturned
        EXPECT_EQ(Rec(beyond, 0).hasNeigbour, mark);
        EXPECT_EQ(Verdict(beyond, 0), 2);
        EXPECT_EQ(ActiveGlows(), 1);
        Turn("R");  // the houses edge moves away; a blank side now faces the mark
        EXPECT_EQ(cell(beyond).nodes_values[0], -1);
        EXPECT_EQ(ActiveGlows(), 0);
        // The glows follow the turn at once, but the edges are regrouped a moment later. The
        // houses edge went from 0 to 1, so its record is looked up there.
        app.Advance(0.2);
        EXPECT_EQ(Verdict(beyond, 1), 0);
        ASSERT_TRUE(TapButton("Cancel"));
        app.Advance(1.1);
        // Frees the cell so that the next kind starts from the same board. The tile beyond it has
        // to be cancelled first, as it does above.
        TakeAway(northWest);
    }
}

}  // namespace
