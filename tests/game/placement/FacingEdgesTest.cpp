// What every edge record says it faces is what the board shows across that edge, also when a tile
// comes to the board at an awkward moment: while a built tile is lifted for replacement, or beside
// the castle before the castle stands.
#include "game/board/HexGridInput.h"
#include "game/hex/HexMetrics.h"
#include "tests/game/placement/PlacementFixture.h"

namespace {

class FacingEdgesTest : public PlacementTest {
  protected:
    // The value across an edge as the cells show it: 0 off the board or on an empty cell.
    int32_t Across(int32_t index, int32_t edge) {
        HexCell* n = cell(index).Neighbour(HexMetrics::slotOfEdge[size_t(edge)]);
        return n ? n->nodes_values[size_t(HexMetrics::OppositeEdge(edge))] : 0;
    }
    void ExpectRecordsFaceTheBoard() {
        for (const Node& n : registry().nodes) {
            EXPECT_EQ(n.hasNeigbour, Across(n.hexIndex, n.posInHex)) << "cell " << n.hexIndex << " edge " << n.posInHex;
            EXPECT_EQ(cell(n.hexIndex).hexState, HexCell::builded) << "a record of cell " << n.hexIndex;
        }
    }
    int RecordsOf(int index) {
        int k = 0;
        for (const Node& n : registry().nodes) k += n.hexIndex == index;
        return k;
    }
};

TEST_F(FacingEdgesTest, ATapOnTheBoardWhileATileIsLiftedSetsNothingAndTheReplacementClearsTheLiftedCell) {
    const int lifted = CastleNeighbour(2), other = CastleNeighbour(0);
    PlayTile(1, 0, lifted, {});
    ASSERT_GT(RecordsOf(lifted), 0);
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));  // a card stays chosen while the tile is lifted

    app.Advance(1.0);
    eng::Vec2 p;
    ASSERT_TRUE(orvale::GameRunner::CellScreenPoint(lifted, p));
    drv.Press(p);
    app.Advance(0.3);
    drv.Release();
    app.Advance(0.4);
    ASSERT_TRUE(builder().replaceMode());

    // A release on a buildable cell that reaches the board (the panel does not cover every
    // screen the game is shown on).
    ASSERT_EQ(cell(other).hexState, HexCell::canBuild);
    ASSERT_NE(HexGridInput::Instance(), nullptr);
    HexGridInput::Instance()->TouchCell(cell(other).transform().position(), false);
    app.Advance(0.5);
    EXPECT_FALSE(builder().tileStanding());
    EXPECT_EQ(cell(other).hexMeshController, nullptr);
    EXPECT_EQ(RecordsOf(other), 0);

    ASSERT_TRUE(drv.TapWidget("Canvas/ReplaceTilePanel/Sheet/Confirm"));
    app.Advance(1.0);
    EXPECT_FALSE(builder().replaceMode());
    EXPECT_EQ(cell(lifted).hexState, HexCell::canBuild);
    EXPECT_EQ(cell(lifted).nodes_values, (std::array<int32_t, 6>{}));
    EXPECT_EQ(RecordsOf(lifted), 0);
    EXPECT_TRUE(data().hexTiles.empty());
    ExpectRecordsFaceTheBoard();
}

TEST_F(FacingEdgesTest, AStoredTileRebuiltBeforeTheCastleStandsIsFacedByTheCastle) {
    // A fresh scene, one frame in: the castle is set on its cell but is not built yet.
    app.LoadScene(1);
    HexCell* c = nullptr;
    for (int frame = 0; frame < 5 && !(c && c->hexNodeList); ++frame) {
        app.Step(1);
        c = grid().cells[size_t(HexTilesBuilder::kCastleCellIndex)];
    }
    HexCell& castle = *c;
    ASSERT_NE(castle.hexNodeList, nullptr);
    ASSERT_NE(castle.hexState, HexCell::builded);

    // A tile rebuilt beside the castle's edges 0, 2 and 4 (all producing).
    std::vector<HexTile> tiles;
    for (int slot : {0, 3, 4}) {
        const eng::Vec3 at = cell(CastleNeighbour(slot)).transform().position();
        tiles.push_back({{at.x, at.z}, 0, 0, -1, -1, 0});
    }
    data().hexTiles = tiles;
    for (size_t i = 0; i < tiles.size(); ++i) builder().PlaceBuildingFromLoad(int(i));
    app.Advance(0.5);
    ASSERT_EQ(castle.hexState, HexCell::builded);

    int facingATile = 0;
    for (const Node& n : registry().nodes)
        facingATile += n.hexIndex == castle.index && Across(n.hexIndex, n.posInHex) != 0;
    ASSERT_EQ(facingATile, 3);
    ExpectRecordsFaceTheBoard();
}

}  // namespace
