// Stored tiles rebuilt into a fresh scene: orientation, attached nodes, groups, labels, and
// records that do not describe a tile the board can take.
#include <set>

#include "tests/game/placement/PlacementFixture.h"

namespace {

// A houses tile with three edges in a row and a wine node on edge 4: no two turns look alike.
constexpr int kGroup = 0, kShape = 1, kNodePos = 4, kNodeId = 5;

}  // namespace

TEST_F(PlacementTest, AnIslandComesBackAsItWasPlayed) {
    // Around the castle (houses on its edges 0, 2 and 4): two houses tiles turned onto castle
    // edges close two groups, a forest edge turned onto castle edge 4 makes a wrong group, a wheat
    // tile carries an apple node, a second houses tile is turned to -2.
    PlayTile(0, 0, CastleNeighbour(0), {"R", "R", "R"});
    PlayTile(0, 0, CastleNeighbour(3), {"L"});
    PlayTile(1, 0, CastleNeighbour(4), {"R"});
    PlayTile(2, 1, CastleNeighbour(1), {"L", "L"}, 3, 4);
    PlayTile(0, 3, CastleNeighbour(5), {"L", "L"});
    app.Advance(1.0);

    ASSERT_EQ(data().hexTiles.size(), 5u);
    std::vector<int> rotations;
    for (const HexTile& t : data().hexTiles) rotations.push_back(t.rotation);
    EXPECT_EQ(rotations, (std::vector<int>{3, -1, 1, -2, -2}));
    EXPECT_EQ(data().hexTiles[3].attachedNodePos, 3);
    EXPECT_EQ(data().hexTiles[3].attachedNodeID, 4);

    BoardState played = Board();
    std::set<int> closedGroups, wrongGroups;
    for (const auto& [place, r] : played.records) {
        if (std::get<2>(r)) closedGroups.insert(std::get<4>(r));
        if (std::get<3>(r)) wrongGroups.insert(std::get<4>(r));
    }
    ASSERT_EQ(closedGroups.size(), 2u);  // the board above is what this test is about
    ASSERT_GE(wrongGroups.size(), 1u);
    size_t paidWhilePlaying = data().coinPopups.size();
    EXPECT_EQ(paidWhilePlaying, 2u);

    std::vector<HexTile> stored = data().hexTiles;
    FreshSceneWith(stored);
    double archPoints = data().archPoints;
    RebuildStored();

    EXPECT_EQ(Board(), played);
    EXPECT_EQ(data().hexTiles, stored);  // nothing recorded again
    EXPECT_EQ(data().archPoints, archPoints);
    EXPECT_EQ(builder().acceptedTiles(), 0);
    // Each closed group gets its coin popup back, through the loading path (nothing paid again).
    ASSERT_EQ(data().coinPopups.size(), closedGroups.size());
    for (const World_CoinPopup* p : data().coinPopups) EXPECT_FALSE(p->firstTime);
    // The board plays on: a new tile joins the rebuilt groups.
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(cell(CastleNeighbour(0)).indexes[0]);
    Accept();
    EXPECT_EQ(data().hexTiles.size(), stored.size() + 1);
}

TEST_F(PlacementTest, ATurnedTileComesBackInTheOrientationItWasAcceptedIn) {
    // Step sequences by the orientation they end in; every sequence of one orientation must give
    // the same tile, played and rebuilt.
    struct Case {
        std::vector<const char*> steps;
        int stored;
    };
    const std::vector<Case> cases = {
        {{}, 0},
        {{"L", "L"}, -2},
        {{"R", "R", "R", "R"}, 4},
        {{"L"}, -1},
        {{"R", "R", "R", "R", "R"}, 5},
        {{"R", "R", "R"}, 3},
        {{"L", "L", "L"}, -3},
        {{"L", "L", "L", "L", "L", "L", "R"}, 1},
    };
    int target = CastleNeighbour(2);  // across the castle's edge without production
    std::map<int, TileState> byOrientation;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        FreshSceneWith({});
        PlayTile(kGroup, kShape, target, cases[i].steps, kNodePos, kNodeId);
        ASSERT_EQ(data().hexTiles.size(), 1u);
        ASSERT_EQ(data().hexTiles[0].rotation, cases[i].stored);
        TileState played = Tile(target);

        std::vector<HexTile> stored = data().hexTiles;
        Reload(stored);
        TileState rebuilt = Tile(target);
        EXPECT_EQ(rebuilt, played);

        // k steps forward carry edge e to edge e + k.
        const int k = Steps(cases[i].stored);
        Data_Building::Edges shape = data().buildingsList[kGroup].tiles_edges[kShape];
        shape[kNodePos] = kNodeId + 1;
        for (int e = 0; e < 6; ++e) EXPECT_EQ(rebuilt.values[size_t((e + k) % 6)], shape[size_t(e)]) << "edge " << e;
        EXPECT_EQ(rebuilt.renderers[size_t((kNodePos + k) % 6)], "AttachedNode/Mesh");

        auto [it, fresh] = byOrientation.emplace(k, rebuilt);
        if (!fresh) {
            EXPECT_EQ(rebuilt, it->second) << "orientation " << k;
        }
    }
    EXPECT_EQ(byOrientation.size(), 5u);
}

TEST_F(PlacementTest, AStoredAttachedNodeIsRestoredOnItsEdge) {
    struct Case {
        int tileNr, pos, id, rotation;
        bool attached;
    };
    const std::vector<Case> cases = {
        {0, 3, 5, 0, true},   {0, 2, 0, 0, true},   {0, 4, 12, 0, true},
        {3, 4, 7, 2, true},   {1, 3, 0, -1, true},  // the node continues the tile's own houses run
        {0, -1, 5, 0, false}, {0, 3, -1, 0, false},
    };
    const int target = CastleNeighbour(2);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        eng::Vec3 p = cell(target).transform().position();
        FreshSceneWith({HexTile{{p.x, p.z}, 0, c.tileNr, c.pos, c.id, c.rotation}});
        stack().active_attachedNodePos = 2;  // left over from an earlier choice
        stack().active_attachedNodeID = 9;
        RebuildStored();

        TileState t = Tile(target);
        Data_Building::Edges shape = data().buildingsList[0].tiles_edges[size_t(c.tileNr)];
        if (c.attached) shape[size_t(c.pos)] = c.id + 1;
        const int k = Steps(c.rotation);
        int attachedMeshes = 0;
        for (int e = 0; e < 6; ++e) {
            int at = (e + k) % 6;
            EXPECT_EQ(t.values[size_t(at)], shape[size_t(e)]) << "edge " << e;
            if (shape[size_t(e)] > 0) {
                EXPECT_EQ(t.records.count(at), 1u) << "edge " << e;
            }
            attachedMeshes += t.renderers[size_t(e)] == "AttachedNode/Mesh";
        }
        EXPECT_EQ(attachedMeshes, c.attached ? 1 : 0);
        if (c.attached) {
            int at = (c.pos + k) % 6;
            EXPECT_EQ(t.records[at], c.id + 1);
            EXPECT_EQ(t.renderers[size_t(at)], "AttachedNode/Mesh");
        }
        EXPECT_EQ(stack().active_attachedNodePos, -1);
        EXPECT_EQ(stack().active_attachedNodeID, -1);
    }
    // The houses node on edge 3 of a three-in-a-row houses tile makes one run of four edges.
    eng::Vec3 p = cell(target).transform().position();
    Reload({HexTile{{p.x, p.z}, 0, 1, 3, 0, 0}});
    const auto& groupsOfTile = cell(target).hexNodeList->local_nodeGroup;
    for (int e = 1; e < 4; ++e) EXPECT_EQ(groupsOfTile[size_t(e)], groupsOfTile[0]);
    EXPECT_EQ(registry().nodes.GroupCount(groupsOfTile[0]), 4);
}

TEST_F(PlacementTest, StoredRecordsTheBoardCannotTakeAreSkippedAndTheRestIsRebuilt) {
    const int good = CastleNeighbour(5);
    const int other = CastleNeighbour(1);
    auto at = [&](int index) {
        eng::Vec3 p = cell(index).transform().position();
        return eng::Vec2{p.x, p.z};
    };
    const eng::Vec2 goodPos = at(good), otherPos = at(other), castlePos = at(HexTilesBuilder::kCastleCellIndex);
    struct Case {
        const char* what;
        HexTile bad;
        bool otherBuilt;  // whether `other` ends up built by the bad record
    };
    const std::vector<Case> cases = {
        {"off the board", HexTile{{-5000, -5000}, 0, 0, -1, -1, 0}, false},
        {"on the castle", HexTile{castlePos, 0, 0, -1, -1, 0}, false},
        {"unknown type", HexTile{otherPos, 99, 0, -1, -1, 0}, false},
        {"unknown shape", HexTile{otherPos, 0, 42, -1, -1, 0}, false},
        {"negative type", HexTile{otherPos, -1, 0, -1, -1, 0}, false},
        {"node off the tile", HexTile{otherPos, 0, 0, 9, 3, 0}, true},
        {"node of unknown type", HexTile{otherPos, 0, 0, 3, 40, 0}, true},
        {"turned too far", HexTile{otherPos, 0, 0, -1, -1, 7}, true},
        {"same cell twice", HexTile{goodPos, 1, 0, -1, -1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HexTile first{goodPos, 0, 0, -1, -1, 3};
        Reload({first, c.bad});
        EXPECT_EQ(cell(good).hexState, HexCell::builded);
        ASSERT_NE(cell(good).hexNodeList, nullptr);
        EXPECT_EQ(cell(good).nodes_values[3], 1);  // the good tile, turned by three steps
        EXPECT_EQ(cell(other).hexState == HexCell::builded, c.otherBuilt);
        // Every registered edge belongs to a built cell and carries a type of the catalogue.
        for (const Node& n : registry().nodes) {
            EXPECT_EQ(cell(n.hexIndex).hexState, HexCell::builded);
            EXPECT_GE(n.productionType, 1);
            EXPECT_LE(n.productionType, int(data().buildingsList.size()));
        }
        EXPECT_EQ(data().hexTiles.size(), 2u);  // the record itself is kept as it was stored
    }
    // A turn beyond five steps counts modulo six.
    Reload({HexTile{otherPos, 0, 0, -1, -1, 7}});
    EXPECT_EQ(cell(other).nodes_values[1], 1);
}
