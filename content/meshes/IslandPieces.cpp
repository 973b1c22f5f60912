// Special buildings, the castle, the tile base, the sea and the board markers.
#include <cmath>
#include <string>
#include <vector>

#include "content/meshes/EdgeFeatures.h"
#include "content/meshes/IslandArt.h"
#include "content/meshes/Palette.h"

namespace island_art {
namespace {

namespace pal = palette;

Vec3 G(float x, float z, float y = 0) { return {x, kTileTop + y, z}; }

// A coin standing on its rim, facing +x.
void StandingCoin(MeshBuilder& b, Vec3 centre, float r) {
    Quat face = Quat::AngleAxis(90, {0, 0, 1});  // prism axis y -> x
    b.Prism({centre - Vec3{0.08f, 0, 0}, face, {1, 1, 1}}, r, r, 0.16f, 12, pal::kGoldDark, pal::kGold, true);
    b.Prism({centre + Vec3{0.08f, 0, 0}, face, {1, 1, 1}}, r * 0.6f, r * 0.6f, 0.04f, 12, pal::kGoldLight,
            pal::kGoldLight);
}

void Flag(MeshBuilder& b, Vec3 base, float h, Color cloth) {
    b.Prism({base, Quat{}, {1, 1, 1}}, 0.05f, 0.05f, h, 4, pal::kStoneDark, pal::kStoneDark);
    Vec3 t = base + Vec3{0, h, 0};
    b.TriTwoSided(t, t + Vec3{0, -0.55f, 0}, t + Vec3{0.9f, -0.25f, 0}, cloth);
}

void Tower(MeshBuilder& b, Vec3 base, float r, float h, Color wall, Color roof, bool flag) {
    b.Prism({base, Quat{}, {1, 1, 1}}, r, r * 0.92f, h, 8, wall, Shade(wall, 0.95f), false, 22.5f);
    b.Prism({base + Vec3{0, h, 0}, Quat{}, {1, 1, 1}}, r * 1.12f, r * 1.12f, 0.25f, 8, Shade(wall, 0.9f), wall, true,
            22.5f);
    b.Prism({base + Vec3{0, h + 0.25f, 0}, Quat{}, {1, 1, 1}}, r * 1.15f, 0, r * 1.7f, 8, roof, roof, true, 22.5f);
    if (flag) Flag(b, base + Vec3{0, h + 0.25f + r * 1.55f, 0}, 1.0f, pal::kRoofRed);
}

}  // namespace

eng::Mesh BuildTaxCollector() {
    MeshBuilder b = SectorBuilder("special_tax");
    SectorPatch(b, Hex(0xD8CCB0));
    const Color wall = Hex(0xF7E7C6), roof = Hex(0x2E7D6B);
    // the collector's house with a hipped roof
    b.Box({G(3.7f, 0), Quat{}, {2.2f, 1.5f, 2.2f}}, wall);
    b.Prism({G(3.7f, 0, 1.5f), Yaw(45), {1, 1, 1}}, 1.75f, 0, 1.4f, 4, roof, roof, true);
    b.Box({G(4.8f, 0.45f), Quat{}, {0.08f, 0.9f, 0.5f}}, pal::kWood);
    b.Box({G(4.8f, -0.5f, 0.7f), Quat{}, {0.08f, 0.4f, 0.4f}}, pal::kWindow);
    // the counter with its striped awning, out towards the edge
    b.Box({G(5.35f, 0), Quat{}, {0.7f, 0.75f, 1.8f}}, pal::kWoodLight);
    for (int i = 0; i < 4; ++i)
        b.Box({G(5.45f, -0.7f + 0.47f * float(i), 1.5f), Quat::AngleAxis(-18, {0, 0, 1}), {1.0f, 0.1f, 0.47f}},
              (i % 2) ? pal::kWhite : pal::kRoofRed);
    // a big coin on a post, and sacks of coins
    b.Box({G(5.9f, 1.35f), Quat{}, {0.14f, 2.1f, 0.14f}}, pal::kWood);
    StandingCoin(b, G(6.0f, 1.35f, 2.45f), 0.62f);
    b.Ball({G(5.6f, -1.55f, 0.3f), Quat{}, {0.38f, 0.36f, 0.38f}}, Hex(0xC89B5C), 0, 0.1f, 3);
    b.Ball({G(5.9f, -1.55f, 0.75f), Quat{}, {0.2f, 0.12f, 0.2f}}, pal::kGold);
    return b.Finish();
}

eng::Mesh BuildBank() {
    MeshBuilder b = SectorBuilder("special_bank");
    SectorPatch(b, Hex(0xE2DDD2));
    const Color marble = Hex(0xF4F1EA), step = Hex(0xCFC8BA), roof = Hex(0x3FA3A0);
    b.Box({G(4.3f, 0), Quat{}, {3.3f, 0.25f, 2.7f}}, step, Shade(step, 1.05f));
    b.Box({G(4.3f, 0, 0.25f), Quat{}, {3.0f, 0.2f, 2.4f}}, step, marble);
    b.Box({G(3.95f, 0, 0.45f), Quat{}, {2.0f, 1.7f, 2.1f}}, Hex(0xE9E2D3));  // the hall
    for (int i = 0; i < 4; ++i)
        b.Prism({G(5.35f, -0.84f + 0.56f * float(i), 0.45f), Quat{}, {1, 1, 1}}, 0.17f, 0.15f, 1.7f, 8, marble, marble);
    b.Box({G(4.3f, 0, 2.15f), Quat{}, {3.1f, 0.35f, 2.5f}}, marble, Shade(marble, 0.95f));
    // the pediment faces the edge: ridge along x
    b.Gable({G(4.3f, 0, 2.5f), Yaw(90), {2.5f, 0.95f, 3.1f}}, roof, marble);
    StandingCoin(b, G(5.9f, 0, 2.85f), 0.38f);
    b.Box({G(5.12f, 0, 0.45f), Quat{}, {0.06f, 1.1f, 0.6f}}, pal::kGoldDark);  // the door
    return b.Finish();
}

eng::Mesh BuildArchitectTower() {
    MeshBuilder b = SectorBuilder("special_tower");
    SectorPatch(b, Hex(0xCFC6B4));
    const Color stone = Hex(0xD8CDB8), roof = Hex(0x6A4FC4);
    b.Prism({G(4.2f, 0), Quat{}, {1, 1, 1}}, 1.45f, 1.45f, 0.3f, 8, pal::kStoneDark, pal::kStone, false, 22.5f);
    b.Prism({G(4.2f, 0, 0.3f), Quat{}, {1, 1, 1}}, 1.2f, 1.0f, 5.0f, 8, stone, stone, false, 22.5f);
    b.Prism({G(4.2f, 0, 5.3f), Quat{}, {1, 1, 1}}, 1.3f, 1.3f, 0.35f, 8, Shade(stone, 0.9f), stone, true, 22.5f);
    b.Prism({G(4.2f, 0, 5.65f), Quat{}, {1, 1, 1}}, 1.38f, 0, 2.3f, 8, roof, roof, true, 22.5f);
    Flag(b, G(4.2f, 0, 7.8f), 1.0f, pal::kGold);
    // windows spiralling up and a door
    for (int i = 0; i < 3; ++i) {
        float a = -25.0f + 45.0f * float(i);
        Vec3 p = G(4.2f, 0, 1.5f + 1.3f * float(i)) + Yaw(a) * Vec3{1.08f, 0, 0};
        b.Box({p, Yaw(a), {0.12f, 0.55f, 0.32f}}, Hex(0x3B3550));
    }
    b.Box({G(5.25f, 0, 0.3f), Quat{}, {0.12f, 1.0f, 0.55f}}, pal::kWood);
    // a drawing board and a scroll: the architect's tools
    b.Box({G(2.6f, 0.5f), Quat::AngleAxis(-20, {0, 0, 1}), {0.08f, 0.9f, 0.7f}}, pal::kWoodLight);
    b.Prism({G(2.75f, -0.6f, 0.1f), Quat::AngleAxis(90, {1, 0, 0}), {1, 1, 1}}, 0.12f, 0.12f, 0.6f, 6, pal::kCream,
            pal::kCream, true);
    return b.Finish();
}

// The castle stands in the middle of its tile, leaving the sectors of its house edges free. It
// is modelled for the orientation it has before the board turns it half round: towers reach into
// the sectors at 60, 180 and 300 degrees (local), the gate faces north so it ends up facing south.
eng::Mesh BuildCastle() {
    MeshBuilder b("castle");
    b.SetFloor(kTileTop);
    const Color wall = Hex(0xCFC2A8), wallDark = Hex(0xA89A80), keep = Hex(0xE6DCC6);
    const float towerDist = 2.55f;
    Vec3 towers[3];
    for (int i = 0; i < 3; ++i) {
        float a = (60.0f + 120.0f * float(i)) * eng::kDeg2Rad;
        towers[i] = G(std::cos(a) * towerDist, std::sin(a) * towerDist);
    }
    // a cobbled yard under it all
    b.Prism({G(0, 0), Quat{}, {1, 1, 1}}, 2.2f, 2.2f, 0.08f, 6, palette::kStone, Hex(0xD9D0BF), false, 30);
    // walls between the towers
    for (int i = 0; i < 3; ++i) {
        Vec3 a = towers[i], c = towers[(i + 1) % 3];
        Vec3 m = (a + c) * 0.5f, d = c - a;
        float yaw = -std::atan2(d.z, d.x) * eng::kRad2Deg;
        float len = std::sqrt(d.x * d.x + d.z * d.z);
        b.Box({m, Yaw(yaw), {len, 1.7f, 0.55f}}, wall, wallDark);
        for (int k = 0; k < 6; ++k) {
            Vec3 p = a + d * ((float(k) + 0.5f) / 6.0f) + Vec3{0, 1.7f, 0};
            b.Box({p, Yaw(yaw), {0.36f, 0.32f, 0.6f}}, wall);
        }
    }
    for (int i = 0; i < 3; ++i) Tower(b, towers[i], 0.78f, 3.6f, wall, palette::kRoofBlue, i == 1);
    // the keep: a six-sided hall with a crown of battlements and a tall roofed turret
    b.Prism({G(0, 0), Quat{}, {1, 1, 1}}, 1.55f, 1.45f, 4.0f, 6, keep, wallDark, false, 0);
    for (int k = 0; k < 6; ++k) {
        float a = 60.0f * float(k);
        b.Box({G(0, 0, 4.0f) + Yaw(a) * Vec3{1.35f, 0, 0}, Yaw(a), {0.35f, 0.4f, 0.55f}}, keep);
    }
    Tower(b, G(0, 0, 4.0f), 0.75f, 1.6f, keep, palette::kRoofRed, true);
    // the gate and windows on the north face
    b.Box({G(0, 1.32f), Quat{}, {0.9f, 1.35f, 0.3f}}, Hex(0x6B4A32));
    b.Box({G(0, 1.3f, 1.35f), Quat{}, {1.1f, 0.2f, 0.32f}}, wallDark);
    for (float x : {-0.7f, 0.7f}) b.Box({G(x, 1.28f, 2.4f), Quat{}, {0.28f, 0.5f, 0.3f}}, Hex(0x3B3550));
    return b.Finish();
}

eng::Mesh BuildTileBase(bool special, bool far) {
    const std::string name = special ? "tile_base_special" : "tile_base";
    MeshBuilder b(far ? eng::LodMeshName(name, 1) : name);
    b.SetFar(far);
    const float top = kTileTop, rim = 0.32f, rTop = kTileTopRadius, rOut = kOuterRadius - 0.1f;
    const float bottom = kTileBottom;
    auto corner = [](float r, int i, float y) {
        float a = (90.0f - 60.0f * float(i)) * eng::kDeg2Rad;
        return Vec3{std::cos(a) * r, y, std::sin(a) * r};
    };
    Vec3 c{0, top, 0};
    Vec3 inside{0, (top + bottom) * 0.5f, 0};
    // grass top: an inner hexagon and a ring of slightly varied facets
    const float rIn = rTop * 0.55f;
    for (int i = 0; i < 6; ++i) {
        int j = (i + 1) % 6;
        Color g1 = Color::Lerp(palette::kGrass, palette::kGrassLight, Noise(7, uint32_t(i)) * 0.6f);
        b.TriFacing(c, corner(rIn, i, top), corner(rIn, j, top), g1, {0, 1, 0});
        Color g2 = Color::Lerp(palette::kGrass, palette::kGrassLight, Noise(9, uint32_t(i)));
        Color g3 = Color::Lerp(palette::kGrassDark, palette::kGrass, 0.5f + 0.5f * Noise(11, uint32_t(i)));
        Color ringCol = special ? palette::kStone : g2;
        Color ringCol2 = special ? Shade(palette::kStone, 0.92f) : g3;
        if (special) {
            b.TriFacing(corner(rIn, i, top), corner(rTop, i, top), corner(rTop, j, top), ringCol, {0, 1, 0});
            b.TriFacing(corner(rIn, i, top), corner(rTop, j, top), corner(rIn, j, top), ringCol2, {0, 1, 0});
        } else {
            b.TriFacing(corner(rIn, i, top), corner(rTop, i, top), corner(rTop, j, top), g2, {0, 1, 0});
            b.TriFacing(corner(rIn, i, top), corner(rTop, j, top), corner(rIn, j, top), g3, {0, 1, 0});
        }
        // bevel, then the earthy side with a sandy band above the waterline
        Color bevel = special ? palette::kStoneDark : palette::kGrassDark;
        b.QuadOut(corner(rTop, i, top), corner(rTop, j, top), corner(rOut, j, top - rim), corner(rOut, i, top - rim),
                  bevel, inside);
        const float earthTop = top - rim, sandTop = kSeaLevel + kSeaSwell + 0.1f, sandBottom = kSeaLevel - 0.1f;
        b.QuadOut(corner(rOut, i, earthTop), corner(rOut, j, earthTop), corner(rOut, j, sandTop),
                  corner(rOut, i, sandTop), special ? palette::kStoneDark : palette::kEarth, inside);
        b.QuadOut(corner(rOut, i, sandTop), corner(rOut, j, sandTop), corner(rOut, j, sandBottom),
                  corner(rOut, i, sandBottom), palette::kSand, inside);
        if (far) continue;  // the foot stands in the sea: from far off the water hides it
        b.QuadOut(corner(rOut, i, sandBottom), corner(rOut, j, sandBottom), corner(rOut - 0.2f, j, bottom),
                  corner(rOut - 0.2f, i, bottom), palette::kEarthDark, inside);
    }
    return b.Finish();
}

// The whole board in view: a flat hexagon out to the rim and one slanted side per edge running
// from the grass down into the sea, earthy at the top and sandy where it meets the water.
eng::Mesh BuildTileBaseCoarse(bool special) {
    MeshBuilder b(eng::LodMeshName(special ? "tile_base_special" : "tile_base", 2));
    b.SetFar(true);
    const float top = kTileTop, rTop = kTileTopRadius, rOut = kOuterRadius - 0.1f, foot = kSeaLevel - 0.1f;
    auto corner = [](float r, int i, float y) {
        float a = (90.0f - 60.0f * float(i)) * eng::kDeg2Rad;
        return Vec3{std::cos(a) * r, y, std::sin(a) * r};
    };
    // the paved rim of a special tile averages out with its grass at this size
    const Color grass = special ? Color::Lerp(palette::kGrass, palette::kStone, 0.5f) : palette::kGrass;
    std::vector<Vec3> hex;
    for (int i = 0; i < 6; ++i) hex.push_back(corner(rTop, i, top));
    b.FlatPoly(hex, grass);
    const Vec3 inside{0, (top + foot) * 0.5f, 0};
    const Color upper = special ? palette::kStoneDark : palette::kEarth;
    for (int i = 0; i < 6; ++i) {
        int j = (i + 1) % 6;
        size_t first = b.mesh().vertices.size();
        b.QuadOut(corner(rTop, i, top), corner(rTop, j, top), corner(rOut, j, foot), corner(rOut, i, foot), upper,
                  inside);
        eng::Mesh& m = b.mutableMesh();
        for (size_t k = first; k < m.vertices.size(); ++k)
            if (m.vertices[k].position.y < top - 0.01f) m.vertices[k].color = palette::kSand;
    }
    return b.Finish();
}

namespace {
// A square of sea kSeaPatch wide, centred on the origin, whose waves repeat at its borders so
// patches laid side by side join without seams. n: facets along a side (the waves repeat over the
// patch whatever n is).
eng::Mesh SeaPatch(std::string name, int n) {
    MeshBuilder b(std::move(name));
    const float cell = kSeaPatch / float(n), h0 = -kSeaPatch * 0.5f;
    const float tau = 2.0f * eng::kPi;
    auto height = [&](int i, int j) {
        float u = float(i) / float(n), v = float(j) / float(n);
        return kSeaLevel +
               kSeaSwell * (0.47f * std::sin(tau * (2 * u + v)) + 0.33f * std::sin(tau * (3 * v - u) + 1.3f) +
                            0.2f * std::sin(tau * (5 * u + 4 * v) + 0.4f));
    };
    auto P = [&](int i, int j) { return Vec3{h0 + cell * float(i), height(i, j), h0 + cell * float(j)}; };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            Vec3 a = P(i, j), c = P(i + 1, j), d = P(i + 1, j + 1), e = P(i, j + 1);
            float t1 = eng::Clamp01(((a.y + c.y + d.y) / 3.0f - kSeaLevel) / (1.4f * kSeaSwell) + 0.5f);
            float t2 = eng::Clamp01(((a.y + d.y + e.y) / 3.0f - kSeaLevel) / (1.4f * kSeaSwell) + 0.5f);
            Color c1 = Color::Lerp(palette::kSeaDeep, palette::kSeaLight, t1);
            Color c2 = Color::Lerp(palette::kSeaDeep, palette::kSeaLight, t2);
            if ((i + j) % 2) {
                b.TriFacing(a, c, d, c1, {0, 1, 0});
                b.TriFacing(a, d, e, c2, {0, 1, 0});
            } else {
                b.TriFacing(a, c, e, c1, {0, 1, 0});
                b.TriFacing(c, d, e, c2, {0, 1, 0});
            }
        }
    return b.Finish();
}
}  // namespace

// Far off, half as many facets; for the whole board, a quarter.
eng::Mesh BuildSeaPatch(bool far) {
    return SeaPatch(far ? eng::LodMeshName("sea", 1) : std::string("sea"), far ? 12 : 24);
}
eng::Mesh BuildSeaPatchCoarse() { return SeaPatch(eng::LodMeshName("sea", 2), 6); }

// The buildable cell: a soft white hexagon outline over a faint fill, lying just above y = 0.
eng::Mesh BuildMarkerBuildable() {
    MeshBuilder b("marker_buildable");
    auto corner = [](float r, int i, float y) {
        float a = (90.0f - 60.0f * float(i)) * eng::kDeg2Rad;
        return Vec3{std::cos(a) * r, y, std::sin(a) * r};
    };
    const float y = 0.08f, r0 = 6.2f, r1 = 7.2f;
    const Color fill = Hex(0xFFFFFF, 0.22f), line = Hex(0xFFFFFF, 0.9f), soft = Hex(0xFFFFFF, 0.0f);
    for (int i = 0; i < 6; ++i) {
        int j = (i + 1) % 6;
        b.TriFacing({0, y, 0}, corner(r0 - 0.5f, i, y), corner(r0 - 0.5f, j, y), fill, {0, 1, 0});
        // a fading inner lip, then the bright band
        b.TriFacing(corner(r0 - 0.5f, i, y), corner(r0, i, y), corner(r0, j, y), Color::Lerp(fill, line, 0.4f),
                    {0, 1, 0});
        b.TriFacing(corner(r0 - 0.5f, i, y), corner(r0, j, y), corner(r0 - 0.5f, j, y), fill, {0, 1, 0});
        b.TriFacing(corner(r0, i, y), corner(r1, i, y), corner(r1, j, y), line, {0, 1, 0});
        b.TriFacing(corner(r0, i, y), corner(r1, j, y), corner(r0, j, y), line, {0, 1, 0});
        b.TriFacing(corner(r1, i, y), corner(r1 + 0.35f, i, y), corner(r1 + 0.35f, j, y), soft, {0, 1, 0});
        b.TriFacing(corner(r1, i, y), corner(r1 + 0.35f, j, y), corner(r1, j, y), line, {0, 1, 0});
    }
    return b.Finish();
}

// The mismatch glow on one edge: the marker hangs kGlowDrop under the edge's anchor (which lies
// on the grass at the edge's midpoint) and looks at the tile's centre (+z), so the edge runs along
// x. A red band on the grass and a curtain fading upwards.
eng::Mesh BuildMarkerGlow() {
    MeshBuilder b("marker_glow");
    const float half = 3.6f, lift = kGlowDrop + 0.1f;
    const Color solid = Hex(0xFF2A2A, 0.85f), clear = Hex(0xFF2A2A, 0.0f), ground = Hex(0xFF4A3A, 0.6f);
    const int segs = 6;
    for (int i = 0; i < segs; ++i) {
        float x0 = -half + 2 * half * float(i) / float(segs), x1 = -half + 2 * half * float(i + 1) / float(segs);
        float taper0 = 1.0f - std::fabs(x0) / half * 0.5f, taper1 = 1.0f - std::fabs(x1) / half * 0.5f;
        Vec3 a{x0, lift, 0}, c{x1, lift, 0};
        Vec3 a2{x0, lift + 2.4f * taper0, 0}, c2{x1, lift + 2.4f * taper1, 0};
        b.TriTwoSided(a, c, c2, solid);
        b.TriTwoSided(a, c2, a2, solid);
        // fade: the top vertices are clear
        eng::Mesh& m = b.mutableMesh();
        for (size_t k = m.vertices.size() - 12; k < m.vertices.size(); ++k)
            if (m.vertices[k].position.y > lift + 0.01f) m.vertices[k].color = clear;
        Vec3 g0{x0, lift, 1.6f * taper0}, g1{x1, lift, 1.6f * taper1};
        b.TriFacing(a, c, g1, ground, {0, 1, 0});
        b.TriFacing(a, g1, g0, ground, {0, 1, 0});
        for (size_t k = m.vertices.size() - 6; k < m.vertices.size(); ++k)
            if (m.vertices[k].position.z > 0.01f) m.vertices[k].color = clear;
    }
    return b.Finish();
}

// The connection hint: a fat double chevron pointing along +z (the marker looks at the open
// edge's tile), floating a little.
eng::Mesh BuildMarkerConnection() {
    MeshBuilder b("marker_connection");
    const Color col = Hex(0xFFF176, 0.95f), side = Hex(0xF2B531, 0.95f);
    auto chevron = [&](float z0, float scale) {
        const float w = 1.7f * scale, t = 0.65f * scale, h = 0.35f, y = 0.4f;
        // outline of one arm pair, pointing to +z
        Vec3 tip{0, y, z0 + 1.2f * scale}, tipIn{0, y, z0 + 1.2f * scale - t * 1.4f};
        Vec3 l{-w, y, z0 - 0.4f * scale}, lIn{-w + t, y, z0 - 0.4f * scale};
        Vec3 r{w, y, z0 - 0.4f * scale}, rIn{w - t, y, z0 - 0.4f * scale};
        Vec3 up{0, h, 0};
        // top faces
        b.TriFacing(l + up, tip + up, tipIn + up, col, {0, 1, 0});
        b.TriFacing(l + up, tipIn + up, lIn + up, col, {0, 1, 0});
        b.TriFacing(r + up, tip + up, tipIn + up, col, {0, 1, 0});
        b.TriFacing(r + up, tipIn + up, rIn + up, col, {0, 1, 0});
        // walls around the outline
        Vec3 ring[6] = {l, tip, r, rIn, tipIn, lIn};
        // the outline runs clockwise seen from above, so outside is on the left of each side
        for (int i = 0; i < 6; ++i) {
            Vec3 p = ring[i], q = ring[(i + 1) % 6];
            Vec3 out{-(q.z - p.z), 0, q.x - p.x};
            b.TriFacing(p, q, q + up, side, out);
            b.TriFacing(p, q + up, p + up, side, out);
        }
    };
    chevron(0.0f, 1.0f);
    chevron(-1.5f, 0.75f);
    return b.Finish();
}

}  // namespace island_art
