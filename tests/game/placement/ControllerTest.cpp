// The placement controller's guards: what a tap does while a tile is being placed and in the
// second after it.
#include "tests/game/placement/PlacementFixture.h"

TEST_F(PlacementTest, CardsCellsAndTurnsIgnoreTapsThatComeAtTheWrongMoment) {
    AddCards(0, 0, 1);
    AddCards(1, 0, 1);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(0));

    // A second turn while the first still runs waits its turn; an accept while turning is lost.
    ASSERT_TRUE(TapButton("Right"));
    app.Advance(0.2);
    ASSERT_TRUE(TapButton("Right"));
    ASSERT_TRUE(TapButton("Accept"));
    EXPECT_TRUE(builder().placedTileMode);
    app.Advance(0.7);
    EXPECT_EQ(builder().rotation_Y, 2);
    ASSERT_TRUE(TapCard(1));
    EXPECT_EQ(stack().activeGroupNr, 0);
    ASSERT_TRUE(TapCell(CastleNeighbour(1)));
    app.Advance(0.5);
    EXPECT_EQ(builder().actualCell, &cell(CastleNeighbour(0)));
    EXPECT_EQ(cell(CastleNeighbour(1)).hexState, HexCell::canBuild);
    Accept();
    ASSERT_EQ(data().hexTiles.size(), 1u);
    EXPECT_EQ(data().hexTiles[0].groupNr, 0);
    EXPECT_EQ(data().hexTiles[0].rotation, 2);
    ASSERT_EQ(stack().cards.size(), 1u);
    EXPECT_EQ(stack().cards[0]->groupNr, 1);
    EXPECT_FALSE(builder().buildingMode);

    // In the blocked second a card may be chosen; its tile goes down once the second is over.
    app.Advance(0.3);
    ASSERT_TRUE(TapCard(0));
    EXPECT_TRUE(builder().buildingMode);
    EXPECT_EQ(stack().activeGroupNr, 1);
    app.Advance(0.7);
    PlaceOn(CastleNeighbour(1));
    Accept();
    ASSERT_EQ(data().hexTiles.size(), 2u);
    EXPECT_EQ(data().hexTiles[1].groupNr, 1);
    EXPECT_TRUE(stack().cards.empty());
}
