// Dressing tile objects: the children the board looks up by name and the meshes they draw.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "content/meshes/IslandArt.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/MeshRenderer.h"

namespace {

using eng::Vec3;

// Runs the visual builders on a bare object in a fresh engine and checks the children they make:
// names, meshes, materials, turns and positions. The island art is registered once per suite,
// before the tests look meshes up by name. The parameterised suites derive from this fixture to
// share its root and name helpers. The last test needs no scene and checks the attached slots
// directly. Engine is declared ahead of root because root is created from the engine's scene
// during construction.
struct Fixture : ::testing::Test {
    static void SetUpTestSuite() { RegisterIslandArt(); }
    eng::Engine engine;
    eng::GameObject* root = engine.scene()->CreateObject("Visual");

    // The placeholder names tell a missing child or renderer apart from a renderer that has no
    // mesh, which gives an empty string. Tests rely on that to expect an edge that exists but
    // draws nothing.
    static std::string MeshOf(const eng::GameObject* g) {
        if (!g) return "<missing child>";
        auto* r = g->GetComponent<eng::MeshRenderer>();
        if (!r) return "<no renderer>";
        const eng::Mesh* m = eng::MeshLibrary::Get(r->mesh);
        return m ? m->name : "";
    }
    static std::string MaterialOf(const eng::GameObject* g) {
        auto* r = g ? g->GetComponent<eng::MeshRenderer>() : nullptr;
        const eng::Material* m = r ? eng::MaterialLibrary::Get(r->material) : nullptr;
        return m ? m->name : "";
    }
};

struct TileCase {
    const char* label;
    // One value per edge: a positive value t draws edge_(t - 1), so 12 gives edge_11. Zero leaves
    // the edge without a mesh, -1 draws edge_none, and -2, -3 and -4 draw the tax, bank and tower
    // pieces.
    int edges[6];
    int catalogueIndex;
    const char* base;
    std::vector<std::string> meshes;  // Edge0..Edge5
};

// GoogleTest finds this by argument lookup and prints the label instead of the raw bytes of the
// struct.
void PrintTo(const TileCase& c, std::ostream* os) { *os << c.label; }

// Fixture is already a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TileVisual : public Fixture, public ::testing::WithParamInterface<TileCase> {};

TEST_P(TileVisual, MakesNamedChildrenWithTheirMeshes) {
    const TileCase& c = GetParam();
    BuildTileVisual(*root, c.edges, c.catalogueIndex);
    EXPECT_EQ(MeshOf(root->Find("Base")), c.base);
    EXPECT_EQ(MaterialOf(root->Find("Base")), "tile");
    for (int e = 0; e < 6; ++e) {
        const eng::GameObject* g = root->Find("Edge" + std::to_string(e));
        EXPECT_EQ(MeshOf(g), c.meshes[size_t(e)]) << "edge " << e;
        // Holds for an edge of value 0 too: its child keeps a renderer and material, only the mesh
        // is absent.
        EXPECT_EQ(MaterialOf(g), "edge_normal") << "edge " << e;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, TileVisual,
    ::testing::Values(
        TileCase{"Mixed",
                 {1, 1, 3, -1, 12, 5},
                 0,
                 "tile_base",
                 {"edge_0", "edge_0", "edge_2", "edge_none", "edge_11", "edge_4"}},
        TileCase{"AllOneType",
                 {11, 11, 11, 11, 11, 11},
                 10,
                 "tile_base",
                 {"edge_10", "edge_10", "edge_10", "edge_10", "edge_10", "edge_10"}},
        TileCase{"NoProduction",
                 {-1, -1, -1, -1, -1, -1},
                 1,
                 "tile_base",
                 {"edge_none", "edge_none", "edge_none", "edge_none", "edge_none", "edge_none"}},
        TileCase{"TaxCollector",
                 {-2, 1, -1, 2, -1, 1},
                 12,
                 "tile_base_special",
                 {"special_tax", "edge_0", "edge_none", "edge_1", "edge_none", "edge_0"}},
        TileCase{"Bank",
                 {-3, -1, -1, -1, -1, -1},
                 13,
                 "tile_base_special",
                 {"special_bank", "edge_none", "edge_none", "edge_none", "edge_none", "edge_none"}},
        TileCase{"ArchitectTower",
                 {-4, 4, 4, -1, -1, -1},
                 14,
                 "tile_base_special",
                 {"special_tower", "edge_3", "edge_3", "edge_none", "edge_none", "edge_none"}},
        TileCase{"EmptyEdgeHasNoMesh", {0, 2, 0, 2, 0, 2}, 1, "tile_base", {"", "edge_1", "", "edge_1", "", "edge_1"}}),
    [](const ::testing::TestParamInfo<TileCase>& i) { return std::string(i.param.label); });

// The turn of child EdgeK carries the sector of edge 0 onto edge k (clockwise from above):
// the feature's centre must end up nearest edge k's midpoint.
TEST_F(Fixture, EdgeChildrenTurnTheFeatureOntoTheirEdge) {
    // Edge 0 runs between the corners (6.93, -4) and (0, -8), which puts its midpoint at (3.464,
    // -6). The others follow in steps of 60 degrees.
    const Vec3 midpoints[6] = {{3.464f, 0, -6}, {-3.464f, 0, -6}, {-6.928f, 0, 0},
                               {-3.464f, 0, 6}, {3.464f, 0, 6},   {6.928f, 0, 0}};
    // Value 8 selects edge_7, the mesh whose centre is measured below.
    const int edges[6] = {8, 8, 8, 8, 8, 8};
    BuildTileVisual(*root, edges, 7);
    const eng::Mesh* m = eng::MeshLibrary::Get(eng::MeshLibrary::Find("edge_7"));
    ASSERT_NE(m, nullptr);
    Vec3 centre;
    // The mean of the vertices is only a rough centre, but it lies among them, and that is enough
    // to tell which sector the feature is in.
    for (const eng::Vertex& v : m->vertices) centre += v.position;
    centre = centre / float(m->vertices.size());
    for (int k = 0; k < 6; ++k) {
        eng::GameObject* g = root->Find("Edge" + std::to_string(k));
        ASSERT_NE(g, nullptr);
        // Applies the child's rotation alone, about the tile's centre. For k = 1 a centre near
        // (3.464, -6) should land near (-3.464, -6).
        Vec3 p = g->transform().localRotation * centre;
        int nearest = 0;
        for (int j = 1; j < 6; ++j)
            if (Vec3::Distance(p, midpoints[j]) < Vec3::Distance(p, midpoints[nearest])) nearest = j;
        EXPECT_EQ(nearest, k);
    }
}

TEST_F(Fixture, RebuildingReusesTheChildren) {
    const int first[6] = {1, 1, 1, 1, 1, 1};
    const int second[6] = {-3, 2, 2, 2, 2, 2};
    BuildTileVisual(*root, first, 0);
    BuildTileVisual(*root, second, 13);
    // Base and six edges. A second build that added children instead of reusing them would leave
    // more than seven.
    EXPECT_EQ(root->childCount(), 7u);
    EXPECT_EQ(MeshOf(root->Find("Edge0")), "special_bank");
    EXPECT_EQ(MeshOf(root->Find("Edge3")), "edge_1");
    EXPECT_EQ(MeshOf(root->Find("Base")), "tile_base_special");
}

// The board turns the castle's visual half round and leaves its edge values as they are; after
// that turn each house edge's feature must sit on its own edge.
TEST_F(Fixture, CastleEdgesLineUpAfterTheHalfTurn) {
    const int edges[6] = {1, -1, 1, -1, 1, -1};
    BuildCastleVisual(*root, edges);
    EXPECT_EQ(MeshOf(root->Find("Castle")), "castle");
    EXPECT_EQ(MeshOf(root->Find("Base")), "tile_base_special");
    const Vec3 midpoints[6] = {{3.464f, 0, -6}, {-3.464f, 0, -6}, {-6.928f, 0, 0},
                               {-3.464f, 0, 6}, {3.464f, 0, 6},   {6.928f, 0, 0}};
    const eng::Mesh* m = eng::MeshLibrary::Get(eng::MeshLibrary::Find("edge_0"));
    ASSERT_NE(m, nullptr);
    Vec3 centre;
    for (const eng::Vertex& v : m->vertices) centre += v.position;
    centre = centre / float(m->vertices.size());
    // Stands in for the board's turn. The children must make up for it: edge 0's feature sits
    // locally by (-3.464, 6), the midpoint of edge 3, and the half turn brings it to (3.464, -6).
    const eng::Quat halfTurn = eng::Quat::AngleAxis(180, {0, 1, 0});
    for (int k = 0; k < 6; ++k) {
        eng::GameObject* g = root->Find("Edge" + std::to_string(k));
        ASSERT_NE(g, nullptr);
        // Unlike on an ordinary tile, -1 here gives a child with no mesh, not edge_none.
        EXPECT_EQ(MeshOf(g), k % 2 == 0 ? "edge_0" : "") << "edge " << k;
        Vec3 p = halfTurn * (g->transform().localRotation * centre);
        int nearest = 0;
        for (int j = 1; j < 6; ++j)
            if (Vec3::Distance(p, midpoints[j]) < Vec3::Distance(p, midpoints[nearest])) nearest = j;
        EXPECT_EQ(nearest, k);
    }
}

struct AttachedCase {
    int edge;
    int catalogueIndex;
    // When false, the builder is expected to refuse, and position and yaw are not looked at.
    bool made;
    Vec3 position;
    float yaw;
};

void PrintTo(const AttachedCase& c, std::ostream* os) { *os << "edge " << c.edge << " type " << c.catalogueIndex; }

class AttachedVisual : public Fixture, public ::testing::WithParamInterface<AttachedCase> {};

TEST_P(AttachedVisual, PlacesTheSingleNodeOnItsSlot) {
    const AttachedCase& c = GetParam();
    eng::GameObject* mesh = AddAttachedVisual(*root, c.edge, c.catalogueIndex);
    if (!c.made) {
        EXPECT_EQ(mesh, nullptr);
        // A refusal must also leave no empty slot object behind.
        EXPECT_EQ(root->childCount(), 0u);
        return;
    }
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "Mesh");
    // The returned object is the inner mesh; the slot's position and turn are on its parent, which
    // is why the transform is read from there.
    EXPECT_EQ(mesh->parent()->name, "Attached" + std::to_string(c.edge));
    EXPECT_EQ(MeshOf(mesh), "attached_" + std::to_string(c.catalogueIndex));
    EXPECT_EQ(MaterialOf(mesh), "edge_normal");
    const eng::Transform& t = mesh->parent()->transform();
    EXPECT_NEAR(t.localPosition.x, c.position.x, 1e-4f);
    EXPECT_NEAR(t.localPosition.z, c.position.z, 1e-4f);
    // The yaw is compared as a plain number, so 240 must be reported as 240 and not as -120.
    EXPECT_NEAR(t.localRotation.YawDegrees(), c.yaw, 1e-2f);
}

// Edges 2, 3 and 4 are accepted with types 0, 5 and 11. The refused cases are edges 0 and 5, and
// on the valid edge 3 the types 12 and -1.
INSTANTIATE_TEST_SUITE_P(Slots, AttachedVisual,
                         ::testing::Values(AttachedCase{2, 0, true, {-4.69f, 0, 0.62f}, 120},
                                           AttachedCase{3, 5, true, {-1.77f, 0, 4.27f}, 180},
                                           AttachedCase{4, 11, true, {2.84f, 0, 3.79f}, 240},
                                           AttachedCase{0, 3, false, {}, 0}, AttachedCase{5, 3, false, {}, 0},
                                           AttachedCase{3, 12, false, {}, 0}, AttachedCase{3, -1, false, {}, 0}));

// The attached slot of an edge lies in that edge's sector, and the mesh is turned to face it.
TEST(AttachedSlots, SitInTheirEdgesSector) {
    const float midAngle[6] = {-60, -120, 180, 120, 60, 0};  // direction of each edge from the centre
    for (int e : {2, 3, 4}) {
        island_art::AttachedSlot s;
        ASSERT_TRUE(island_art::AttachedSlotFor(e, s));
        float a = std::atan2(s.position.z, s.position.x) * eng::kRad2Deg;
        // The remainder brings the difference into -180 to 180, so angles on either side of the
        // half circle compare properly: -175 against 180 gives 5, not 355. For edge 2, (-4.69,
        // 0.62) lies at about 172.5 degrees, 7.5 away.
        float d = std::fabs(std::remainder(a - midAngle[e], 360.0f));
        // A sector spans 60 degrees, so 30 to either side of its middle is its border.
        EXPECT_LT(d, 30.0f) << "edge " << e;
        EXPECT_NEAR(s.yawDeg, 60.0f * float(e), 1e-4f);
    }
}

}  // namespace
