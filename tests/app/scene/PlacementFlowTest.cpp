// Choosing a card, placing, turning, accepting and cancelling, through taps on the screen.
#include <vector>

#include "tests/app/scene/GameSceneFixture.h"

namespace {

// Counts the node records that carry this cell's index by adding the 0 or 1 of each comparison.
// Tests use it to tell a tile whose edges are registered (more than 0) from one that was taken
// back (exactly 0).
int RecordsOfCell(int index) {
    int n = 0;
    for (const Node& node : HexNodeGroupsManager::Instance()->nodes) n += node.hexIndex == index;
    return n;
}

}  // namespace

// Follows one tile through the whole flow and checks each place that stores part of the result:
// the builder's modes, the node records, the saved tile, the cell state and the card's count.
TEST_F(GameSceneTest, ChooseCardPlaceTurnAcceptRecordsTheTileAndUsesOneTile) {
    // Two tiles on one card, so that accepting one leaves the card in the stack and building mode
    // on.
    AddCards(0, 0, 2);
    ASSERT_EQ(stack().cards.size(), 1u);
    ASSERT_TRUE(TapCard(0));
    EXPECT_TRUE(builder().buildingMode);

    int target = CastleNeighbour(5);
    ASSERT_EQ(cell(target).hexState, HexCell::canBuild);
    PlaceOn(target);
    EXPECT_TRUE(builder().placedTileMode);
    EXPECT_TRUE(builder().pickTileBlocked);
    EXPECT_GT(RecordsOfCell(target), 0);  // the tile's edges are registered before accept
    Turn("R");
    Turn("R");
    Accept();

    ASSERT_EQ(data().hexTiles.size(), 1u);
    const HexTile& t = data().hexTiles[0];
    EXPECT_EQ(t.groupNr, 0);
    EXPECT_EQ(t.tileNr, 0);
    EXPECT_EQ(t.rotation, 2);
    EXPECT_EQ(t.attachedNodePos, -1);
    eng::Vec3 c = cell(target).transform().position();
    EXPECT_NEAR(t.hexPos.x, c.x, 1e-3);
    // hexPos is flat: its y holds the world z of the cell, not the height.
    EXPECT_NEAR(t.hexPos.y, c.z, 1e-3);
    EXPECT_EQ(cell(target).hexState, HexCell::builded);
    // The count is kept twice, on the card object and in the stack's aCards array. Both must drop
    // from 2 to 1 together.
    EXPECT_EQ(stack().cards[0]->nrOfCards, 1);
    EXPECT_EQ(stack().aCards_nrOfCards[0], 1);
    EXPECT_TRUE(builder().buildingMode);  // the card still holds a tile
    EXPECT_FALSE(builder().placedTileMode);
    EXPECT_EQ(orvale_recorded_tile_count(), 1);
}

// The stored rotation is a signed sum of steps. One step left stays -1 and does not become 5,
// while six steps either way come back to 0.
TEST_F(GameSceneTest, TurnStepsCountAsTheyAreStored) {
    struct Case {
        std::vector<const char*> steps;
        int stored;
    };
    const std::vector<Case> cases = {
        {{"R", "R", "R", "R", "R", "R"}, 0}, {{"L"}, -1},
        {{"L", "L", "L", "L", "L"}, -5},     {{"L", "L", "L", "L", "L", "L"}, 0},
        {{"L", "L", "L", "R"}, -2},          {{"R", "R", "R", "R", "R"}, 5},
    };
    // One card gets a tile for each case, so a single choice of the card lasts for the whole loop:
    // building mode stays on after an accept while tiles are left.
    AddCards(1, 2, int(cases.size()));
    ASSERT_TRUE(TapCard(0));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Each case needs a neighbour of its own, because an accepted cell is no longer buildable.
        int target = CastleNeighbour(int(i));
        PlaceOn(target);
        // Copied after placing and before the first turn, so the comparison below sees only what
        // the turns changed.
        std::array<int32_t, 6> before = cell(target).nodes_values;
        for (const char* s : cases[i].steps) Turn(s);
        EXPECT_EQ(builder().rotation_Y, cases[i].stored);
        // The edge values turned with the tile: k steps forward move edge e to e + k.
        int k = ((cases[i].stored % 6) + 6) % 6;
        // With -2 stored, -2 % 6 is -2 in C++, and adding 6 makes k = 4. The value of edge 0 is
        // then expected at 4, and that of edge 3 at (3 + 4) % 6 = 1.
        for (int e = 0; e < 6; ++e) EXPECT_EQ(cell(target).nodes_values[size_t((e + k) % 6)], before[size_t(e)]);
        Accept();
        app.Advance(1.0);  // the block after accept
        ASSERT_EQ(data().hexTiles.size(), i + 1);
        EXPECT_EQ(data().hexTiles[i].rotation, cases[i].stored);
        // The builder must start the next tile from 0, otherwise the turns of one case would add
        // to those of the next.
        EXPECT_EQ(builder().rotation_Y, 0);
    }
}

// A cancel has to undo all that placing did before the accept: modes, rotation, cell state, node
// records and edge values. The card's count stays at 1, since only an accept uses up a tile.
TEST_F(GameSceneTest, CancelTakesTheTileAwayAndKeepsTheCard) {
    AddCards(0, 1, 1);
    ASSERT_TRUE(TapCard(0));
    int target = CastleNeighbour(0);
    PlaceOn(target);
    // One turn before the cancel makes the later checks for rotation 0 mean something; an unturned
    // tile would pass them anyway.
    Turn("R");
    ASSERT_TRUE(TapButton("Cancel"));
    app.Advance(0.05);

    EXPECT_FALSE(builder().placedTileMode);
    EXPECT_FALSE(builder().pickTileBlocked);
    EXPECT_TRUE(builder().buildingMode);
    EXPECT_EQ(builder().rotation_Y, 0);
    EXPECT_EQ(cell(target).hexState, HexCell::canBuild);
    EXPECT_EQ(RecordsOfCell(target), 0);
    for (int v : cell(target).nodes_values) EXPECT_EQ(v, 0);
    EXPECT_TRUE(data().hexTiles.empty());
    ASSERT_EQ(stack().cards.size(), 1u);
    EXPECT_EQ(stack().cards[0]->nrOfCards, 1);

    // Within the second after the cancel a tap places nothing; afterwards the same cell takes a
    // new tile, which is stored unturned although the cancelled one was turned.
    ASSERT_TRUE(TapCell(target));
    // The tap falls 0.05 s after the cancel. At 0.55 s there is still no tile, and the next half
    // second brings the clock to 1.05 s, past the block, before the cell is tried again.
    app.Advance(0.5);
    EXPECT_FALSE(builder().placedTileMode);
    app.Advance(0.5);
    PlaceOn(target);
    Accept();
    ASSERT_EQ(data().hexTiles.size(), 1u);
    EXPECT_EQ(data().hexTiles[0].rotation, 0);
}

// Counted from the return of Accept, the tap comes at 0.5 s, canPlace is still false at 0.8 s and
// true at 1.1 s. The early tap is dropped, not kept for later: the tile stands only after a new
// tap.
TEST_F(GameSceneTest, TapsWithinOneSecondAfterAcceptAreIgnored) {
    AddCards(0, 0, 3);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(0));
    Accept();
    app.Advance(0.5);
    ASSERT_TRUE(TapCell(CastleNeighbour(1)));
    app.Advance(0.3);
    EXPECT_FALSE(builder().placedTileMode);
    EXPECT_FALSE(builder().canPlace);
    app.Advance(0.3);
    EXPECT_TRUE(builder().canPlace);
    PlaceOn(CastleNeighbour(1));
    EXPECT_EQ(builder().actualCell, &cell(CastleNeighbour(1)));
}

// Before the tile stands on its cell, accept and cancel do nothing and a turn waits: it runs as
// soon as the tile stands.
TEST_F(GameSceneTest, ButtonsDoNothingBeforeTheTileStandsButATurnWaits) {
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    ASSERT_TRUE(TapCell(CastleNeighbour(2)));
    app.Advance(0.15);  // the panel is shown, the tile not yet set
    ASSERT_FALSE(builder().tileStanding());
    builder().RotateBuilding("R");
    builder().FinishPlacingBuilding();
    builder().CancelBuild();
    EXPECT_EQ(builder().rotation_Y, 0);
    EXPECT_EQ(builder().queuedTurns(), 1u);
    EXPECT_TRUE(builder().placedTileMode);
    EXPECT_TRUE(data().hexTiles.empty());
    app.Advance(0.35);
    ASSERT_TRUE(builder().tileStanding());
    EXPECT_EQ(builder().rotation_Y, 1);
    app.Advance(0.45);  // the turn ends
    Accept();
    ASSERT_EQ(data().hexTiles.size(), 1u);
    EXPECT_EQ(data().hexTiles[0].rotation, 1);
}

TEST_F(GameSceneTest, UsingUpTheLastTileEndsBuildingModeAndTheCardTakesNoTaps) {
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    eng::GameObject* cardObj = stack().cards[0]->gameObject();
    // The path is saved before the accept because the card object is destroyed later. Looking it
    // up by path gives null then, where a kept pointer would dangle.
    std::string cardPath = cardObj->Path();
    PlaceOn(CastleNeighbour(3));
    Accept();
    EXPECT_TRUE(stack().cards.empty());
    EXPECT_TRUE(stack().aCards_groupNr.empty());
    EXPECT_FALSE(builder().buildingMode);
    EXPECT_EQ(stack().active_attachedNodePos, -1);
    EXPECT_EQ(stack().active_attachedNodeID, -1);

    // The card is still on screen for a moment; a tap on it chooses nothing.
    eng::GameObject* still = drv.Find(cardPath);
    ASSERT_NE(still, nullptr);
    // Calls the card's handler directly, so the card itself must refuse and not merely be out of
    // reach of the tap.
    still->GetComponent<UI_Card_Tile>()->ChooseTile();
    EXPECT_FALSE(builder().buildingMode);
    app.Advance(1.2);
    EXPECT_EQ(drv.Find(cardPath), nullptr);
    ASSERT_TRUE(TapCell(CastleNeighbour(4)));
    app.Advance(0.5);
    EXPECT_FALSE(builder().placedTileMode);
    EXPECT_EQ(data().hexTiles.size(), 1u);
}

TEST_F(GameSceneTest, ArchPointsPayForEveryTileButTheArchitectsTower) {
    // The tower is looked up by name, as its place in the list serves as the group number for
    // AddCards. If it is missing, the assert stops the test before -1 is used as a group.
    int tower = -1;
    for (size_t i = 0; i < data().buildingsList.size(); ++i)
        if (data().buildingsList[i].name == "Architect's Tower") tower = int(i);
    ASSERT_GE(tower, 0);
    data().archPoints = 0;
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(0));
    Accept();
    EXPECT_EQ(data().archPoints, -1);  // nothing checks the balance
    app.Advance(1.0);
    AddCards(tower, 0, 1);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(1));
    Accept();
    EXPECT_EQ(data().archPoints, -1 + 25);  // the tower's own 25, no charge
}

TEST_F(GameSceneTest, TapsOnCellsThatTakeNoTileDoNothing) {
    AddCards(0, 0, 2);
    ASSERT_TRUE(TapCard(0));
    // An empty cell two rings away, and the castle's own cell.
    int far = cell(CastleNeighbour(5)).indexes[5];
    ASSERT_EQ(cell(far).hexState, HexCell::empty);
    for (int index : {far, int(HexTilesBuilder::kCastleCellIndex)}) {
        ASSERT_TRUE(TapCell(index));
        app.Advance(0.5);
        EXPECT_FALSE(builder().placedTileMode) << index;
    }
    // Without a chosen card a buildable cell takes nothing either.
    builder().buildingMode = false;
    ASSERT_TRUE(TapCell(CastleNeighbour(0)));
    app.Advance(0.5);
    EXPECT_FALSE(builder().placedTileMode);
}

// The markers show every open edge the chosen card's tile could join. After an accept with the
// same card still chosen they come back at once, counted anew (the new tile's open edges among
// them); after the card's last tile they are gone with building mode.
TEST_F(GameSceneTest, ConnectionMarkersFollowTheChosenCardThroughAnAccept) {
    auto openEdges = [] {
        int n = 0;
        for (const Node& node : HexNodeGroupsManager::Instance()->nodes)
            n += node.hasNeigbour == 0 && node.productionType == 1;
        return n;
    };
    AddCards(0, 0, 2);
    ASSERT_TRUE(TapCard(0));
    EXPECT_EQ(builder().ActivePossibleConnections(), openEdges());
    const int target = CastleNeighbour(0);
    PlaceOn(target);
    Accept();
    EXPECT_TRUE(builder().buildingMode);
    const int after = builder().ActivePossibleConnections();
    EXPECT_EQ(after, openEdges());
    int onNewTile = 0;
    for (const Node& node : HexNodeGroupsManager::Instance()->nodes)
        onNewTile += node.hexIndex == target && node.hasNeigbour == 0 && node.productionType == 1;
    ASSERT_GT(onNewTile, 0);  // the new tile has open houses edges: the recount includes them
    app.Advance(1.1);
    PlaceOn(CastleNeighbour(1));  // the card's last tile
    Accept();
    EXPECT_FALSE(builder().buildingMode);
    EXPECT_EQ(builder().ActivePossibleConnections(), 0);
}
