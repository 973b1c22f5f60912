// The island's procedural meshes: every one is registered, well-formed and stays where a tile
// expects it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "content/meshes/IslandArt.h"
#include "content/meshes/Simplify.h"
#include "platform/render/model/Mesh.h"

namespace {

using eng::Vec3;
using namespace island_art;

enum class Region {
    Sector,    // inside the triangle of edge 0: tile centre, corners (6.93, -4) and (0, -8)
    Hex,       // inside the tile's hexagon
    Attached,  // a small disc around the origin
    Glow,      // along an edge of length 8 on the x axis, reaching a little inwards (+z)
    Sea,       // one square sea patch
};

struct MeshCase {
    std::string name;
    Region region;
    float minY, maxY;
};

void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

std::vector<MeshCase> AllMeshes() {
    std::vector<MeshCase> v;
    for (int i = 0; i < kProductionTypes; ++i) {
        v.push_back({"edge_" + std::to_string(i), Region::Sector, kTileTop, kTileTop + kEdgeFeatureMaxHeight});
        v.push_back({"attached_" + std::to_string(i), Region::Attached, 0, kEdgeFeatureMaxHeight});
    }
    v.push_back({"edge_none", Region::Sector, kTileTop, kTileTop + 1.5f});
    for (const char* s : {"special_tax", "special_bank", "special_tower"})
        v.push_back({s, Region::Sector, kTileTop, kTileTop + kSpecialMaxHeight});
    v.push_back({"castle", Region::Hex, kTileTop, kTileTop + kCastleMaxHeight});
    v.push_back({"tile_base", Region::Hex, kTileBottom, kTileTop});
    v.push_back({"tile_base_special", Region::Hex, kTileBottom, kTileTop});
    v.push_back({"marker_buildable", Region::Hex, 0, 0.5f});
    v.push_back({"marker_glow", Region::Glow, kGlowDrop, kGlowDrop + 3.0f});
    v.push_back({"marker_connection", Region::Attached, 0, 1.5f});
    v.push_back({"sea", Region::Sea, kSeaLevel - kSeaSwell, kSeaLevel + kSeaSwell});
    // the far-off stand-ins keep to the same place as the meshes they stand in for
    std::vector<MeshCase> far;
    for (const MeshCase& c : v)
        if (c.name == "sea" || c.name.starts_with("tile_base") || c.name.starts_with("edge_"))
            for (int level : {1, 2}) far.push_back({eng::LodMeshName(c.name, level), c.region, c.minY, c.maxY});
    // and so do the flat tops and the simplified features
    for (const MeshCase& c : v) {
        if (c.name.starts_with("tile_base") || c.name.starts_with("edge_"))
            far.push_back({eng::LodMeshName(c.name, 3), c.region, c.minY, c.maxY});
        if (c.name.starts_with("edge_") && CanSimplify())
            far.push_back({eng::LodMeshName(c.name, 4), c.region, c.minY, c.maxY});
    }
    v.insert(v.end(), far.begin(), far.end());
    return v;
}

// Names of the meshes that have a far-off stand-in.
std::vector<std::string> MeshesWithStandIns() {
    std::vector<std::string> v = {"sea", "tile_base", "tile_base_special", "edge_none"};
    for (int i = 0; i < kProductionTypes; ++i) v.push_back("edge_" + std::to_string(i));
    return v;
}

// Signed distance test against the half-plane left of a->b (x right, z up, counter-clockwise).
float Side(Vec3 a, Vec3 b, Vec3 p) { return (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x); }

bool InsideTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c, float tol) {
    // expand by moving p towards the centroid by tol
    Vec3 g = (a + b + c) / 3.0f;
    Vec3 d = g - p;
    d.y = 0;
    float len = std::sqrt(d.x * d.x + d.z * d.z);
    if (len > tol) p = p + d * (tol / len);
    else p = g;
    float s1 = Side(a, b, p), s2 = Side(b, c, p), s3 = Side(c, a, p);
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

bool InsideHex(Vec3 p, float inner) {
    // pointy-topped hexagon: flat sides at x = +-inner and at 60 degrees from them
    for (float deg : {0.0f, 60.0f, 120.0f}) {
        float a = deg * eng::kDeg2Rad;
        if (std::fabs(p.x * std::cos(a) + p.z * std::sin(a)) > inner) return false;
    }
    return true;
}

class EveryMesh : public ::testing::TestWithParam<MeshCase> {
  protected:
    static void SetUpTestSuite() { RegisterIslandArt(); }
    const eng::Mesh& mesh() {
        eng::MeshId id = eng::MeshLibrary::Find(GetParam().name);
        EXPECT_GE(id, 0) << GetParam().name << " is not registered";
        static const eng::Mesh empty;
        const eng::Mesh* m = eng::MeshLibrary::Get(id);
        return m ? *m : empty;
    }
};

TEST_P(EveryMesh, IsRegisteredWithValidTriangles) {
    const eng::Mesh& m = mesh();
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
}

TEST_P(EveryMesh, NormalsAreUnitAndAgreeWithWinding) {
    const eng::Mesh& m = mesh();
    for (const eng::Vertex& v : m.vertices) ASSERT_NEAR(v.normal.Length(), 1.0f, 1e-3f);
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const eng::Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                          &c = m.vertices[m.indices[t + 2]];
        Vec3 n = Vec3::Cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(Vec3::Dot(n, a.normal), 0.0f) << "triangle " << t / 3 << " of " << m.name;
    }
}

TEST_P(EveryMesh, StaysInsideItsRegion) {
    const MeshCase& c = GetParam();
    const eng::Mesh& m = mesh();
    const float tol = 0.05f;
    const Vec3 o{0, 0, 0}, c2{kInnerRadius, 0, -4}, c3{0, 0, -8};
    for (const eng::Vertex& v : m.vertices) {
        Vec3 p = v.position;
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        ASSERT_GE(p.y, c.minY - 1e-3f) << c.name;
        ASSERT_LE(p.y, c.maxY + 1e-3f) << c.name;
        switch (c.region) {
            case Region::Sector:
                ASSERT_TRUE(InsideTriangle(p, o, c2, c3, tol)) << c.name << " at " << p.x << ", " << p.z;
                ASSERT_TRUE(InsideHex(p, kTileTopRadius * 0.866026f + tol)) << c.name << " leaves the grass";
                break;
            case Region::Hex: ASSERT_TRUE(InsideHex(p, kInnerRadius + tol)) << c.name; break;
            case Region::Attached:
                ASSERT_LE(std::sqrt(p.x * p.x + p.z * p.z), 2.45f) << c.name << " at " << p.x << ", " << p.z;
                break;
            case Region::Glow:
                ASSERT_LE(std::fabs(p.x), 4.0f);
                ASSERT_GE(p.z, -tol);
                ASSERT_LE(p.z, 2.5f);
                break;
            case Region::Sea:
                ASSERT_LE(std::fabs(p.x), kSeaPatch * 0.5f + tol);
                ASSERT_LE(std::fabs(p.z), kSeaPatch * 0.5f + tol);
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Island, EveryMesh, ::testing::ValuesIn(AllMeshes()),
                         [](const ::testing::TestParamInfo<MeshCase>& i) {
                             std::string n = i.param.name;
                             std::replace(n.begin(), n.end(), '@', '_');  // "edge_0@lod1" -> "edge_0_lod1"
                             return n;
                         });

TEST(IslandMeshes, RegisteringAgainReplacesInPlace) {
    RegisterIslandArt();
    size_t meshes = eng::MeshLibrary::Count(), materials = eng::MaterialLibrary::Count();
    eng::MeshId houses = eng::MeshLibrary::Find("edge_0");
    RegisterIslandArt();
    EXPECT_EQ(eng::MeshLibrary::Count(), meshes);
    EXPECT_EQ(eng::MaterialLibrary::Count(), materials);
    EXPECT_EQ(eng::MeshLibrary::Find("edge_0"), houses);
}

// The stand-ins of each level, the view scale they are drawn under, and what they may cost: each
// level much lighter than the one before it, and the coarse one within a fixed budget per mesh.
struct StandInLevel {
    int level;
    float belowPixelsPerUnit;
    size_t maxTriangles;  // 0: no fixed budget (the sea: one patch lies under a couple of hundred tiles)
};
const StandInLevel kStandInLevels[] = {
    {1, kFarPixelsPerUnit, 0},
    {2, kCoarsePixelsPerUnit, 40},
};

Vec3 Lowest(const eng::Mesh& m) {
    Vec3 lo{1e9f, 1e9f, 1e9f};
    for (const eng::Vertex& v : m.vertices)
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    return lo;
}
Vec3 Highest(const eng::Mesh& m) {
    Vec3 hi{-1e9f, -1e9f, -1e9f};
    for (const eng::Vertex& v : m.vertices)
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    return hi;
}

// A stand-in is only worth drawing if it is much lighter than what it replaces, and it must cover
// about the same ground and height, or the board would seem to shift as the view zooms out.
TEST(IslandMeshes, FarStandInsAreLighterAndCoverTheSameGround) {
    RegisterIslandArt();
    for (const std::string& name : MeshesWithStandIns()) {
        const eng::Mesh* full = eng::MeshLibrary::Get(eng::MeshLibrary::Find(name));
        ASSERT_NE(full, nullptr) << name;
        EXPECT_EQ(full->lodBelowPixelsPerUnit, 0.0f) << name;
        const eng::Mesh* previous = full;
        for (const StandInLevel& lv : kStandInLevels) {
            SCOPED_TRACE(eng::LodMeshName(name, lv.level));
            const eng::Mesh* far = eng::MeshLibrary::Get(eng::MeshLibrary::Find(eng::LodMeshName(name, lv.level)));
            ASSERT_NE(far, nullptr);
            EXPECT_EQ(far->lodBelowPixelsPerUnit, lv.belowPixelsPerUnit);
            const size_t prevTris = previous->indices.size() / 3, farTris = far->indices.size() / 3;
            if (name.starts_with("tile_base") && lv.level == 1) {
                EXPECT_LT(farTris, prevTris);
            } else {
                EXPECT_LE(farTris * 2, prevTris) << farTris << " of " << prevTris << " triangles";
            }
            if (lv.maxTriangles && name != "sea") {
                EXPECT_LE(farTris, lv.maxTriangles);
            }
            // within a pixel or so at the distance the stand-in is drawn from
            const float tol = 2.0f / lv.belowPixelsPerUnit + 0.5f;
            const Vec3 lo[2] = {Lowest(*full), Lowest(*far)}, hi[2] = {Highest(*full), Highest(*far)};
            EXPECT_NEAR(lo[1].x, lo[0].x, tol);
            EXPECT_NEAR(lo[1].z, lo[0].z, tol);
            EXPECT_NEAR(hi[1].x, hi[0].x, tol);
            EXPECT_NEAR(hi[1].z, hi[0].z, tol);
            EXPECT_NEAR(hi[1].y, hi[0].y, tol);
            previous = far;
        }
    }
}

// Zooming out must step down through the levels: each level's stand-in takes over under a smaller
// view scale than the one before it, and no level is missing (the renderer stops at the first gap).
TEST(IslandMeshes, StandInLevelsStepDownWithoutGaps) {
    RegisterIslandArt();
    EXPECT_LT(kCoarsePixelsPerUnit, kFarPixelsPerUnit);
    for (const std::string& name : MeshesWithStandIns()) {
        SCOPED_TRACE(name);
        float previous = 1e30f;
        for (const StandInLevel& lv : kStandInLevels) {
            eng::MeshId id = eng::MeshLibrary::Find(eng::LodMeshName(name, lv.level));
            ASSERT_GE(id, 0) << "level " << lv.level;
            float below = eng::MeshLibrary::Get(id)->lodBelowPixelsPerUnit;
            EXPECT_LT(below, previous) << "level " << lv.level;
            previous = below;
        }
    }
}

// From far off a feature is known by its colours: the coarse stand-in keeps the full mesh's ground
// colour and raises something of another colour on it, so the board still reads by type.
TEST(IslandMeshes, CoarseFeaturesKeepTheirGroundColour) {
    RegisterIslandArt();
    auto key = [](const eng::Color& c) {
        return (int(std::lround(c.r * 255)) << 16) | (int(std::lround(c.g * 255)) << 8) | int(std::lround(c.b * 255));
    };
    for (int i = 0; i < kProductionTypes; ++i) {
        const std::string name = "edge_" + std::to_string(i);
        SCOPED_TRACE(name);
        const eng::Mesh* full = eng::MeshLibrary::Get(eng::MeshLibrary::Find(name));
        const eng::Mesh* coarse = eng::MeshLibrary::Get(eng::MeshLibrary::Find(eng::LodMeshName(name, 2)));
        ASSERT_NE(full, nullptr);
        ASSERT_NE(coarse, nullptr);
        // the ground patch is the first thing each feature lays down
        ASSERT_FALSE(full->indices.empty());
        ASSERT_FALSE(coarse->indices.empty());
        const int ground = key(full->vertices[full->indices[0]].color);
        EXPECT_EQ(key(coarse->vertices[coarse->indices[0]].color), ground);
        // and something stands on it, in colours other than the ground's
        bool raised = false;
        for (const eng::Vertex& v : coarse->vertices)
            if (v.position.y > kTileTop + 0.5f && key(v.color) != ground) raised = true;
        EXPECT_TRUE(raised);
    }
}

// Each production type is its own model, not a copy of another's.
TEST(IslandMeshes, ProductionFeaturesAreAllDifferent) {
    RegisterIslandArt();
    std::map<std::pair<size_t, int>, std::string> seen;
    for (int i = 0; i < kProductionTypes; ++i) {
        const eng::Mesh* m = eng::MeshLibrary::Get(eng::MeshLibrary::Find("edge_" + std::to_string(i)));
        ASSERT_NE(m, nullptr);
        float top = 0;
        for (const eng::Vertex& v : m->vertices) top = std::max(top, v.position.y);
        auto key = std::make_pair(m->vertices.size(), int(top * 100));
        EXPECT_EQ(seen.count(key), 0u) << m->name << " looks like " << seen[key];
        seen[key] = m->name;
    }
}

TEST(IslandMeshes, TileBaseTopIsFlatGrassAtTileHeight) {
    RegisterIslandArt();
    for (const std::string& name :
         {std::string("tile_base"), eng::LodMeshName("tile_base", 1), eng::LodMeshName("tile_base", 2)}) {
        SCOPED_TRACE(name);
        const eng::Mesh* m = eng::MeshLibrary::Get(eng::MeshLibrary::Find(name));
        ASSERT_NE(m, nullptr);
        int up = 0;
        for (const eng::Vertex& v : m->vertices)
            if (v.normal.y > 0.999f) {
                EXPECT_NEAR(v.position.y, kTileTop, 1e-4f);
                ++up;
            }
        EXPECT_GT(up, 0);
    }
}

// Sea patches are laid side by side: the heights on opposite borders must match.
TEST(IslandMeshes, SeaPatchTilesWithoutSeams) {
    RegisterIslandArt();
    for (const std::string& name : {std::string("sea"), eng::LodMeshName("sea", 1), eng::LodMeshName("sea", 2)}) {
        SCOPED_TRACE(name);
        const eng::Mesh* m = eng::MeshLibrary::Get(eng::MeshLibrary::Find(name));
        ASSERT_NE(m, nullptr);
        const float h = kSeaPatch * 0.5f;
        std::map<int, float> west, east, south, north;
        for (const eng::Vertex& v : m->vertices) {
            const Vec3& p = v.position;
            if (std::fabs(p.x + h) < 1e-3f) west[int(std::lround(p.z * 10))] = p.y;
            if (std::fabs(p.x - h) < 1e-3f) east[int(std::lround(p.z * 10))] = p.y;
            if (std::fabs(p.z + h) < 1e-3f) south[int(std::lround(p.x * 10))] = p.y;
            if (std::fabs(p.z - h) < 1e-3f) north[int(std::lround(p.x * 10))] = p.y;
        }
        ASSERT_FALSE(west.empty());
        ASSERT_EQ(west.size(), east.size());
        for (auto& [z, y] : west) EXPECT_NEAR(y, east[z], 1e-3f) << "z " << z / 10.0f;
        for (auto& [x, y] : south) EXPECT_NEAR(y, north[x], 1e-3f) << "x " << x / 10.0f;
    }
}

TEST(IslandMaterials, EdgeMaterialsDifferAsTheBoardExpects) {
    RegisterIslandArt();
    auto get = [](const char* n) {
        const eng::Material* m = eng::MaterialLibrary::Get(eng::MaterialLibrary::Find(n));
        EXPECT_NE(m, nullptr) << n;
        static const eng::Material none;
        return m ? *m : none;
    };
    eng::Material normal = get("edge_normal"), high = get("edge_highlight"), grey = get("edge_grey");
    EXPECT_EQ(normal.saturation, 1.0f);
    EXPECT_EQ(grey.saturation, 0.0f);
    float nb =
        normal.color.r + normal.color.g + normal.color.b + normal.emission.r + normal.emission.g + normal.emission.b;
    float hb = high.color.r + high.color.g + high.color.b + high.emission.r + high.emission.g + high.emission.b;
    EXPECT_GT(hb, nb) << "highlight must be brighter than normal";
    EXPECT_FALSE(get("tile").transparent);
    EXPECT_FALSE(get("sea").transparent);
    EXPECT_TRUE(get("marker").transparent);
    EXPECT_TRUE(get("marker_buildable").transparent);
    EXPECT_TRUE(get("marker_glow_red").unlit);
    eng::Material glow = get("glow");
    EXPECT_TRUE(glow.transparent);
    EXPECT_TRUE(glow.unlit);
    EXPECT_GT(glow.color.r, 0.8f);
    EXPECT_LT(glow.color.g, 0.5f);
    EXPECT_LT(glow.color.b, 0.5f);
}

}  // namespace
