/*
 * Checks the board's coordinate arithmetic, its edge and slot tables, which cells count as
 * buildable as tiles come and go, and what turning a tile moves. Apart from the pure coordinate
 * test, each test makes its own small BoardFixture, so no state carries over between them. Tiles
 * are given as six edge values, and results are read straight from the cells and the node
 * registry.
 */
#include <gtest/gtest.h>

#include "game/hex/HexCoordinates.h"
#include "game/hex/HexMetrics.h"
#include "tests/game/groups/BoardFixture.h"

TEST(HexCoordinates, EveryCellCentreRoundsBackToItsIndex) {
    const int32_t w = 50;
    for (int32_t r = 0; r < 50; ++r)
        for (int32_t c = 0; c < w; ++c) {
            HexCoordinates h = HexCoordinates::FromOffsetCoordinates(c, r);
            ASSERT_EQ(h.ToIndex(w), r * w + c);
            ASSERT_EQ(HexCoordinates::FromPosition(HexCoordinates::CellCentre(c, r)), h) << c << "," << r;
        }
    eng::Vec3 castle = HexCoordinates::CellCentre(25, 25);
    // Row 25 is odd and so sits half a cell to the right: 25.5 widths of 8 * sqrt(3) give 353.338.
    // Rows are 12 apart, hence z = 300.
    EXPECT_NEAR(castle.x, 353.33835f, 1e-3f);
    EXPECT_FLOAT_EQ(castle.z, 300.0f);
    EXPECT_EQ(HexCoordinates::FromPosition(castle).ToIndex(w), 1275);
    // The middle number is derived, as the three must sum to zero: -2 - 3 = -5.
    EXPECT_EQ(HexCoordinates(2, 3).ToStringOnSeparateLines(), "2\n-5\n3");
}

TEST(HexCoordinates, NeighbourSlotsAndEdgesAgree) {
    for (int e = 0; e < 6; ++e) {
        int slot = HexMetrics::slotOfEdge[size_t(e)];
        EXPECT_EQ(HexMetrics::nts[size_t(slot)], e);
        // Opposite edges are three apart, so edge 1 meets edge 4 and edge 5 wraps round to edge 2.
        EXPECT_EQ(HexMetrics::nns[size_t(slot)], (e + 3) % 6);
    }
    // The neighbour in a slot sees this cell in the opposite slot.
    BoardFixture b(6, 6);
    // An inner cell, so that all six neighbours exist.
    HexCell* c = b.Cell(b.IndexAt(2, 3));
    for (int e = 0; e < 6; ++e) {
        HexCell* n = b.Cell(b.Across(c->index, e));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(b.Across(n->index, (e + 3) % 6), c->index);
    }
}

TEST(HexGrid, OffBoardSlotsAreNeverMarkedBuildable) {
    BoardFixture b(6, 6);
    // A tile on the corner: only the cells that exist become buildable, nothing wraps.
    b.Build(0, {1, 1, 1, 1, 1, 1});
    b.Settle();
    int buildable = 0;
    for (int32_t i = 0; i < b.grid->cellCount(); ++i) buildable += b.Cell(i)->hexState == HexCell::canBuild;
    EXPECT_EQ(buildable, 2);  // (1, 0) and (0, 1)
    // The far end of the same row, which must not pass for a neighbour of the corner.
    EXPECT_EQ(b.Cell(b.IndexAt(5, 0))->hexState, HexCell::empty);
    EXPECT_EQ(b.Cell(b.IndexAt(0, 1))->hexState, HexCell::canBuild);
    // Its edges facing off the board stay open.
    EXPECT_EQ(b.registry->CheckAllNodesNeighbours(b.Nr(0, 0)), 0);
}

TEST(HexGrid, AcceptMarksOnlyEmptyNeighbours) {
    BoardFixture b(8, 8);
    int32_t a = b.IndexAt(3, 3);
    b.Build(a, {1, 1, 1, 1, 1, 1});
    b.Settle();
    int32_t east = b.Across(a, 5);
    ASSERT_EQ(b.Cell(east)->hexState, HexCell::canBuild);
    EXPECT_TRUE(b.Cell(east)->tile_canBuild->activeSelf());
    b.Build(east, {1, 1, 1, 1, 1, 1});
    b.Settle();
    // The first tile is itself a neighbour of the second, so the second accept must not turn it
    // back to buildable.
    EXPECT_EQ(b.Cell(a)->hexState, HexCell::builded);
    EXPECT_FALSE(b.Cell(east)->tile_canBuild->activeSelf());
    EXPECT_EQ(b.Cell(b.Across(east, 5))->hexState, HexCell::canBuild);
}

TEST(HexGrid, ReplacementLeavesOnlyCellsThatTouchTheIsland) {
    BoardFixture b(8, 8);
    int32_t a = b.IndexAt(3, 3);
    b.Build(a, {1, 1, 1, 1, 1, 1});
    int32_t east = b.Across(a, 5);
    b.Build(east, {2, 2, 2, 2, 2, 2});
    b.Settle();
    // Two steps east of the first tile, so among built tiles it touches only the one about to be
    // removed.
    int32_t farEast = b.Across(east, 5);
    ASSERT_EQ(b.Cell(farEast)->hexState, HexCell::canBuild);
    b.Remove(east);
    b.Settle();
    EXPECT_EQ(b.Cell(east)->hexState, HexCell::canBuild);  // still touches the first tile
    EXPECT_EQ(b.Cell(farEast)->hexState, HexCell::empty);
    EXPECT_FALSE(b.Cell(farEast)->tile_canBuild->activeSelf());
    // The first tile's edge that faced the removed one is open again.
    EXPECT_EQ(b.Rec(a, 5).hasNeigbour, 0);
}

TEST(HexGrid, FindCellByPositionOfAStoredTile) {
    BoardFixture b(8, 8);
    HexCell* c = b.Cell(b.IndexAt(5, 6));
    eng::Vec3 p = c->transform().position();
    EXPECT_EQ(b.grid->FindCellByPosition({p.x, p.z}), c);
    EXPECT_EQ(b.grid->FindCellByPosition({-500.0f, -500.0f}), nullptr);
}

TEST(HexCell, TurningMovesValuesGroupsAndRenderersButNotAnchors) {
    BoardFixture b(8, 8);
    // Six different values, so a shift by any number of edges shows.
    HexCell* c = b.Set(b.IndexAt(3, 3), {1, 2, 3, -1, 4, 5});
    const auto values = c->nodes_values;
    const auto groups = c->hexNodeList->local_nodeGroup;
    const auto renderers = c->hexMeshController->renderers;
    const auto anchors = c->hexMeshController->nodes_edge_transforms;
    b.Turn(true);
    // One turn moves each entry up an index and wraps the last: {1, 2, 3, -1, 4, 5} becomes {5, 1,
    // 2, 3, -1, 4}.
    EXPECT_EQ(c->nodes_values[1], values[0]);
    EXPECT_EQ(c->nodes_values[0], values[5]);
    EXPECT_EQ(c->hexMeshController->renderers[1], renderers[0]);
    EXPECT_EQ(b.Nr(c->index, 1), groups[0]);
    b.Turn(false);
    EXPECT_EQ(c->nodes_values, values);
    // Six turns make a full circle, so everything must match the copies taken before the first
    // turn.
    for (int i = 0; i < 6; ++i) b.Turn(true);
    b.Settle();
    EXPECT_EQ(c->nodes_values, values);
    EXPECT_EQ(c->hexNodeList->local_nodeGroup, groups);
    EXPECT_EQ(c->hexMeshController->renderers, renderers);
    EXPECT_EQ(c->hexMeshController->nodes_edge_transforms, anchors);
}
