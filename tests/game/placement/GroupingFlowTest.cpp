// Groups as a player makes and unmakes them next to the castle: a cancelled tile that linked two
// sets of houses leaves two sets with a number and a label each, and the one completed later
// closes on its own.
#include <set>

#include "tests/game/placement/PlacementFixture.h"

namespace {

constexpr int kCastle = HexTilesBuilder::kCastleCellIndex;

}  // namespace

TEST_F(PlacementTest, ACancelledLinkLeavesTwoGroupsThatCloseOnTheirOwn) {
    auto nr = [&](int index, int edge) {
        auto& nodes = registry().nodes;
        int slot = nodes.SlotAt(index, edge);
        return slot < 0 ? -1 : nodes.AtSlot(slot).groupNr;
    };
    PlayTile(0, 2, 1274, {"L", "L"});
    PlayTile(0, 2, 1326, {"R"});
    // Three in a row on 1325 joins the castle's west and north-east sets through both tiles.
    AddCards(0, 1, 1);
    ASSERT_TRUE(TapCard(stack().FindCardNr(0, 1, -1, -1)));
    PlaceOn(1325);
    Turn("L");
    app.Advance(0.2);
    for (auto [i, e] : {std::pair{1325, 0}, {kCastle, 2}, {kCastle, 4}, {1274, 4}, {1326, 2}}) {
        SCOPED_TRACE(std::to_string(i) + ":" + std::to_string(e));
        EXPECT_EQ(nr(i, e), nr(1325, 0));
    }
    ASSERT_TRUE(TapButton("Cancel"));
    app.Advance(1.2);

    const int west = nr(kCastle, 2), northEast = nr(kCastle, 4);
    EXPECT_EQ(nr(1274, 4), west);
    EXPECT_EQ(nr(1274, 5), west);
    EXPECT_EQ(nr(1326, 1), northEast);
    EXPECT_EQ(nr(1326, 2), northEast);
    ASSERT_NE(west, northEast);
    EXPECT_NE(nr(kCastle, 0), west);
    EXPECT_NE(nr(kCastle, 0), northEast);
    std::multiset<std::string> texts;
    for (auto& [group, text] : Board().labels) texts.insert(text);
    EXPECT_EQ(texts.count("+3<sprite=20>"), 2u) << "two sets of three, a label each";

    // One houses edge on 1325, turned onto the west set: the set is complete and closes.
    PlayTile(0, 0, 1325, {"R"});
    ASSERT_EQ(data().coinPopups.size(), 1u);
    EXPECT_EQ(data().coinPopups[0]->amount, 4);
    EXPECT_EQ(data().coinPopups[0]->nodeGroupNr, nr(kCastle, 2));
    EXPECT_TRUE(registry().nodes.AtSlot(registry().nodes.SlotAt(kCastle, 2)).closedGroup);
    EXPECT_FALSE(registry().nodes.AtSlot(registry().nodes.SlotAt(kCastle, 4)).closedGroup);
}

// A tile turned and then taken back leaves its cell unturned: the next tile placed there without
// a turn stands, and is stored, as it shows, and a reload brings back the same board.
TEST_F(PlacementTest, ATurnedTileTakenBackLeavesItsCellUnturnedForTheNextTile) {
    const int target = 1274;
    AddCards(0, 2, 2);
    ASSERT_TRUE(TapCard(stack().FindCardNr(0, 2, -1, -1)));
    PlaceOn(target);
    Turn("R");
    Turn("R");
    ASSERT_TRUE(TapButton("Cancel"));
    app.Advance(1.2);
    EXPECT_EQ(cell(target).tileRotation, 0);

    ASSERT_TRUE(builder().buildingMode);  // the card stays chosen after a cancel
    PlaceOn(target);
    Accept();
    app.Advance(1.0);
    ASSERT_EQ(data().hexTiles.size(), 1u);
    EXPECT_EQ(data().hexTiles[0].rotation, 0);
    EXPECT_EQ(cell(target).tileRotation, 0);
    const BoardState played = Board();
    const TileState tile = Tile(target);
    const std::vector<HexTile> stored = data().hexTiles;
    Reload(stored);
    EXPECT_EQ(cell(target).tileRotation, 0);
    EXPECT_EQ(Tile(target), tile);
    EXPECT_EQ(Board(), played);
}
