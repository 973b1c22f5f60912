#include "content/meshes/FlatTop.h"

#include <algorithm>
#include <cmath>

#include "content/meshes/IslandArt.h"
#include "content/meshes/Palette.h"

namespace island_art {

namespace {

constexpr float kCos30 = 0.8660254f;

Vec3 Corner(float r, int i, float y) {
    float a = (90.0f - 60.0f * float(i)) * eng::kDeg2Rad;
    return Vec3{std::cos(a) * r, y, std::sin(a) * r};
}

// Height of the triangle's plane at (x, z) when (x, z) lies inside its shadow from above.
bool HeightAt(const eng::Vertex& p0, const eng::Vertex& p1, const eng::Vertex& p2, float x, float z, float& y) {
    const Vec3 a = p0.position, b = p1.position, c = p2.position;
    const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    if (std::fabs(d) < 1e-6f) return false;  // seen edge-on from above
    const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
    const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
    const float w = 1 - u - v;
    if (u < 0 || v < 0 || w < 0) return false;
    y = u * a.y + v * b.y + w * c.y;
    return true;
}

}  // namespace

SectorTriangle EdgeZeroSector() {
    // Features are modelled in the east-facing sector and turned into edge 0's by a sixth of a turn,
    // as SectorBuilder does.
    const Quat turn = Yaw(60);
    const float r = kTileTopRadius;
    auto xz = [&](Vec3 p) {
        Vec3 q = turn * p;
        return eng::Vec2{q.x, q.z};
    };
    return {xz({0, 0, 0}), xz({r * kCos30, 0, -r * 0.5f}), xz({r * kCos30, 0, r * 0.5f})};
}

Color TopColourOver(const std::vector<const eng::Mesh*>& meshes, eng::Vec2 a, eng::Vec2 b, eng::Vec2 c,
                    Color fallback) {
    // Sample points on a square grid over the triangle's bounds, those inside it kept; each
    // triangle of the meshes is then tested only against the points under its own bounds, which
    // keeps this cheap enough to run at every start.
    constexpr int kGrid = 40;
    const float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
    const float z0 = std::min({a.y, b.y, c.y}), z1 = std::max({a.y, b.y, c.y});
    const float step = std::max(x1 - x0, z1 - z0) / float(kGrid);
    if (step <= 0) return fallback;
    auto side = [](eng::Vec2 p, eng::Vec2 q, float x, float z) {
        return (q.x - p.x) * (z - p.y) - (q.y - p.y) * (x - p.x);
    };
    struct Sample {
        bool inside = false;
        float best = -1e30f;
        Color col;
    };
    std::vector<Sample> grid(size_t(kGrid * kGrid));
    auto pointAt = [&](int i, int j) {
        return eng::Vec2{x0 + (float(i) + 0.5f) * step, z0 + (float(j) + 0.5f) * step};
    };
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            const eng::Vec2 p = pointAt(i, j);
            const float s1 = side(a, b, p.x, p.y), s2 = side(b, c, p.x, p.y), s3 = side(c, a, p.x, p.y);
            Sample& s = grid[size_t(j * kGrid + i)];
            s.inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
            s.col = fallback;
        }
    for (const eng::Mesh* m : meshes) {
        const auto& vs = m->vertices;
        const size_t n = m->indices.empty() ? vs.size() : m->indices.size();
        auto at = [&](size_t k) -> const eng::Vertex& { return vs[m->indices.empty() ? k : size_t(m->indices[k])]; };
        for (size_t t = 0; t + 2 < n; t += 3) {
            const eng::Vertex &p0 = at(t), &p1 = at(t + 1), &p2 = at(t + 2);
            const float tx0 = std::min({p0.position.x, p1.position.x, p2.position.x});
            const float tx1 = std::max({p0.position.x, p1.position.x, p2.position.x});
            const float tz0 = std::min({p0.position.z, p1.position.z, p2.position.z});
            const float tz1 = std::max({p0.position.z, p1.position.z, p2.position.z});
            const int i0 = std::max(0, int(std::floor((tx0 - x0) / step - 0.5f)));
            const int i1 = std::min(kGrid - 1, int(std::ceil((tx1 - x0) / step - 0.5f)));
            const int j0 = std::max(0, int(std::floor((tz0 - z0) / step - 0.5f)));
            const int j1 = std::min(kGrid - 1, int(std::ceil((tz1 - z0) / step - 0.5f)));
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i) {
                    Sample& s = grid[size_t(j * kGrid + i)];
                    if (!s.inside) continue;
                    const eng::Vec2 p = pointAt(i, j);
                    float y = 0;
                    if (HeightAt(p0, p1, p2, p.x, p.y, y) && y > s.best) {
                        s.best = y;
                        s.col = {(p0.color.r + p1.color.r + p2.color.r) / 3, (p0.color.g + p1.color.g + p2.color.g) / 3,
                                 (p0.color.b + p1.color.b + p2.color.b) / 3, 1};
                    }
                }
        }
    }
    float r = 0, g = 0, bl = 0;
    int samples = 0;
    for (const Sample& s : grid) {
        if (!s.inside) continue;
        r += s.col.r;
        g += s.col.g;
        bl += s.col.b;
        ++samples;
    }
    if (samples == 0) return fallback;
    return {r / float(samples), g / float(samples), bl / float(samples), 1};
}

eng::Mesh BuildTileBaseFlat(const eng::Mesh& fullBase) {
    MeshBuilder b(eng::LodMeshName(fullBase.name, 3));
    const float top = kTileTop, rTop = kTileTopRadius, rOut = kOuterRadius - 0.1f, foot = kSeaLevel - 0.1f;
    const Vec3 o = Corner(0, 0, 0);
    const Color grass = TopColourOver({&fullBase}, {o.x, o.z}, {Corner(rTop, 0, 0).x, Corner(rTop, 0, 0).z},
                                      {Corner(rTop, 3, 0).x, Corner(rTop, 3, 0).z}, palette::kGrass);
    std::vector<Vec3> hex;
    for (int i = 0; i < 6; ++i) hex.push_back(Corner(rTop, i, top));
    b.FlatPoly(hex, grass);
    // The sides: a dark rim where the grass meets them keeps a tile's outline clean without
    // multisampling; below it the earth, sandy where it meets the water.
    const Vec3 inside{0, (top + foot) * 0.5f, 0};
    const bool paved = fullBase.name.find("special") != std::string::npos;
    const Color upper = paved ? palette::kStoneDark : palette::kEarth;
    for (int i = 0; i < 6; ++i) {
        int j = (i + 1) % 6;
        size_t first = b.mesh().vertices.size();
        b.QuadOut(Corner(rTop, i, top), Corner(rTop, j, top), Corner(rOut, j, foot), Corner(rOut, i, foot), upper,
                  inside);
        eng::Mesh& m = b.mutableMesh();
        for (size_t k = first; k < m.vertices.size(); ++k)
            if (m.vertices[k].position.y < top - 0.01f) m.vertices[k].color = palette::kSand;
    }
    return b.Finish();
}

eng::Mesh BuildEdgeFlat(const eng::Mesh& fullFeature, const eng::Mesh& base) {
    MeshBuilder b(eng::LodMeshName(fullFeature.name, 3));
    const SectorTriangle s = EdgeZeroSector();
    const Color col = TopColourOver({&base, &fullFeature}, s.a, s.b, s.c, palette::kGrass);
    // just above the base's flat top, so the two never fight over a pixel
    const float y = kTileTop + 0.04f;
    b.TriFacing({s.a.x, y, s.a.y}, {s.b.x, y, s.b.y}, {s.c.x, y, s.c.y}, col, {0, 1, 0});
    return b.Finish();
}

}  // namespace island_art
