/*
 * Checks that meshes survive being written to the baked byte format and read back, that broken
 * bytes are refused, and that the baked file in the tree is current. A small hand-made mesh feeds
 * both the round trip and the damage cases; the latter overwrite bytes at fixed offsets worked out
 * from that mesh's layout. The last test simplifies the source features again and compares them
 * with the file, corner by corner, through the same helper as the round trip.
 */
#include "content/meshes/BakedMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "content/meshes/IslandArt.h"
#include "content/meshes/Simplify.h"

namespace {

using island_art::ReadBakedMeshes;
using island_art::WriteBakedMeshes;

// Two triangles sharing an edge in one colour (4 corners), and one of another colour.
eng::Mesh Fixture() {
    eng::Mesh m;
    m.name = "edge_test";
    // Adds a new vertex for each corner and shares none, so the indices run 0 to 8 in order and
    // any sharing found later is the writer's work.
    auto add = [&](eng::Vec3 p, eng::Color c) {
        eng::Vertex v;
        v.position = p;
        v.color = c;
        m.indices.push_back(uint32_t(m.vertices.size()));
        m.vertices.push_back(v);
    };
    const eng::Color green{0.2f, 0.6f, 0.2f, 1}, red{1.2f, 0, 0, 1};  // brighter than the material
    add({0, 0, 0}, green), add({0, 0, 1}, green), add({1, 0, 0}, green);
    add({1, 0, 0}, green), add({0, 0, 1}, green), add({1, 0.5f, 1}, green);
    add({0, 1, 0}, red), add({0, 1, 1}, red), add({1, 1, 0}, red);
    return m;
}

// Same triangles in the same order, in the same colours.
void ExpectSameSurface(const eng::Mesh& a, const eng::Mesh& b) {
    ASSERT_EQ(a.indices.size(), b.indices.size()) << a.name;
    for (size_t i = 0; i < a.indices.size(); ++i) {
        // Corners are compared through the indices because welding renumbers the vertices: 9 in
        // the fixture, 7 once read back.
        const eng::Vertex& u = a.vertices[a.indices[i]];
        const eng::Vertex& v = b.vertices[b.indices[i]];
        EXPECT_EQ(u.position.x, v.position.x) << a.name << " corner " << i;
        EXPECT_EQ(u.position.y, v.position.y) << a.name << " corner " << i;
        EXPECT_EQ(u.position.z, v.position.z) << a.name << " corner " << i;
        EXPECT_EQ(u.color, v.color) << a.name << " corner " << i;
        // Positions and colours must match exactly, but normals only nearly: a stored corner has
        // no room for one, so reading works it out again from the triangle.
        EXPECT_NEAR(u.normal.x, v.normal.x, 1e-4f) << a.name;
        EXPECT_NEAR(u.normal.y, v.normal.y, 1e-4f) << a.name;
        EXPECT_NEAR(u.normal.z, v.normal.z, 1e-4f) << a.name;
    }
}

TEST(BakedMeshes, RoundTripWeldsSharedCornersAndFlatShadesAgain) {
    eng::Mesh m = Fixture();
    // Flat-shaded as the simplifier leaves it.
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        // Indexing the vertices by t directly works only because the fixture's indices are 0, 1, 2
        // and so on. The two green triangles get different normals, yet their shared corners must
        // still weld.
        eng::Vertex* v[3] = {&m.vertices[t], &m.vertices[t + 1], &m.vertices[t + 2]};
        const eng::Vec3 n = eng::Vec3::Cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
        for (eng::Vertex* k : v) k->normal = n.Normalized();
    }
    std::string bytes;
    ASSERT_TRUE(WriteBakedMeshes({m}, bytes));
    // 4 green corners + 3 red ones, not 9: the two green triangles share two.
    const size_t header = 12 + 2 + m.name.size() + 1 + 2 * 16 + 8;
    // With the 9-letter name the header is 64 bytes. Seven corners of 13 bytes (three floats and a
    // colour index) and three triangles of 6 (three 16-bit indices) make 173 in all.
    EXPECT_EQ(bytes.size(), header + 7 * 13 + 3 * 6);
    std::vector<eng::Mesh> back;
    std::string error;
    ASSERT_TRUE(ReadBakedMeshes(bytes, back, error)) << error;
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "edge_test");
    ExpectSameSurface(m, back[0]);
}

struct Damage {
    // Becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    std::function<void(std::string&)> apply;
    std::string says;  // in the reason given
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsRefusedWithAReasonAndNothingKept) {
    std::string bytes;
    ASSERT_TRUE(WriteBakedMeshes({Fixture(), Fixture()}, bytes));
    GetParam().apply(bytes);
    // Starts with a mesh in it, so the emptiness check below proves that a refused read clears old
    // contents too.
    std::vector<eng::Mesh> out = {Fixture()};
    std::string error;
    EXPECT_FALSE(ReadBakedMeshes(bytes, out, error));
    EXPECT_TRUE(out.empty());
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// Writes the lowest byte first, the file's order, whatever the host's own.
void SetU32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}
// Where the first mesh's parts lie in the fixture's file.
constexpr size_t kColours = 12 + 2 + 9 + 1;    // the first colour's red
// For this fixture the offsets come to 24 for the colours, 56 for the counts, 64 for the corners
// and 155 for the triangles. Changing the fixture's name, colours or corners moves them.
constexpr size_t kCounts = kColours + 2 * 16;  // the corner count, then the triangle count
constexpr size_t kCorners = kCounts + 8;       // the first corner's x
constexpr size_t kTriangles = kCorners + 7 * 13;

INSTANTIATE_TEST_SUITE_P(
    Bytes, DamagedFile,
    ::testing::Values(
        Damage{"Empty", [](std::string& s) { s.clear(); }, "not a baked"},
        Damage{"WrongMagic", [](std::string& s) { s[0] = 'X'; }, "not a baked"},
        Damage{"NewerVersion", [](std::string& s) { SetU32(s, 4, 2); }, "version"},
        Damage{"HugeMeshCount", [](std::string& s) { SetU32(s, 8, 0xFFFFFFFFu); }, "mesh count"},
        Damage{"CutInTheSecondMesh", [](std::string& s) { s.resize(s.size() - 5); }, "larger than the file"},
        Damage{"CutInAName", [](std::string& s) { s.resize(15); }, "in a name"},
        Damage{"ExtraBytes", [](std::string& s) { s += "x"; }, "after the last"},
        Damage{"CornerCountPastTheEnd", [](std::string& s) { SetU32(s, kCounts, 60000); }, "larger than the file"},
        Damage{"TriangleCountPastTheEnd", [](std::string& s) { SetU32(s, kCounts + 4, 0x7FFFFFFF); },
               "larger than the file"},
        Damage{"IndexPastTheCorners", [](std::string& s) { s[kTriangles] = char(7); }, "past its mesh's corners"},
        Damage{"ColourPastTheColours", [](std::string& s) { s[kCorners + 12] = char(2); }, "past its mesh's colours"},
        Damage{"ColourNotANumber",
               [](std::string& s) {
                   // A finite value above 1, like the fixture's 1.2 red, is accepted; an infinite
                   // one is not.
                   const float inf = INFINITY;
                   std::memcpy(&s[kColours], &inf, 4);
               },
               "colour that is not"},
        Damage{"CornerNotANumber",
               [](std::string& s) {
                   const float nan = std::nanf("");
                   std::memcpy(&s[kCorners], &nan, 4);
               },
               "not a finite point"}),
    [](const auto& info) { return info.param.name; });

// The browser draws the file in the sources; it must be what the simplifier makes of today's
// features (remade by orvale_bake_meshes when they change).
TEST(BakedMeshes, FileInTheSourcesIsWhatTheSimplifierMakes) {
    if (!island_art::CanSimplify()) GTEST_SKIP() << "no simplifier in this build";
    std::ifstream in(std::string(ORVALE_SOURCE_DIR) + "/content/meshes/edges_simplified.bin", std::ios::binary);
    ASSERT_TRUE(in) << "content/meshes/edges_simplified.bin is missing";
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<eng::Mesh> baked;
    std::string error;
    ASSERT_TRUE(ReadBakedMeshes(text.str(), baked, error)) << error;
    const std::vector<eng::Mesh> sources = SimplifiedEdgeFeatureSources();
    ASSERT_EQ(baked.size(), sources.size());
    size_t fullTriangles = 0, bakedTriangles = 0;
    for (size_t i = 0; i < sources.size(); ++i) {
        EXPECT_EQ(baked[i].name, sources[i].name);
        // Meshes pair up by position, so the file must keep the order of the sources.
        ExpectSameSurface(SimplifyEdgeFeature(sources[i]), baked[i]);
        fullTriangles += sources[i].indices.size() / 3;
        bakedTriangles += baked[i].indices.size() / 3;
    }
    // The baked total must be under a quarter of the full one; a single feature may exceed that
    // share.
    EXPECT_LT(bakedTriangles * 4, fullTriangles);
}

}  // namespace
