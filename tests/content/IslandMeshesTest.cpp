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
            far.push_back({eng::LodMeshName(c.name, 1), c.region, c.minY, c.maxY});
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

// A stand-in is only worth drawing if it is much lighter than its mesh, and it must cover about
// the same ground and height, or the board would seem to shift as the view zooms out.
TEST(IslandMeshes, FarStandInsAreLighterAndCoverTheSameGround) {
    RegisterIslandArt();
    for (const std::string& name : MeshesWithStandIns()) {
        SCOPED_TRACE(name);
        const eng::Mesh* full = eng::MeshLibrary::Get(eng::MeshLibrary::Find(name));
        const eng::Mesh* far = eng::MeshLibrary::Get(eng::MeshLibrary::Find(eng::LodMeshName(name, 1)));
        ASSERT_NE(full, nullptr);
        ASSERT_NE(far, nullptr);
        EXPECT_EQ(full->lodBelowPixelsPerUnit, 0.0f);
        EXPECT_EQ(far->lodBelowPixelsPerUnit, kFarPixelsPerUnit);
        const size_t fullTris = full->indices.size() / 3, farTris = far->indices.size() / 3;
        if (name.starts_with("tile_base")) {
            EXPECT_LT(farTris, fullTris);
        } else {
            EXPECT_LE(farTris * 2, fullTris) << farTris << " of " << fullTris << " triangles";
        }
        Vec3 lo[2] = {{1e9f, 1e9f, 1e9f}, {1e9f, 1e9f, 1e9f}}, hi[2] = {{-1e9f, -1e9f, -1e9f}, {-1e9f, -1e9f, -1e9f}};
        const eng::Mesh* both[2] = {full, far};
        for (int k = 0; k < 2; ++k)
            for (const eng::Vertex& v : both[k]->vertices) {
                lo[k] = {std::min(lo[k].x, v.position.x), std::min(lo[k].y, v.position.y), std::min(lo[k].z, v.position.z)};
                hi[k] = {std::max(hi[k].x, v.position.x), std::max(hi[k].y, v.position.y), std::max(hi[k].z, v.position.z)};
            }
        // within a pixel or so at the distance the stand-in is drawn from
        const float tol = 2.0f / kFarPixelsPerUnit + 0.5f;
        EXPECT_NEAR(lo[1].x, lo[0].x, tol);
        EXPECT_NEAR(lo[1].z, lo[0].z, tol);
        EXPECT_NEAR(hi[1].x, hi[0].x, tol);
        EXPECT_NEAR(hi[1].z, hi[0].z, tol);
        EXPECT_NEAR(hi[1].y, hi[0].y, tol);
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
    const eng::Mesh* m = eng::MeshLibrary::Get(eng::MeshLibrary::Find("tile_base"));
    ASSERT_NE(m, nullptr);
    int up = 0;
    for (const eng::Vertex& v : m->vertices)
        if (v.normal.y > 0.999f) {
            EXPECT_NEAR(v.position.y, kTileTop, 1e-4f);
            ++up;
        }
    EXPECT_GT(up, 0);
}

// Sea patches are laid side by side: the heights on opposite borders must match.
TEST(IslandMeshes, SeaPatchTilesWithoutSeams) {
    RegisterIslandArt();
    for (const std::string& name : {std::string("sea"), eng::LodMeshName("sea", 1)}) {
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
    float nb = normal.color.r + normal.color.g + normal.color.b + normal.emission.r + normal.emission.g + normal.emission.b;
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
