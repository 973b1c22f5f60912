// The board's touch loop: drags, presses that start on the interface, and the long press.
#include "game/board/UI_Indicator_circle.h"
#include "platform/core/Engine.h"
#include "platform/render/model/Camera.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

// Plays touches through the fixture's driver and reads the outcome from the input, the builder and
// the cells. Most tests add a card and tap it, then touch a cell at the screen point worked out
// here from its index. What follows a press depends on whether the finger moves, lifts or stays,
// so the tests advance the app between the driver's calls. A cell without a screen point is
// recorded as a failure, but the calling test runs on.
eng::Vec2 Point(int index) {
    eng::Vec2 p;
    EXPECT_TRUE(orvale::GameRunner::CellScreenPoint(index, p));
    return p;
}

}  // namespace

TEST_F(GameSceneTest, ADragNeverPlacesATile) {
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    eng::Vec2 a = Point(CastleNeighbour(3));
    eng::Vec2 b = Point(CastleNeighbour(5));
    // Taken before the drag, so that the moved camera proves the gesture reached the board;
    // without that, the absence of a tile could also mean that the touch was lost.
    eng::Vec3 camBefore = eng::Camera::main()->transform().position();
    drv.Drag({a, b}, 8);
    app.Advance(0.5);
    EXPECT_FALSE(builder().placedTileMode);
    EXPECT_TRUE(data().hexTiles.empty());
    EXPECT_NE(eng::Camera::main()->transform().position(), camBefore);  // the drag panned the board
}

TEST_F(GameSceneTest, AMovementBelowTheDragThresholdStillPlaces) {
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    eng::Vec2 a = Point(CastleNeighbour(3));
    drv.Drag({a, a + eng::Vec2{5, 0}}, 2);  // 5 px: well below 1 % of 1920
    app.Advance(0.5);
    EXPECT_TRUE(builder().placedTileMode);
}

TEST_F(GameSceneTest, APressThatBeginsOnTheInterfaceNeverReachesTheBoard) {
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    eng::Vec2 dock;
    ASSERT_TRUE(drv.WidgetCenter("Canvas/Dock", dock));
    // The press lands on the dock and the release on a free cell beside the castle, so it is the
    // place of the press that decides.
    drv.Press(dock + eng::Vec2{300, 0});
    drv.Release(Point(CastleNeighbour(1)));
    app.Advance(0.5);
    EXPECT_FALSE(builder().placedTileMode);
}

TEST_F(GameSceneTest, ALongPressOnABuiltTileRunsTheCircleAndOffersTheTile) {
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    int target = CastleNeighbour(2);
    PlaceOn(target);
    Accept();
    app.Advance(1.5);  // camera glide and block over
    HexGridInput& in = *HexGridInput::Instance();
    UI_Indicator_circle& circle = *grid().ind_circle;

    drv.Press(Point(target));
    EXPECT_TRUE(in.timerStarted);
    // The circle is up at 0.12 s, and by 0.32 s the press has completed and the circle is gone.
    // The finger is still down at that point.
    app.Advance(0.12);
    EXPECT_TRUE(circle.IsShowing());
    app.Advance(0.2);
    EXPECT_EQ(in.longPressesCompleted, 1);
    EXPECT_EQ(in.lastLongPressIndex, target);
    EXPECT_FALSE(circle.IsShowing());
    EXPECT_FALSE(in.timerStarted);
    EXPECT_TRUE(builder().replaceMode());  // lifted and offered; nothing is taken off yet
    drv.Release();
    // Lifting the finger after a completed long press must not count as a further tap: the tile
    // stays built and stays in the data.
    app.Advance(0.1);
    EXPECT_EQ(cell(target).hexState, HexCell::builded);
    EXPECT_EQ(data().hexTiles.size(), 1u);
}

TEST_F(GameSceneTest, MovementOrReleaseCancelsTheLongPress) {
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    int target = CastleNeighbour(4);
    PlaceOn(target);
    Accept();
    app.Advance(1.5);
    HexGridInput& in = *HexGridInput::Instance();

    eng::Vec2 p = Point(target);
    drv.Press(p);
    app.Advance(0.12);
    ASSERT_TRUE(grid().ind_circle->IsShowing());
    drv.MoveTo(p + eng::Vec2{HexGridInput::HoldSlop() + 1, 0});  // more than a finger's slip
    // Read straight after the move, with no advance in between: the move itself has to cancel the
    // timer and hide the circle.
    EXPECT_FALSE(in.timerStarted);
    EXPECT_FALSE(grid().ind_circle->IsShowing());
    // The finger stays down for 0.42 s in all, longer than the 0.32 s that complete an undisturbed
    // press in the test above, so a timer left running would show.
    app.Advance(0.3);
    drv.Release();
    EXPECT_EQ(in.longPressesCompleted, 0);

    drv.Press(p);
    app.Advance(0.05);
    drv.Release();
    app.Advance(0.3);
    EXPECT_EQ(in.longPressesCompleted, 0);
}

TEST_F(GameSceneTest, NoLongPressOnTheCastleOrWhileATileWaits) {
    HexGridInput& in = *HexGridInput::Instance();
    drv.Press(Point(HexTilesBuilder::kCastleCellIndex));
    app.Advance(0.3);
    drv.Release();
    EXPECT_EQ(in.longPressesCompleted, 0);

    // Two cards: the first becomes the built tile, the second the one still waiting when that tile
    // is pressed.
    AddCards(0, 0, 2);
    ASSERT_TRUE(TapCard(0));
    int built = CastleNeighbour(0);
    PlaceOn(built);
    Accept();
    app.Advance(1.5);
    PlaceOn(CastleNeighbour(1));  // a tile waits for accept or cancel
    drv.Press(Point(built));
    app.Advance(0.3);
    drv.Release();
    EXPECT_EQ(in.longPressesCompleted, 0);
    // The counter adds up over the whole test: one refusal from the castle, one from the built
    // tile.
    EXPECT_EQ(in.longPressesRefused, 2);  // each says why (see TouchFlowTest)
    EXPECT_FALSE(builder().replaceMode());
}

TEST_F(GameSceneTest, AHitBesideTheBoardIsIgnored) {
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    HexGridInput& in = *HexGridInput::Instance();
    int before = grid().tempIndex;
    // World positions passed straight to the input, since no cell has a screen point there: one on
    // the negative side, one far along x, one far along z.
    for (eng::Vec3 p : {eng::Vec3{-500, 0, -500}, eng::Vec3{5000, 0, 300}, eng::Vec3{300, 0, 9000}}) {
        in.TouchCell(p, true);
        in.TouchCell(p, false);
    }
    EXPECT_EQ(grid().tempIndex, before);
    EXPECT_FALSE(builder().placedTileMode);
}

TEST_F(GameSceneTest, ATapThePlacementRefusesLeavesTheCellAsItWas) {
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    // The chosen card's kind has lost its tile template: the controller refuses the tap.
    data().buildingsList[0].tiles_prefabs[0] = eng::Template();
    int target = CastleNeighbour(3);
    // The cell itself is free to build on, so the refusal can only come from the missing template.
    ASSERT_EQ(cell(target).hexState, HexCell::canBuild);
    // True here means that the tap was delivered, not that a tile was placed.
    ASSERT_TRUE(TapCell(target));
    app.Advance(0.6);
    EXPECT_FALSE(builder().placedTileMode);
    // The player can still place: a refused tap does not use up the chosen card's turn.
    EXPECT_TRUE(builder().canPlace);
    EXPECT_EQ(cell(target).hexState, HexCell::canBuild);
    ASSERT_NE(cell(target).tile_canBuild, nullptr);
    EXPECT_TRUE(cell(target).tile_canBuild->activeSelf());
    // A marker left shrunk would still count as active, so its scale is checked as well.
    EXPECT_NEAR(cell(target).tile_canBuild->transform().localScale.x, 0.956f, 1e-3f);
}
