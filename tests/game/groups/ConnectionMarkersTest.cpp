// The connection markers a chosen card shows: one at every open edge of the island whose type is
// the card's or its attached node's, standing just outside that edge and facing its tile.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/hex/HexMetrics.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

constexpr int kCastle = HexTilesBuilder::kCastleCellIndex;

struct Place {
    int cell, edge;
};

class ConnectionMarkersTest : public GameSceneTest {
  protected:
    int Across(int index, int edge) { return cell(index).indexes[size_t(HexMetrics::slotOfEdge[size_t(edge)])]; }

    std::vector<eng::GameObject*> Shown() {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* m : builder().list_possibleConnections)
            if (m->activeSelf()) out.push_back(m);
        return out;
    }

    // Which open edge a marker stands at: the edge of a listed cell whose outward direction it
    // lies in, just beyond the edge's middle. Fails the test when it is at none of them.
    Place WhereIs(eng::GameObject* m, const std::vector<int>& cells) {
        const eng::Vec3 p = m->transform().position();
        for (int c : cells) {
            const eng::Vec3 centre = cell(c).transform().position();
            const float dx = p.x - centre.x, dz = p.z - centre.z;
            const float dist = std::sqrt(dx * dx + dz * dz);
            for (int e = 0; e < 6; ++e) {
                const int n = Across(c, e);
                const eng::Vec3 nc = cell(n).transform().position();
                const float ex = nc.x - centre.x, ez = nc.z - centre.z;
                const float pitch = std::sqrt(ex * ex + ez * ez);
                // In the edge's direction, past the edge's middle but well short of the next
                // cell's centre.
                if ((dx * ex + dz * ez) / (dist * pitch) < 0.98f) continue;
                if (dist < 0.5f * pitch || dist > 0.75f * pitch) continue;
                // Turned to look at its tile's centre across the ground.
                eng::Vec3 f = m->transform().forward();
                EXPECT_NEAR(f.y, 0.0f, 1e-4f);
                EXPECT_GT((f.x * -dx + f.z * -dz) / dist, 0.999f);
                return {c, e};
            }
        }
        ADD_FAILURE() << "marker at (" << p.x << ", " << p.z << ") stands at no open edge";
        return {-1, -1};
    }

    // The markers shown, as (cell, edge), sorted (the south-west cell has the lower index).
    std::vector<std::pair<int, int>> Markers(const std::vector<int>& cells) {
        std::vector<std::pair<int, int>> out;
        for (eng::GameObject* m : Shown()) {
            Place p = WhereIs(m, cells);
            out.push_back({p.cell, p.edge});
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

using Marks = std::vector<std::pair<int, int>>;

TEST_F(ConnectionMarkersTest, TheCardsTypeAndItsAttachedNodesTypeBothFindOpenEdges) {
    // The castle: houses (1) on edges 0, 2 and 4, all open.
    const Marks castleHouses = {{kCastle, 0}, {kCastle, 2}, {kCastle, 4}};
    struct Case {
        int groupNr, attachedNodeID;
        Marks expected;
    } cases[] = {
        {0, -1, castleHouses},  // houses
        {1, -1, {}},            // forest: no forest edge, and no edge of value 0 either
        {1, 0, castleHouses},   // forest carrying a houses node
        {0, 0, {{kCastle, 0}, {kCastle, 0}, {kCastle, 2}, {kCastle, 2}, {kCastle, 4}, {kCastle, 4}}},
        {0, 1, castleHouses},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.groupNr << "/" << c.attachedNodeID);
        builder().SetBuildingMode(c.groupNr, c.attachedNodeID);
        EXPECT_EQ(Markers({kCastle}), c.expected);
    }
    // A record of both types gets two markers in one place.
    builder().SetBuildingMode(0, 0);
    std::vector<eng::GameObject*> shown = Shown();
    ASSERT_EQ(shown.size(), 6u);
    int together = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            eng::Vec3 d = shown[i]->transform().position() - shown[j]->transform().position();
            together += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < 1e-4f;
        }
    EXPECT_EQ(together, 3);
}

TEST_F(ConnectionMarkersTest, ATurnedTileWithAnAttachedNodeOffersItsEdgesWhereTheyNowFace) {
    // Houses shape 0 carrying a forest node on edge 2, turned one step right: houses on edge 1,
    // forest on edge 3. Set south-west of the castle, its blank edge 4 faces the castle's blank 1.
    const int sw = Across(kCastle, 1);
    AddCards(0, 0, 1, 2, 1);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(sw);
    Turn("R");
    ASSERT_EQ(cell(sw).nodes_values, (std::array<int32_t, 6>{-1, 1, -1, 2, -1, -1}));
    Accept();
    app.Advance(1.1);
    const std::vector<int> island = {kCastle, sw};

    builder().SetBuildingMode(1, -1);  // forest
    EXPECT_EQ(Markers(island), (Marks{{sw, 3}}));
    builder().SetBuildingMode(0, -1);  // houses
    EXPECT_EQ(Markers(island), (Marks{{sw, 1}, {kCastle, 0}, {kCastle, 2}, {kCastle, 4}}));
    builder().SetBuildingMode(2, 1);  // wheat with a forest node
    EXPECT_EQ(Markers(island), (Marks{{sw, 3}}));

    // Houses shape 0 turned one step left, west of the castle: its houses edge 5 closes the
    // castle's west edge, and its blank edge 0 faces the forest node, which is open no more.
    const int west = Across(kCastle, 2);
    ASSERT_EQ(Across(west, 0), sw);
    AddCards(0, 0, 1);
    int card = -1;
    for (size_t k = 0; k < stack().cards.size(); ++k)
        if (stack().aCards_groupNr[k] == 0 && stack().aCards_aid[k] == -1) card = int(k);
    ASSERT_TRUE(TapCard(card));
    ASSERT_EQ(stack().activeGroupNr, 0);
    ASSERT_EQ(stack().active_attachedNodeID, -1);
    PlaceOn(west);
    Turn("L");
    Accept();
    app.Advance(1.1);
    const std::vector<int> island2 = {kCastle, sw, west};
    builder().SetBuildingMode(0, -1);
    EXPECT_EQ(Markers(island2), (Marks{{sw, 1}, {kCastle, 0}, {kCastle, 4}}));
    builder().SetBuildingMode(1, -1);
    EXPECT_TRUE(Markers(island2).empty());
}

TEST_F(ConnectionMarkersTest, ACardFindsTheEdgesItsTilesCarryNotItsCatalogueNumber) {
    int bonusHouses = -1, tax = -1;
    for (size_t i = 0; i < data().buildingsList.size(); ++i) {
        const Data_Building& b = data().buildingsList[i];
        if (b.buildingType == Data_Building::BuildingType::bonus &&
            b.bonusBuildingType == Data_Building::BonusBuildingType::houses)
            bonusHouses = int(i);
        if (b.name == "Tax Collector") tax = int(i);
    }
    ASSERT_GE(bonusHouses, 0);
    ASSERT_GE(tax, 0);
    // Houses shape 0 carrying a tax-collector production node (type tax + 1) on edge 2, south-west
    // of the castle: open houses on its edge 0, open tax-collector production on its edge 2.
    const int sw = Across(kCastle, 1);
    AddCards(0, 0, 1, 2, tax);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(sw);
    ASSERT_EQ(cell(sw).nodes_values, (std::array<int32_t, 6>{1, -1, tax + 1, -1, -1, -1}));
    Accept();
    app.Advance(1.1);
    const std::vector<int> island = {kCastle, sw};
    const Marks houses = {{sw, 0}, {kCastle, 0}, {kCastle, 2}, {kCastle, 4}};

    // A bonus houses tile is houses on every edge: it connects wherever houses do.
    builder().SetBuildingMode(bonusHouses, -1);
    EXPECT_EQ(Markers(island), houses);
    // A tax collector's tile carries only its mark, which matches no edge; the tax-collector
    // production edge is offered to a card that carries such a node.
    builder().SetBuildingMode(tax, -1);
    EXPECT_TRUE(Markers(island).empty());
    builder().SetBuildingMode(1, tax);
    EXPECT_EQ(Markers(island), (Marks{{sw, 2}}));
    builder().SetBuildingMode(0, -1);
    EXPECT_EQ(Markers(island), houses);
}

}  // namespace
