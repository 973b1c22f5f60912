// The hints of a placement in the game scene, played by the real tweens and timers: edge
// buildings lit where the tile connects and greyed where a group went wrong, and the floating
// group labels with their size, icon and cross, gliding as their groups change and closing with
// them.
#include <cmath>
#include <string>
#include <vector>

#include "game/groups/HexMeshController.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "game/groups/World_CoinPopup.h"
#include "game/hex/HexMetrics.h"
#include "platform/render/model/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

constexpr int kCastle = HexTilesBuilder::kCastleCellIndex;

class LooksAndLabelsTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        normal = eng::MaterialLibrary::Find("edge_normal");
        highlight = eng::MaterialLibrary::Find("edge_highlight");
        grey = eng::MaterialLibrary::Find("edge_grey");
        ASSERT_GE(normal, 0);
        ASSERT_GE(highlight, 0);
        ASSERT_GE(grey, 0);
        houses = "<sprite=" + std::to_string(data().buildingsList[0].icon_ID) + ">";
    }

    int Across(int index, int edge) { return cell(index).indexes[size_t(HexMetrics::slotOfEdge[size_t(edge)])]; }
    HexNodeGroupsManager& registry() { return *HexNodeGroupsManager::Instance(); }
    HexNodeGroupsLabelsManager& labels() { return *HexNodeGroupsLabelsManager::Instance(); }
    int Nr(int index, int edge) {
        int slot = registry().nodes.SlotAt(index, edge);
        return slot < 0 ? -1 : registry().nodes.AtSlot(slot).groupNr;
    }
    // The material of the edge building drawn on edge e of the tile on a cell.
    eng::MaterialId Look(int index, int edge) {
        eng::MeshRenderer* r = cell(index).hexMeshController->renderers[size_t(edge)];
        EXPECT_NE(r, nullptr);
        return r ? r->material : -1;
    }
    // The edge building child of a tile's turning visual.
    eng::MeshRenderer* EdgeChild(int index, int child) {
        eng::GameObject* visual = cell(index).hexMeshController->gameObject()->GetChild(0);
        return visual->Find("Edge" + std::to_string(child))->GetComponent<eng::MeshRenderer>();
    }
    UI_NodeGroupLabel* Label(int groupNr) {
        UI_NodeGroupLabel* l = labels().PickShowedLabel(groupNr);
        return l && l->gameObject()->activeSelf() && !l->closed ? l : nullptr;
    }
    eng::RectTransform& Rect(UI_NodeGroupLabel* l) { return *l->gameObject()->GetComponent<eng::RectTransform>(); }
    // Where a label of these edges belongs: the mean of their cells' edge anchors across the
    // ground, at depth 2.4 in the board's canvas.
    eng::Vec3 Middle(const std::vector<std::pair<int, int>>& edges) {
        float x = 0, z = 0;
        for (auto [c, e] : edges) {
            eng::Vec3 p = cell(c).nodes[size_t(e)]->position();
            x += p.x;
            z += p.z;
        }
        return {x / float(edges.size()), z / float(edges.size()), 2.4f};
    }
    static float Dist(eng::Vec3 a, eng::Vec3 b) {
        eng::Vec3 d = a - b;
        return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    void WaitForTile() {
        for (int i = 0; i < 60 && !builder().tileStanding(); ++i) app.Step();
        ASSERT_TRUE(builder().tileStanding());
    }

    eng::MaterialId normal = -1, highlight = -1, grey = -1;
    std::string houses;
};

TEST_F(LooksAndLabelsTest, TheEdgesATileConnectsToLightUpAndTheWrongOnesTurnGrey) {
    // Houses shape 0 west of the castle. Unturned, its blank east side faces the castle's houses
    // edge 2; one step left brings its houses edge round to it.
    const int west = Across(kCastle, 2);
    AddCards(0, 0, 1);
    ASSERT_TRUE(TapCard(0));
    ASSERT_TRUE(TapCell(west));
    WaitForTile();
    const int castleGroup = Nr(kCastle, 2);
    EXPECT_EQ(registry().CheckAllNodesNeighbours(castleGroup), 2);
    app.Advance(0.3);
    EXPECT_EQ(Look(kCastle, 2), normal);
    app.Advance(0.15);
    EXPECT_EQ(Look(kCastle, 2), grey);
    EXPECT_EQ(Look(west, 0), normal);  // the tile's own group is only open
    for (int e : {0, 4}) EXPECT_EQ(Look(kCastle, e), normal);

    builder().RotateBuilding("L");
    EXPECT_EQ(cell(west).nodes_values[5], 1);
    app.Advance(0.3);
    EXPECT_NE(Look(kCastle, 2), highlight);
    app.Advance(0.15);  // 0.4 s after the turn: the group the tile joined lights up
    EXPECT_EQ(Nr(kCastle, 2), Nr(west, 5));
    EXPECT_EQ(Look(kCastle, 2), highlight);
    EXPECT_EQ(Look(west, 5), highlight);
    // The building that turned to edge 5 is the one drawn for the tile's houses edge.
    EXPECT_EQ(cell(west).hexMeshController->renderers[5], EdgeChild(west, 0));
    EXPECT_EQ(EdgeChild(west, 0)->material, highlight);
    for (int e : {0, 4}) EXPECT_EQ(Look(kCastle, e), normal);
    EXPECT_EQ(Look(west, 0), normal);

    // Accepting closes the group of two: the looks go back to normal and its label closes.
    const int closed = Nr(west, 5);
    UI_NodeGroupLabel* label = labels().PickShowedLabel(closed);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "+2" + houses);
    Accept();
    EXPECT_EQ(Look(kCastle, 2), normal);
    EXPECT_EQ(Look(west, 5), normal);
    EXPECT_TRUE(label->closed);
    EXPECT_FALSE(label->gameObject()->activeSelf());
    EXPECT_EQ(Label(closed), nullptr);
    ASSERT_EQ(data().coinPopups.size(), 1u);
    EXPECT_EQ(data().coinPopups[0]->nodeGroupNr, closed);
    EXPECT_EQ(data().coinPopups[0]->amount, 2);
    EXPECT_EQ(data().coinPopups[0]->id, 0);
    EXPECT_EQ(data().nrOfGroupsOfTypeCreated[0], 1);
    EXPECT_EQ(data().maxGroupsSizeCreated[0], 2);
    // The castle's other two groups keep their labels.
    EXPECT_NE(Label(Nr(kCastle, 0)), nullptr);
    EXPECT_NE(Label(Nr(kCastle, 4)), nullptr);
}

TEST_F(LooksAndLabelsTest, LabelsFloatOverTheirGroupAndGlideWhenItChanges) {
    app.Advance(1.0);
    // The castle's three single houses edges: one label each, over the edge.
    for (int e : {0, 2, 4}) {
        SCOPED_TRACE(e);
        UI_NodeGroupLabel* l = Label(Nr(kCastle, e));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->text, "+1" + houses);
        EXPECT_LT(Dist(Rect(l).anchoredPosition3D(), Middle({{kCastle, e}})), 1e-3f);
        EXPECT_FALSE(l->crossShown());
        ASSERT_NE(l->background, nullptr);
        EXPECT_TRUE(l->background->gameObject()->activeSelf());
        EXPECT_NEAR(l->background->gameObject()->transform().localScale.x, 1.0f, 1e-4f);
    }
    UI_NodeGroupLabel* castleWest = Label(Nr(kCastle, 2));

    // Houses shape 1 (edges 0 to 2) west of the castle: a label of three, and the castle's west
    // edge, facing the blank side 5, gets its cross.
    const int west = Across(kCastle, 2);
    AddCards(0, 1, 1);
    ASSERT_TRUE(TapCard(0));
    ASSERT_TRUE(TapCell(west));
    WaitForTile();
    UI_NodeGroupLabel* l = Label(Nr(west, 0));
    ASSERT_NE(l, nullptr);
    EXPECT_NE(l, castleWest);
    EXPECT_EQ(l->text, "+3" + houses);
    EXPECT_FALSE(l->crossShown());
    EXPECT_TRUE(castleWest->crossShown());
    EXPECT_EQ(castleWest->text, "+1" + houses);
    const eng::Vec3 three = Middle({{west, 0}, {west, 1}, {west, 2}});
    const eng::Vec3 start = Rect(l).anchoredPosition3D();
    EXPECT_GT(Dist(start, three), 1.0f);                      // it glides there from where the pool kept it
    EXPECT_FALSE(l->background->gameObject()->activeSelf());  // the plate follows 0.2 s later
    app.Advance(0.2);
    const eng::Vec3 half = Rect(l).anchoredPosition3D();
    EXPECT_GT(Dist(half, three), 1e-3f);
    EXPECT_LT(Dist(half, three), Dist(start, three));
    app.Advance(0.1);
    EXPECT_TRUE(l->background->gameObject()->activeSelf());
    const float plate = l->background->gameObject()->transform().localScale.x;
    EXPECT_GT(plate, 0.0f);
    EXPECT_LT(plate, 1.0f);
    app.Advance(0.15);
    EXPECT_LT(Dist(Rect(l).anchoredPosition3D(), three), 1e-3f);
    EXPECT_NEAR(l->background->gameObject()->transform().localScale.x, 1.0f, 1e-4f);

    // One step left: houses on edges 5, 0 and 1, joined with the castle's west edge 0.1 s later.
    // The one label shows four and glides to the middle of the four edges; the castle's old
    // label goes.
    builder().RotateBuilding("L");
    app.Advance(0.15);
    ASSERT_EQ(Nr(kCastle, 2), Nr(west, 5));
    EXPECT_EQ(Label(Nr(west, 5)), l);
    EXPECT_EQ(l->text, "+4" + houses);
    EXPECT_FALSE(castleWest->gameObject()->activeSelf());
    const eng::Vec3 four = Middle({{kCastle, 2}, {west, 5}, {west, 0}, {west, 1}});
    EXPECT_GT(Dist(Rect(l).anchoredPosition3D(), four), 1e-3f);
    app.Advance(0.45);
    EXPECT_LT(Dist(Rect(l).anchoredPosition3D(), four), 1e-3f);
    EXPECT_FALSE(l->crossShown());  // open, not wrong
    EXPECT_EQ(labels().ShownCount(), 3);

    // Cancelled: the castle's edge stands alone again, with a label of one over it.
    ASSERT_TRUE(TapButton("Cancel"));
    app.Advance(0.6);
    UI_NodeGroupLabel* again = Label(Nr(kCastle, 2));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text, "+1" + houses);
    EXPECT_FALSE(again->crossShown());
    EXPECT_LT(Dist(Rect(again).anchoredPosition3D(), Middle({{kCastle, 2}})), 1e-3f);
    EXPECT_EQ(labels().ShownCount(), 3);
}

}  // namespace
