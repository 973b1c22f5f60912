// What a finger does on the placement screen: taps on the turn buttons during a turn, a tap on the
// chosen card, long presses held by a finger that is never quite still, and two taps on the sea
// timed by when the finger went down and up rather than by the frames that saw them.
#include "game/board/UI_Indicator_circle.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/lang/Texts.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/model/Camera.h"
#include "platform/ui/RectTransform.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

eng::Vec2 Point(int index) {
    eng::Vec2 p;
    EXPECT_TRUE(orvale::GameRunner::CellScreenPoint(index, p));
    return p;
}

class TouchFlowTest : public GameSceneTest {
  protected:
    // A built tile of its own card, the card used up (building mode over), the block waited out.
    int BuildOne(int slot) {
        AddCards(0, 0, 1);
        EXPECT_TRUE(TapCard(int(stack().cards.size()) - 1));
        const int target = CastleNeighbour(slot);
        PlaceOn(target);
        Accept();
        app.Advance(1.5);
        return target;
    }
    // Holds a finger on the cell for `seconds`, slipping by `slip` pixels halfway, then lifts it.
    void Hold(int index, double seconds, float slip = 0) {
        const eng::Vec2 p = Point(index);
        drv.Press(p);
        app.Advance(seconds * 0.5);
        if (slip != 0) drv.MoveTo(p + eng::Vec2{slip, 0});
        app.Advance(seconds * 0.5);
        drv.Release();
        app.Advance(0.05);
    }
    const std::vector<std::string>& Told() { return UI_Panel_Notifications::Instance()->messages; }
};

}  // namespace

// Every tap on a turn button turns the tile one step, also a tap while a turn runs or while the
// tile still drops onto its cell: the taps wait and run one after the other, as many as the queue
// holds; what the tile shows and what is stored agree.
TEST_F(TouchFlowTest, TurnTapsDuringATurnEachTurnTheTileOnce) {
    struct Case {
        const char* what;
        std::vector<const char*> taps;  // buttons tapped one frame apart
        double afterTap;                // seconds after the cell tap before the first turn tap
        int rotation;                   // where the tile ends
    };
    const Case cases[] = {
        {"three quick rights", {"Right", "Right", "Right"}, 0.5, 3},
        {"right then left", {"Right", "Left"}, 0.5, 0},
        {"three lefts", {"Left", "Left", "Left"}, 0.5, -3},
        {"taps while the tile drops in", {"Right", "Right"}, 0.1, 2},
        {"more taps than the queue holds",
         {"Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right"},
         0.5,
         0},  // one running and five waiting: six steps, a full turn
    };
    AddCards(0, 0, int(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!builder().buildingMode) {
            ASSERT_TRUE(TapCard(0));
        }
        ASSERT_TRUE(TapCell(CastleNeighbour(0)));
        app.Advance(c.afterTap);
        for (const char* b : c.taps) ASSERT_TRUE(TapButton(b));
        EXPECT_GT(builder().queuedTurns(), 0u);
        app.Advance(0.45 * double(c.taps.size()) + 0.5);
        EXPECT_EQ(builder().queuedTurns(), 0u);
        EXPECT_TRUE(builder().canRotate);
        EXPECT_EQ(builder().rotation_Y, c.rotation);
        EXPECT_EQ(cell(CastleNeighbour(0)).tileRotation, c.rotation);
        ASSERT_TRUE(TapButton("Cancel"));
        app.Advance(1.1);
        EXPECT_FALSE(builder().placedTileMode);
    }
}

// The turning step of the first run counts a tap that comes while the tile turns.
TEST_F(TouchFlowTest, TheGuidedTurningStepCountsTapsDuringATurn) {
    UI_Tutorial& t = *UI_Tutorial::Instance();
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(0));
    // The guide stands on its turning step (the board is a free one: only the gates matter here).
    t.initTutorialDone = 0;
    t.tutNr = 8;
    t.tutNr8_nr = 0;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(TapButton("Right"));  // one frame apart: the first still turns
    EXPECT_EQ(t.tutNr8_nr, 3);
    EXPECT_EQ(t.tutNr, 9);
    app.Advance(1.5);
    EXPECT_EQ(builder().rotation_Y, 3);
}

// A tap on the chosen card puts it down: building mode ends, the markers and the frame go, and a
// tap on a buildable cell places nothing. Another tap chooses it again.
TEST_F(TouchFlowTest, ATapOnTheChosenCardPutsItDown) {
    AddCards(0, 0, 2);
    ASSERT_TRUE(TapCard(0));
    ASSERT_TRUE(builder().buildingMode);
    ASSERT_GT(builder().ActivePossibleConnections(), 0);
    eng::GameObject* frame = stack().frame->gameObject();
    ASSERT_TRUE(frame->activeSelf());

    ASSERT_TRUE(TapCard(0));
    EXPECT_FALSE(builder().buildingMode);
    EXPECT_EQ(builder().ActivePossibleConnections(), 0);
    app.Advance(0.5);
    EXPECT_FALSE(frame->activeSelf());
    ASSERT_TRUE(TapCell(CastleNeighbour(0)));
    app.Advance(0.6);
    EXPECT_FALSE(builder().placedTileMode);
    EXPECT_TRUE(data().hexTiles.empty());
    EXPECT_EQ(stack().cards[0]->nrOfCards, 2);

    ASSERT_TRUE(TapCard(0));
    EXPECT_TRUE(builder().buildingMode);
    EXPECT_TRUE(frame->activeSelf());
    PlaceOn(CastleNeighbour(0));
}

// While the first run guides the player, the chosen card tapped again stays chosen: the guide's
// next step places its tile, and putting it down would leave the player with no way on.
TEST_F(TouchFlowTest, DuringTheGuideTheChosenCardStaysChosen) {
    AddCards(0, 0, 2);
    ASSERT_TRUE(TapCard(0));
    UI_Tutorial& t = *UI_Tutorial::Instance();
    t.initTutorialDone = 0;
    t.tutNr = 6;  // the step that has the player choose a card for the second tile
    stack().cards[0]->gate->canClickNumber2 = 6;
    ASSERT_TRUE(TapCard(0));
    EXPECT_TRUE(builder().buildingMode);
    EXPECT_EQ(t.tutNr, 7);
}

// A long press offers the tile also while a card is chosen, and a finger that slips a few pixels
// while it holds still keeps the press; a slip as large as a drag cancels it.
TEST_F(TouchFlowTest, ALongPressSurvivesAFingersSlipAndWorksWithACardChosen) {
    const int built = BuildOne(2);
    AddCards(1, 0, 2);
    ASSERT_TRUE(TapCard(0));
    ASSERT_TRUE(builder().buildingMode);
    HexGridInput& in = *HexGridInput::Instance();
    const float slop = HexGridInput::HoldSlop();
    ASSERT_GT(slop, 4.0f);
    struct Case {
        const char* what;
        double seconds;
        float slip;  // pixels, halfway through the hold
        bool offered;
    };
    const Case cases[] = {
        {"held still", 0.4, 0, true},
        {"a few pixels of slip", 0.4, 3, true},
        {"a slip just inside the slop", 0.4, slop - 0.5f, true},
        {"a slip beyond the slop", 0.4, slop + 2, false},
        {"too short", 0.05, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = in.longPressesCompleted;
        // The slip comes before the press completes (0.1 s and five frames) where it matters.
        const eng::Vec2 p = Point(built);
        drv.Press(p);
        app.Advance(0.05);
        if (c.slip != 0) drv.MoveTo(p + eng::Vec2{c.slip, 0});
        app.Advance(c.seconds - 0.05);
        drv.Release();
        app.Advance(0.05);
        EXPECT_EQ(in.longPressesCompleted - before, c.offered ? 1 : 0);
        EXPECT_EQ(builder().replaceMode(), c.offered);
        if (builder().replaceMode()) {
            ASSERT_TRUE(drv.TapWidget("Canvas/ReplaceTilePanel/Sheet/Close"));
            app.Advance(1.0);
        }
        EXPECT_TRUE(builder().buildingMode) << "the card stays chosen";
    }
}

// A long press on a tile that cannot be offered fills the circle as any other and then says why,
// in words; nothing is lifted and the board's current cell stays where it was.
TEST_F(TouchFlowTest, ALongPressOnATileThatStaysSaysWhy) {
    const int built = BuildOne(2);
    HexGridInput& in = *HexGridInput::Instance();
    // A tile in a closed group: its group closed by hand.
    const int closedTile = BuildOne(4);
    int32_t group = -1;
    for (const Node& n : HexNodeGroupsManager::Instance()->nodes)
        if (n.hexIndex == closedTile) group = n.groupNr;
    ASSERT_NE(group, -1);
    HexNodeGroupsManager::Instance()->SetGroupClosed(group);

    struct Case {
        const char* what;
        int cell;
        bool waitingTile;
        const char* told;
    };
    const Case cases[] = {
        {"the castle", HexTilesBuilder::kCastleCellIndex, false, HexTilesBuilder::kCastleStaysText},
        {"a tile of a closed group", closedTile, false, HexTilesBuilder::kClosedGroupStaysText},
        {"any tile while a new one waits", built, true, HexTilesBuilder::kTileWaitingText},
    };
    AddCards(1, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.waitingTile) {
            ASSERT_TRUE(TapCard(0));
            PlaceOn(CastleNeighbour(0));
        }
        const int tempBefore = grid().tempIndex;
        const int refusedBefore = in.longPressesRefused;
        const size_t toldBefore = Told().size();
        const eng::Vec2 p = Point(c.cell);
        drv.Press(p);
        app.Advance(0.12);
        EXPECT_TRUE(grid().ind_circle->IsShowing());
        app.Advance(0.3);
        drv.Release();
        app.Advance(0.05);
        EXPECT_EQ(in.longPressesRefused, refusedBefore + 1);
        EXPECT_FALSE(builder().replaceMode());
        if (c.waitingTile) {
            EXPECT_EQ(grid().tempIndex, tempBefore);
        }
        ASSERT_EQ(Told().size(), toldBefore + 1);
        EXPECT_EQ(Told().back(), lang::T(c.told));
        app.Advance(6.0);  // the message goes before the next one
    }
    EXPECT_EQ(in.longPressesCompleted, 0);
    // The waiting tile still seats on its own cell and is accepted there.
    ASSERT_TRUE(TapButton("Accept"));
    app.Advance(0.1);
    EXPECT_EQ(cell(CastleNeighbour(0)).hexState, HexCell::builded);
}

// Two taps on the sea are timed by when the finger went down and up. The front end's stamps say
// so where it has them: slow frames neither make a quick pair too slow nor a slow pair quick.
TEST_F(TouchFlowTest, TwoSeaTapsAreTimedByTheirStampsNotByTheFrames) {
    HexGridInput& in = *HexGridInput::Instance();
    eng::Input& input = app.engine().input();
    struct Case {
        const char* what;
        double down1, up1, down2, up2;  // stamps, seconds from a common start
        double frameGap;                // seconds of frames run between the events
        bool doubleTap;
    };
    const Case cases[] = {
        {"a quick pair seen by slow frames", 0, 0.08, 0.2, 0.28, 0.3, true},
        {"a slow pair seen in quick frames", 0, 0.08, 0.9, 0.98, 0.02, false},
        {"a second tap held a while", 0, 0.08, 0.3, 0.6, 0.02, true},
        {"a first tap held too long", 0, 0.7, 0.8, 0.88, 0.02, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.Advance(1.0);  // a recentring glide is over
        const eng::Vec2 sea = Point(HexTilesBuilder::kCastleCellIndex + 3);
        const double t0 = app.engine().clock().realtimeSinceStartup();
        const int before = in.seaDoubleTaps;
        const double stamps[] = {c.down1, c.up1, c.down2, c.up2};
        for (int k = 0; k < 4; ++k) {
            input.SetPointer(k % 2 == 0, sea, t0 + stamps[k]);
            app.Advance(c.frameGap);
        }
        app.Advance(0.1);
        EXPECT_EQ(in.seaDoubleTaps - before, c.doubleTap ? 1 : 0);
    }
}
