// Replacing a built tile for gems: the long press lifts it and opens the panel; confirming takes it
// off the board and gives its card back, closing puts it back.
#include <functional>
#include <tuple>

#include "game/economy/EconomyContent.h"
#include "game/placement/UI_Panel_ReplaceTile.h"
#include "game/ui/UI_Windows.h"
#include "platform/feedback/Feedback.h"
#include "platform/render/model/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/game/placement/PlacementFixture.h"

namespace {

class ReplaceTest : public PlacementTest {
  protected:
    UI_Panel_ReplaceTile& panel() { return *UI_Panel_ReplaceTile::Instance(); }
    bool PanelShown() { return UI_Windows::Shown(panel().gameObject()->GetComponent<eng::CanvasGroup>()); }
    float Height(int index) { return cell(index).hexMesh ? cell(index).hexMesh->transform().localPosition.y : -1; }

    // Holds a finger still on the tile until the long press completes, then lets go.
    void LongPress(int index) {
        app.Advance(1.0);  // the camera's glide after the last placement is over
        eng::Vec2 p;
        ASSERT_TRUE(orvale::GameRunner::CellScreenPoint(index, p));
        drv.Press(p);
        app.Advance(0.3);
        drv.Release();
        app.Advance(0.4);  // the panel slides in, the tile is up
    }
    bool Confirm() {
        bool ok = drv.TapWidget("Canvas/ReplaceTilePanel/Sheet/Confirm");
        app.Step(1);
        return ok;
    }
    bool Close() {
        bool ok = drv.TapWidget("Canvas/ReplaceTilePanel/Sheet/Close");
        app.Step(1);
        return ok;
    }
};

TEST_F(ReplaceTest, ConfirmingTakesTheTileOffAndGivesItsCardBack) {
    const int target = CastleNeighbour(2);
    PlayTile(1, 0, target, {}, 2, 5);  // forest with an attached wine node on edge 2
    ASSERT_EQ(data().hexTiles.size(), 1u);
    ASSERT_TRUE(stack().cards.empty());

    LongPress(target);
    EXPECT_TRUE(builder().replaceMode());
    EXPECT_TRUE(panel().panelOpened);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(panel().buttonActive);
    EXPECT_FLOAT_EQ(Height(target), 5.0f);

    ASSERT_TRUE(Confirm());
    EXPECT_EQ(data().gems, 5);
    EXPECT_FALSE(builder().replaceMode());
    EXPECT_TRUE(data().hexTiles.empty());
    EXPECT_EQ(cell(target).hexState, HexCell::canBuild);  // beside the castle
    for (const Node& n : registry().nodes) EXPECT_NE(n.hexIndex, target);
    ASSERT_EQ(stack().cards.size(), 1u);
    const UI_Card_Tile& card = *stack().cards[0];
    EXPECT_EQ(std::tuple(card.groupNr, card.tileNr, card.attachedNodePos, card.attachedNodeID), std::tuple(1, 0, 2, 5));
    app.Advance(1.2);
    EXPECT_FALSE(PanelShown());

    // The card goes down again like any other.
    ASSERT_TRUE(TapCard(0));
    PlaceOn(target);
    Accept();
    EXPECT_EQ(data().hexTiles.size(), 1u);
}

TEST_F(ReplaceTest, ClosingPutsTheTileBackAndShortGemsChargeNothing) {
    const int target = CastleNeighbour(2);
    PlayTile(0, 0, target, {});
    const BoardState before = Board();

    data().gems = 4;
    LongPress(target);
    EXPECT_FALSE(panel().buttonActive);
    ASSERT_TRUE(Confirm());  // refused: the tile stays lifted, the panel open
    EXPECT_EQ(data().gems, 4);
    EXPECT_TRUE(builder().replaceMode());
    EXPECT_TRUE(panel().panelOpened);
    EXPECT_GE(eng::Feedback::Default().PlayCount(panel().feedback_button_inactive), 1);

    ASSERT_TRUE(Close());
    EXPECT_FALSE(builder().replaceMode());
    app.Advance(1.2);
    EXPECT_FLOAT_EQ(Height(target), 0.0f);
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(data().hexTiles.size(), 1u);
    EXPECT_TRUE(stack().cards.empty());
}

TEST_F(ReplaceTest, ASecondTapWhileThePanelClosesDoesNothingMore) {
    const int a = CastleNeighbour(2), b = CastleNeighbour(3);
    PlayTile(0, 0, a, {});
    PlayTile(0, 0, b, {});
    data().gems = 20;
    LongPress(a);
    ASSERT_TRUE(Confirm());
    // The panel is still on screen for its closing second.
    EXPECT_TRUE(PanelShown());
    Confirm();
    Close();
    app.Advance(1.2);
    EXPECT_EQ(data().gems, 15);
    EXPECT_EQ(data().hexTiles.size(), 1u);
    EXPECT_EQ(stack().TotalTiles(), 1);
    EXPECT_EQ(cell(b).hexState, HexCell::builded);
    EXPECT_FLOAT_EQ(Height(b), 0.0f);

    // Closed twice: put back once, not sunk below the board.
    LongPress(b);
    Close();
    Close();
    app.Advance(1.2);
    EXPECT_FLOAT_EQ(Height(b), 0.0f);
}

TEST_F(ReplaceTest, SpecialTilesAreUndone) {
    struct Case {
        const char* name;
        int groupNr;
        std::function<void(DataContainer&)> check;
    };
    const Case cases[] = {
        {"bank", EconomyContent::kBankIndex,
         [](DataContainer& d) {
             EXPECT_EQ(d.builded_banks, 0);
             EXPECT_EQ(d.coins_max, d.buildings_basePrice[EconomyContent::kBankIndex]);
             EXPECT_EQ(d.buildingsList[EconomyContent::kBankIndex].buyedPacks, -1);
         }},
        {"tax collector", 12, [](DataContainer& d) { EXPECT_EQ(d.builded_tax_collectors, 0); }},
        {"architect's tower", 14,
         [](DataContainer& d) {
             EXPECT_EQ(d.builded_archTowers, 0);
             EXPECT_EQ(d.archPoints, DataContainer::kNewGameArchPoints);  // +25 placed, -25 replaced
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const int target = CastleNeighbour(2);
        PlayTile(c.groupNr, 0, target, {});
        const double capWithBank = data().coins_max;
        LongPress(target);
        ASSERT_TRUE(Confirm());
        c.check(data());
        if (c.groupNr == EconomyContent::kBankIndex) {
            EXPECT_LT(data().coins_max, capWithBank);
        }
        EXPECT_EQ(stack().cards.size(), 1u);
    }
}

TEST_F(ReplaceTest, TheCellLeftBehindKeepsTheIslandTogether) {
    // Castle, a and b in a row to the west, and the cell beyond b that only b touches.
    const int a = CastleNeighbour(3);
    PlayTile(0, 0, a, {});
    const int b = cell(a).indexes[3];
    PlayTile(0, 0, b, {});
    const int beyond = cell(b).indexes[3];
    ASSERT_EQ(cell(beyond).hexState, HexCell::canBuild);

    LongPress(b);
    ASSERT_TRUE(Confirm());
    app.Advance(1.2);
    EXPECT_EQ(cell(b).hexState, HexCell::canBuild);    // still next to a
    EXPECT_EQ(cell(beyond).hexState, HexCell::empty);  // touched only b

    LongPress(a);
    ASSERT_TRUE(Confirm());
    app.Advance(1.2);
    EXPECT_EQ(cell(a).hexState, HexCell::canBuild);  // next to the castle
    EXPECT_EQ(cell(b).hexState, HexCell::empty);
}

TEST_F(ReplaceTest, TheChosenCardsHintsComeBackAndClosedGroupsKeepTheirNumber) {
    // A houses tile closes the castle's south-east group; a forest tile stands elsewhere.
    const int closer = CastleNeighbour(0);
    PlayTile(0, 0, closer, {"R", "R", "R"});
    int32_t closedNr = -1;
    for (const Node& n : registry().nodes)
        if (n.hexIndex == closer && n.closedGroup) closedNr = n.groupNr;
    ASSERT_NE(closedNr, -1);
    const int forest = CastleNeighbour(3);
    PlayTile(1, 1, forest, {});
    std::vector<int32_t> forestGroups;
    for (const Node& n : registry().nodes)
        if (n.hexIndex == forest) forestGroups.push_back(n.groupNr);

    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    EXPECT_EQ(builder().ActivePossibleConnections(), 1);  // the castle's north-east edge
    LongPress(forest);
    ASSERT_TRUE(Confirm());
    app.Advance(0.6);
    EXPECT_TRUE(builder().buildingMode);
    EXPECT_EQ(builder().ActivePossibleConnections(), 2);  // and its west edge, free again
    // The popup of a broken group finds its group gone and ends; a closed group's goes on.
    for (int32_t g : forestGroups) EXPECT_EQ(registry().FindNodeIdxByNumber(g), -1) << g;
    EXPECT_NE(registry().FindNodeIdxByNumber(closedNr), -1);

    // Closed tiles are not offered at all.
    LongPress(closer);
    EXPECT_FALSE(builder().replaceMode());
    EXPECT_FALSE(panel().panelOpened);
}

TEST_F(ReplaceTest, LettingGoOfTheLongPressPlacesNothingWhileTheTileIsLifted) {
    // A column of tiles running down from the castle and one beside it. The finger rests on the
    // fifth tile of the column until it is lifted; then the view moves under the still finger
    // (as when the lifted tile is brought into view) until a buildable cell lies under it.
    std::vector<int> column;
    int c = HexTilesBuilder::kCastleCellIndex;
    for (int i = 0; i < 6; ++i) {
        c = cell(c).indexes[1];
        column.push_back(c);
        PlayTile(0, 0, c, {});
    }
    PlayTile(0, 0, CastleNeighbour(2), {});
    const int lifted = column[4];
    const int buildable = cell(column[5]).indexes[1];
    ASSERT_EQ(cell(buildable).hexState, HexCell::canBuild);
    AddCards(1, 0, 1);  // a card is chosen, as when the player goes on building
    ASSERT_TRUE(TapCard(0));
    ASSERT_TRUE(builder().buildingMode);
    data().gems = 20;

    app.Advance(1.0);
    // The tile just past the bottom edge of the screen, beyond the reach of the panel (which takes
    // every touch on the screen while it shows).
    eng::Camera& cam = *eng::Camera::main();
    const eng::Vec2 p{540, -30};
    eng::Vec3 hit;
    ASSERT_TRUE(cam.ScreenToBoard(p, hit));
    const eng::Vec3 from = cell(lifted).transform().position();
    cam.transform().SetPosition(cam.transform().position() + eng::Vec3{from.x - hit.x, 0, from.z - hit.z});
    app.Step(1);
    drv.Press(p);
    app.Advance(0.3);
    ASSERT_TRUE(builder().replaceMode());
    app.Advance(0.5);  // any glide of the view is over
    ASSERT_TRUE(cam.ScreenToBoard(p, hit));
    const eng::Vec3 to = cell(buildable).transform().position();
    cam.transform().SetPosition(cam.transform().position() + eng::Vec3{to.x - hit.x, 0, to.z - hit.z});
    app.Step(1);
    ASSERT_TRUE(cam.ScreenToBoard(p, hit));
    const HexCell* under = grid().GetCell(grid().IndexOf(HexCoordinates::FromPosition(hit)));
    ASSERT_EQ(under, &cell(buildable));
    ASSERT_FALSE(eng::EventSystem::current()->IsPointerOverUI(p));
    drv.Release();
    app.Advance(0.5);
    EXPECT_FALSE(builder().placedTileMode);
    EXPECT_FALSE(under->hexMesh);
    EXPECT_EQ(builder().actualCell, &cell(lifted));

    ASSERT_TRUE(Confirm());
    app.Advance(1.2);
    EXPECT_EQ(data().gems, 15);
    EXPECT_EQ(cell(lifted).hexState, HexCell::canBuild);
    EXPECT_FALSE(cell(lifted).hexMesh);
    EXPECT_EQ(stack().TotalTiles(), 2);  // the chosen forest card and the lifted houses tile
    // Every built cell but the castle holds its tile and its stored record, and the island comes
    // back from the records as the player left it.
    size_t built = 0;
    for (HexCell* b : grid().cells) {
        if (b->hexState != HexCell::builded) continue;
        ++built;
        EXPECT_TRUE(b->hexMesh) << b->index;
        const eng::Vec3 w = b->transform().position();
        if (b->index != HexTilesBuilder::kCastleCellIndex) {
            EXPECT_GE(data().FindHexTileIdxByPos({w.x, w.z}), 0) << b->index;
        }
    }
    EXPECT_EQ(built, data().hexTiles.size() + 1);
    EXPECT_EQ(data().hexTiles.size(), 6u);

    // The chosen card goes down where the finger let go, now that nothing is lifted.
    ASSERT_TRUE(builder().buildingMode);
    PlaceOn(under->index);
    Accept();
    app.Advance(1.0);
    EXPECT_EQ(data().hexTiles.size(), 7u);
    const BoardState seen = Board();
    Reload(std::vector<HexTile>(data().hexTiles));
    EXPECT_EQ(Board(), seen);
}

}  // namespace
