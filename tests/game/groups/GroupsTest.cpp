#include <set>

#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "tests/game/groups/BoardFixture.h"

namespace {

// Edges of one tile grouped by local number, each group as a set of edges.
std::set<std::set<int>> LocalGroups(const HexCell* c) {
    // Sides with local number -1 are left out, so a blank tile yields an empty set.
    std::map<int32_t, std::set<int>> by;
    for (int e = 0; e < 6; ++e)
        if (c->hexNodeList->local_nodeGroup[size_t(e)] != -1) by[c->hexNodeList->local_nodeGroup[size_t(e)]].insert(e);
    // The numbers are dropped, so expectations state only which edges hang together and not which
    // numbers were handed out. An edge has one number, so the groups are disjoint and none is lost
    // in the outer set.
    std::set<std::set<int>> out;
    for (auto& [nr, edges] : by) out.insert(edges);
    return out;
}

// Runs wrap past edge 5: in {3, 3, 5, 5, 5, 3} edge 5 joins edges 0 and 1, giving {5, 0, 1} and
// {2, 3, 4}.
TEST(LocalGroups, RunsOfEqualValuesAroundTheTile) {
    struct Case {
        Values v;
        std::set<std::set<int>> groups;
    } cases[] = {
        {{3, 3, 5, 5, 5, 3}, {{5, 0, 1}, {2, 3, 4}}},         {{3, 5, 3, 3, 3, 3}, {{2, 3, 4, 5, 0}, {1}}},
        {{1, 1, 1, 1, 1, 1}, {{0, 1, 2, 3, 4, 5}}},           {{-1, -1, -1, -1, -1, -1}, {}},
        {{1, 2, 1, 2, 1, 2}, {{0}, {1}, {2}, {3}, {4}, {5}}}, {{2, -1, 2, 2, -1, 2}, {{5, 0}, {2, 3}}},
    };
    for (const Case& c : cases) {
        // A new board for each case, because the record count below must come from this one tile.
        BoardFixture b(6, 6);
        HexCell* cell = b.Set(b.IndexAt(2, 2), c.v);
        EXPECT_EQ(LocalGroups(cell), c.groups);
        // One record per edge that produces something: {2, -1, 2, 2, -1, 2} has two groups but
        // four records, and the all-blank tile has none.
        int records = 0;
        for (const auto& g : c.groups) records += int(g.size());
        EXPECT_EQ(b.registry->nodes.size(), records);
        // Separate runs never share a number, even of the same value.
        std::set<int32_t> numbers;
        for (int e = 0; e < 6; ++e)
            if (cell->hexNodeList->local_nodeGroup[size_t(e)] >= 0)
                numbers.insert(cell->hexNodeList->local_nodeGroup[size_t(e)]);
        EXPECT_EQ(numbers.size(), c.groups.size());
    }
}

TEST(LocalGroups, AttachedNodeJoinsTheRunBesideIt) {
    BoardFixture b(6, 6);
    // The last two arguments put value 2 on edge 3, which is blank in the array. That bridges edge
    // 2 and edges 4 and 5; without it they would be two separate runs of 2.
    HexCell* cell = b.Set(b.IndexAt(2, 2), {1, 1, 2, -1, 2, 2}, 3, 2);
    EXPECT_EQ(LocalGroups(cell), (std::set<std::set<int>>{{0, 1}, {2, 3, 4, 5}}));
}

TEST(Registry, QueriesForPlacesAndNumbersThatAreNotRegistered) {
    BoardFixture b(6, 6);
    HexCell* c = b.Set(b.IndexAt(2, 2), {1, 1, 1, -1, 2, 2});
    EXPECT_EQ(b.registry->FindNodeIdxByIndexAndPos(c->index, 3), -1);
    // Blank edge 3 takes no position, so the records run 0, 1, 2, 4, 5 by edge and edge 4 stands
    // at position 3.
    EXPECT_EQ(b.registry->FindNodeIdxByIndexAndPos(c->index, 4), 3);
    EXPECT_EQ(b.registry->FindNodeIdxByNumber(b.Nr(c->index, 4)), 3);
    EXPECT_EQ(b.registry->FindNodeIdxByNumber(99999), -1);
    EXPECT_EQ(b.registry->CheckAllNodesNeighbours(99999), -1);
    // Renumbering a place without a record must change nothing and must not create one, so number
    // 42 stays empty.
    b.registry->UpdateNrOfGlobalNode(c->index, 3, 42);
    EXPECT_EQ(b.registry->nodes.GroupCount(42), 0);
    // Positions count live records only, in registration order.
    HexCell* d = b.Set(b.IndexAt(4, 4), {3, 3, 3, 3, 3, 3});
    b.Accept();
    b.registry->RemoveGlobalNodes(c->index);
    // The first tile's five records are gone, so the second tile's six move down from positions 5
    // to 10 to positions 0 to 5. A position held across a removal therefore points at another
    // record or past the end.
    EXPECT_EQ(b.registry->FindNodeIdxByIndexAndPos(d->index, 0), 0);
    EXPECT_EQ(b.registry->nodes[5].hexIndex, d->index);
    EXPECT_EQ(b.registry->nodes[5].posInHex, 5);
}

TEST(Joining, ATileThatTouchesTwoGroupsJoinsThem) {
    BoardFixture b(10, 10);
    int32_t mid = b.IndexAt(4, 4);
    int32_t west = b.Across(mid, 2), east = b.Across(mid, 5);
    b.Build(west, {1, 1, 1, 1, 1, 1});
    b.Build(b.Across(west, 2), {-1, -1, -1, -1, -1, 1});  // west's group: 6 + 1 edges
    b.Build(east, {-1, -1, 1, -1, -1, -1});               // one edge facing the middle
    b.Settle();
    ASSERT_NE(b.Nr(west, 5), b.Nr(east, 2));
    // Read before the middle tile arrives, since joining hands out other numbers and these are
    // needed at the end to look for stale labels.
    const int32_t oldWest = b.Nr(west, 5), oldEast = b.Nr(east, 2);
    b.Set(mid, {-1, -1, 1, -1, -1, 1});  // edges 2 and 5 of one value, not one run
    b.Settle();
    // Not adjacent on the tile: two local groups, each joined to what it touches.
    EXPECT_EQ(b.Nr(west, 5), b.Nr(mid, 2));
    EXPECT_EQ(b.Nr(east, 2), b.Nr(mid, 5));
    EXPECT_NE(b.Nr(mid, 2), b.Nr(mid, 5));
    // Frees the middle cell and parts what the first tile had joined, so that the second shape
    // starts from the same neighbours.
    b.Cancel();
    b.Settle();
    b.Set(mid, {-1, -1, 1, 1, 1, 1});  // one run from west to east
    b.Settle();
    const int32_t g = b.Nr(mid, 2);
    EXPECT_EQ(b.Nr(west, 0), g);
    EXPECT_EQ(b.Nr(b.Across(west, 2), 5), g);
    EXPECT_EQ(b.Nr(east, 2), g);
    // Seven edges from the west side, one from the east and the run's own edges 2 to 5 make 12.
    // The label's production rate has to equal this record count.
    EXPECT_EQ(b.registry->nodes.GroupCount(g), 7 + 1 + 4);
    ASSERT_NE(b.ShownLabel(g), nullptr);
    EXPECT_EQ(b.ShownLabel(g)->productionRate, 12);
    // Neither earlier number may still show a label, or the joined group would be counted on
    // screen more than once.
    EXPECT_EQ(b.ShownLabel(oldWest), nullptr);
    EXPECT_EQ(b.ShownLabel(oldEast), nullptr);
}

TEST(Joining, OneNetworkTouchingTwoLocalGroupsCarriesOneNumber) {
    // A ring of built tiles around the middle cell, all of value 1 on every edge: the middle
    // tile's two separate runs of 1 both touch the one network.
    BoardFixture b(10, 10);
    int32_t mid = b.IndexAt(4, 4);
    // Ring tiles next to each other also match along their shared sides, so the ring is already
    // one network before the middle tile is set.
    for (int e = 0; e < 6; ++e) b.Build(b.Across(mid, e), {1, 1, 1, 1, 1, 1});
    b.Settle();
    // Only edges 0 and 3 carry 1. The 2s between them mismatch the ring and must neither join it
    // nor link the two runs.
    b.Set(mid, {1, 2, 2, 1, 2, 2});
    b.Settle();
    std::set<int32_t> numbers;
    for (int e = 0; e < 6; ++e)
        for (int f = 0; f < 6; ++f) numbers.insert(b.Nr(b.Across(mid, e), f));
    numbers.insert(b.Nr(mid, 0));
    numbers.insert(b.Nr(mid, 3));
    // The ring's 36 edges and the two middle edges must agree. Joining each run on its own,
    // without renumbering the whole network, would leave a second number behind.
    EXPECT_EQ(numbers.size(), 1u);
}

TEST(Joining, MismatchedAndBlankEdgesOnlyChangeWhatTheNeighbourFaces) {
    BoardFixture b(10, 10);
    int32_t mid = b.IndexAt(4, 4);
    int32_t west = b.Across(mid, 2), east = b.Across(mid, 5);
    b.Build(west, {2, 2, 2, 2, 2, 2});
    b.Build(east, {3, 3, 3, 3, 3, 3});
    b.Settle();
    const int32_t westNr = b.Nr(west, 5);
    b.Set(mid, {1, 1, 1, -1, 1, -1});  // 1 faces west's 2; a blank side faces east's 3
    b.Settle();
    EXPECT_EQ(b.Nr(west, 5), westNr);
    // The field holds the value on the facing edge: 2 from west here, -1 for a blank side, and 0
    // when the cell across is empty, as after the cancel below.
    EXPECT_EQ(b.Rec(mid, 2).hasNeigbour, 2);
    EXPECT_EQ(b.Rec(east, 2).hasNeigbour, -1);
    EXPECT_EQ(b.Rec(west, 5).hasNeigbour, 1);
    EXPECT_EQ(b.registry->CheckAllNodesNeighbours(b.Nr(mid, 2)), 2);
    // Edge 0 faces an empty cell and is not wrong by itself. It shares the run of edges 0 to 2,
    // and the mismatch at edge 2 marks every record of that group.
    EXPECT_TRUE(b.Rec(mid, 0).wrongGroup);
    // Red glows on the two mismatched edges.
    int glows = 0;
    for (eng::GameObject* g : b.grid->hex_edge_glows) glows += g->activeSelf();
    EXPECT_EQ(glows, 2);
    EXPECT_TRUE(b.ShownLabel(b.Nr(mid, 0))->crossShown());
    b.Cancel();
    b.Settle();
    EXPECT_EQ(b.Rec(west, 5).hasNeigbour, 0);
    EXPECT_EQ(b.Rec(east, 2).hasNeigbour, 0);
    // Taking the tile away must also clear the flag on records that never touched it, such as
    // west's edge 0, and hide both neighbours' crosses.
    EXPECT_FALSE(b.Rec(west, 0).wrongGroup);
    EXPECT_FALSE(b.ShownLabel(b.Nr(west, 0))->crossShown());
    EXPECT_FALSE(b.ShownLabel(b.Nr(east, 0))->crossShown());
}

TEST(Splitting, RemovingTheOnlyLinkLeavesTwoFreshGroups) {
    BoardFixture b(10, 10);
    int32_t mid = b.IndexAt(4, 4);
    int32_t west = b.Across(mid, 2), east = b.Across(mid, 5);
    b.Build(west, {1, 1, 1, 1, 1, 1});
    b.Build(east, {1, 1, 1, 1, 1, 1});
    b.Build(mid, {-1, -1, 1, 1, 1, 1});
    b.Settle();
    const int32_t joined = b.Nr(mid, 2);
    ASSERT_EQ(b.Nr(west, 0), joined);
    ASSERT_EQ(b.Nr(east, 0), joined);
    b.Remove(mid);
    b.Settle();
    EXPECT_NE(b.Nr(west, 0), b.Nr(east, 0));
    // Neither half keeps the joined number, so a number remembered from before a split finds no
    // group and no label.
    EXPECT_NE(b.Nr(west, 0), joined);
    EXPECT_NE(b.Nr(east, 0), joined);
    EXPECT_EQ(b.Rec(west, 5).hasNeigbour, 0);
    EXPECT_EQ(b.Rec(east, 2).hasNeigbour, 0);
    EXPECT_EQ(b.ShownLabel(joined), nullptr);
    EXPECT_EQ(b.ShownLabel(b.Nr(west, 0))->productionRate, 6);
}

TEST(Splitting, TurningSplitsAtOnceAndJoinsAgainAfterATenthOfASecond) {
    BoardFixture b(10, 10);
    int32_t mid = b.IndexAt(4, 4);
    int32_t west = b.Across(mid, 2);
    b.Build(west, {1, 1, 1, 1, 1, 1});
    b.Settle();
    b.Set(mid, {-1, -1, 1, 1, -1, -1});
    b.Settle();
    ASSERT_EQ(b.Nr(west, 5), b.Nr(mid, 2));
    b.Turn(true);  // the run of 1 now covers edges 3 and 4: west faces a blank side
    // No time passes between the turn and these checks: the split and the new facing value must be
    // in place at once.
    EXPECT_NE(b.Nr(west, 5), b.Nr(mid, 3));
    EXPECT_EQ(b.Rec(west, 5).hasNeigbour, -1);
    b.Turn(false);
    // Only the joining is delayed. At 0.05 s the matching edges still have different numbers; at
    // 0.15 s they share one. Settling here would hide the difference.
    b.Advance(0.05);
    EXPECT_NE(b.Nr(west, 5), b.Nr(mid, 2));
    b.Advance(0.1);
    EXPECT_EQ(b.Nr(west, 5), b.Nr(mid, 2));
    EXPECT_EQ(b.Rec(west, 5).hasNeigbour, 1);
}

TEST(Splitting, ATurnPartsTheTilesOwnRunsThatTheBoardHadTied) {
    // Two opposite houses edges of the tile in the middle both touch one arc of built tiles, so
    // they are one group; turned one step, only one of them still touches the arc.
    BoardFixture b(10, 10);
    int32_t mid = b.IndexAt(4, 4);
    // These four neighbours lie side by side around the middle, so they form one network that
    // touches both edge 0 and edge 3.
    for (int e : {0, 5, 4, 3}) b.Build(b.Across(mid, e), {1, 1, 1, 1, 1, 1});
    b.Settle();
    b.Set(mid, {1, -1, -1, 1, -1, -1});
    b.Settle();
    ASSERT_EQ(b.Nr(mid, 0), b.Nr(mid, 3));
    b.Turn(true);  // the runs now stand on edges 1 (open) and 4 (the arc)
    b.Settle();
    const int32_t arc = b.Nr(b.Across(mid, 4), 1);
    EXPECT_EQ(b.Nr(mid, 4), arc);
    EXPECT_NE(b.Nr(mid, 1), arc);
    // The run now on edge 1 had the arc's number before the turn. It needs a number of its own, or
    // this count would include the arc's records too.
    EXPECT_EQ(b.registry->nodes.GroupCount(b.Nr(mid, 1)), 1);
    ASSERT_NE(b.ShownLabel(b.Nr(mid, 1)), nullptr);
    EXPECT_EQ(b.ShownLabel(b.Nr(mid, 1))->productionRate, 1);
}

TEST(Closing, AFullyMatchedGroupClosesOnTheAcceptThatCompletesIt) {
    BoardFixture b(10, 10);
    Data_Building houses;
    houses.icon_ID = 7;
    b.dataC->buildingsList.assign(3, houses);
    // The HUD's quest line: close groups of catalogue entry 1.
    b.quest->text_hud_value = eng::UIBuilder::NewText(b.quest->gameObject(), "HudValue", {}, {200, 50}, "");
    b.quest->SetQuest(2, 1);
    b.quest->SetHUDTexts();
    const std::string target = std::to_string(b.quest->actualValueTarget);
    ASSERT_EQ(b.quest->text_hud_value->text, "0/" + target);
    int32_t mid = b.IndexAt(4, 4);
    int32_t west = b.Across(mid, 2);
    b.Build(west, {-1, -1, -1, -1, -1, 2});
    b.Settle();
    ASSERT_NE(b.ShownLabel(b.Nr(west, 5)), nullptr);
    EXPECT_EQ(b.ShownLabel(b.Nr(west, 5))->text, "+1<sprite=7>");
    b.Set(mid, {-1, -1, 2, -1, -1, -1});
    b.Settle();
    const int32_t g = b.Nr(mid, 2);  // the neighbour took the new tile's number
    ASSERT_EQ(b.Nr(west, 5), g);
    ASSERT_NE(b.ShownLabel(g), nullptr);
    EXPECT_EQ(b.ShownLabel(g)->text, "+2<sprite=7>");
    b.Accept();
    b.Settle();
    ASSERT_EQ(b.dataC->coinPopups.size(), 1u);
    EXPECT_EQ(b.dataC->coinPopups[0]->nodeGroupNr, g);
    EXPECT_EQ(b.dataC->coinPopups[0]->amount, 2);
    EXPECT_EQ(b.dataC->coinPopups[0]->id, 1);  // catalogue index of edge value 2
    EXPECT_TRUE(b.dataC->coinPopups[0]->firstTime);
    EXPECT_EQ(b.dataC->nrOfGroupsOfTypeCreated[1], 1);
    EXPECT_EQ(b.dataC->maxGroupsSizeCreated[1], 2);
    EXPECT_EQ(b.achievements->checkBuildgroupsCalls, 1);
    EXPECT_EQ(b.quest->text_hud_value->text, "1/" + target);  // the quest line counts the new group
    EXPECT_EQ(b.dataC->resources[1], 2);                      // the group's size flew to its resource
    EXPECT_TRUE(b.Rec(west, 5).closedGroup);
    EXPECT_TRUE(b.Rec(mid, 2).closedGroup);
    EXPECT_EQ(b.ShownLabel(g), nullptr);
}

TEST(Closing, OpenOrWrongWhereverTheRecordsStand) {
    // One group of three edges: matched, open and (optionally) blank-facing, in both list orders.
    for (bool wrongFirst : {true, false}) {
        BoardFixture b(10, 10);
        int32_t mid = b.IndexAt(4, 4);
        int32_t west = b.Across(mid, 2), ne = b.Across(mid, 4);
        if (wrongFirst) b.Build(ne, {-1, -1, -1, -1, -1, -1});
        b.Build(west, {-1, -1, -1, -1, -1, 2});
        b.Set(mid, {-1, -1, 2, 2, 2, -1});  // faces west (match), north-west (open), north-east
        if (!wrongFirst) {
            b.Accept();
            b.Build(ne, {-1, -1, -1, -1, -1, -1});
        }
        b.Settle();
        EXPECT_EQ(b.registry->CheckAllNodesNeighbours(b.Nr(mid, 2)), 2) << wrongFirst;
    }
    BoardFixture b(10, 10);
    int32_t mid = b.IndexAt(4, 4);
    b.Build(b.Across(mid, 2), {-1, -1, -1, -1, -1, 2});
    b.Set(mid, {-1, -1, 2, 2, -1, -1});
    b.Settle();
    EXPECT_EQ(b.registry->CheckAllNodesNeighbours(b.Nr(mid, 2)), 0);
    b.Accept();
    EXPECT_TRUE(b.dataC->coinPopups.empty());
}

TEST(Closing, ClosingOnRebuildSkipsTheFlyStatisticsAndAchievements) {
    BoardFixture b(10, 10);
    b.dataC->buildingsList.assign(3, Data_Building{});  // a popup needs its type in the catalogue
    int32_t mid = b.IndexAt(4, 4);
    int32_t west = b.Across(mid, 2);
    b.Set(west, {-1, -1, -1, -1, -1, 3});
    b.grid->FinishPlacingBuilding();
    b.Set(mid, {-1, -1, 3, -1, -1, -1});
    b.grid->FinishPlacingBuilding();
    b.Settle();
    b.ManageLabelsInCell(b.Cell(west), true);
    ASSERT_EQ(b.dataC->coinPopups.size(), 1u);
    EXPECT_FALSE(b.dataC->coinPopups[0]->firstTime);  // made by the loading path
    EXPECT_EQ(b.dataC->coinPopups[0]->id, 2);
    b.Settle();
    EXPECT_EQ(b.dataC->resources[2], 0);  // nothing flew
    EXPECT_EQ(b.dataC->nrOfGroupsOfTypeCreated[2], 0);
    EXPECT_EQ(b.achievements->checkBuildgroupsCalls, 0);
    // A second pass over the same group pays nothing again.
    b.ManageLabelsInCell(b.Cell(mid), true);
    EXPECT_EQ(b.dataC->coinPopups.size(), 1u);
}

TEST(Labels, MoreThanTenGroupsGetLabelsMadeOnDemand) {
    BoardFixture b(12, 12);
    // Steps of 2 and 3 cells keep the tiles from touching: i = 7 gives (2, 3). Neighbouring tiles
    // of value 1 would join and leave fewer than 12 groups.
    for (int i = 0; i < 12; ++i) b.Build(b.IndexAt(i % 6 * 2, i / 6 * 3), {1, 1, 1, 1, 1, 1});
    b.Settle();
    EXPECT_EQ(b.labels->ShownCount(), 12);
    // The list stays at ten, so the labels beyond it are found only among the active ones.
    EXPECT_EQ(b.labels->labelsList.size(), 10u);
    std::set<UI_NodeGroupLabel*> distinct(b.labels->activeLabels.begin(), b.labels->activeLabels.end());
    EXPECT_EQ(distinct.size(), 12u);
}

TEST(Labels, ALabelGlidesToItsGroupsMiddleAndGoesWithItsLastRecord) {
    BoardFixture b(10, 10);
    int32_t mid = b.IndexAt(4, 4);
    b.Set(mid, {4, 4, 4, 4, 4, 4});
    b.Settle();
    UI_NodeGroupLabel* l = b.ShownLabel(b.Nr(mid, 0));
    ASSERT_NE(l, nullptr);
    eng::Vec3 centre = b.Cell(mid)->transform().position();
    eng::Vec3 at = b.registry->GetGroupAveragePosition(b.Nr(mid, 0));
    EXPECT_NEAR(at.x, centre.x, 1e-3f);
    // Label positions are in the canvas: its y takes the board's z, and its own z is the fixed
    // depth 2.4. Six edges average out to the tile's centre.
    EXPECT_NEAR(at.y, centre.z, 1e-3f);
    EXPECT_FLOAT_EQ(at.z, 2.4f);
    EXPECT_EQ(l->text, "+6<sprite=0>");
    b.Cancel();
    b.Settle();
    EXPECT_FALSE(l->gameObject()->activeSelf());
    EXPECT_EQ(b.labels->ShownCount(), 0);
    // The hidden label still exists after the cancel and can be set directly. A rate of zero gives
    // an empty text, not "+0".
    l->productionRate = 0;
    l->SetText();
    EXPECT_EQ(l->text, "");
}

}  // namespace
