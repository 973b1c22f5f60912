/*
 * Builds placed boxes, prisms, balls, gables, polygons and rings as triangles added to one mesh.
 * Corners are placed first, then TriOut or TriFacing settles the winding and passes the triangle
 * to Tri, which applies the frame and floor before Emit stores it. The winding is therefore chosen
 * in the space before the frame, where the reference points and directions also lie, and a frame
 * that mirrors would turn faces inside out. Frame, floor and far mode are read as each shape is
 * added, so set them before the shapes they should affect.
 */
#include "content/meshes/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace island_art {

// Mixes seed and index with wrapping unsigned arithmetic, so equal arguments give equal results.
// Only 24 bits are kept because a float holds them exactly: the largest result is 16777215 /
// 16777216, still below 1.
float Noise(uint32_t seed, uint32_t i) {
    uint32_t h = seed * 0x9E3779B1u ^ (i + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return float(h & 0xFFFFFFu) / float(0x1000000u);
}

Vec3 MeshBuilder::ToMesh(Vec3 p) const {
    Vec3 q = frame_.Apply(p);
    // The floor is a height in mesh space, so it is compared after the frame. Corners below it are
    // moved straight up, which flattens the triangle there.
    if (hasFloor_ && q.y < floor_) q.y = floor_;
    return q;
}

void MeshBuilder::Emit(Vec3 a, Vec3 b, Vec3 c, Color col) {
    Vec3 n = Vec3::Cross(b - a, c - a);
    float len = n.Length();
    // `len` is twice the triangle's area. This drops slivers, including upright faces flattened by
    // the floor, before the division by a length near zero.
    if (len < 1e-6f) return;
    n = n / len;
    uint32_t base = uint32_t(mesh_.vertices.size());
    for (Vec3 p : {a, b, c}) {
        eng::Vertex v;
        v.position = p;
        v.normal = n;
        v.color = col;
        v.uv = {p.x, p.z};
        mesh_.vertices.push_back(v);
    }
    mesh_.indices.push_back(base);
    mesh_.indices.push_back(base + 1);
    mesh_.indices.push_back(base + 2);
}

void MeshBuilder::Tri(Vec3 a, Vec3 b, Vec3 c, Color col) { Emit(ToMesh(a), ToMesh(b), ToMesh(c), col); }

// Swapping b and c reverses the normal. For (0,0,0), (1,0,0), (0,0,1) the cross product is
// (0,-1,0); with `inside` at (0,-1,0) the dot product is -1, so the swap makes it face up. If
// `inside` lies in the triangle's plane, the given winding stays.
void MeshBuilder::TriOut(Vec3 a, Vec3 b, Vec3 c, Color col, Vec3 inside) {
    Vec3 n = Vec3::Cross(b - a, c - a);
    Vec3 centroid = (a + b + c) / 3.0f;
    if (Vec3::Dot(n, centroid - inside) < 0) std::swap(b, c);
    Tri(a, b, c, col);
}

void MeshBuilder::TriFacing(Vec3 a, Vec3 b, Vec3 c, Color col, Vec3 dir) {
    Vec3 n = Vec3::Cross(b - a, c - a);
    if (Vec3::Dot(n, dir) < 0) std::swap(b, c);
    Tri(a, b, c, col);
}

void MeshBuilder::TriTwoSided(Vec3 a, Vec3 b, Vec3 c, Color col) {
    Tri(a, b, c, col);
    Tri(a, c, b, col);
}

// The corners must run round the edge in order, as the quad is split along a-c. Either direction
// will do, since each half is wound on its own.
void MeshBuilder::QuadOut(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col, Vec3 inside) {
    TriOut(a, b, c, col, inside);
    TriOut(a, c, d, col, inside);
}

void MeshBuilder::Box(const Place& at, Color side, Color top) {
    if (far_) {
        const float sx = std::fabs(at.scale.x), sy = std::fabs(at.scale.y), sz = std::fabs(at.scale.z);
        const float big = std::max({sx, sy, sz}), small = std::min({sx, sy, sz});
        if (big < kFarSmallestPart + 0.05f) return;
        if (small < 0.13f) {
            // a slab: one quad through its middle, across its two larger sides
            Vec3 a, b, c, d;
            // On equal sizes y wins over x, and x over z.
            if (small == sy) {
                a = at.Apply({-0.5f, 0.5f, -0.5f}), b = at.Apply({0.5f, 0.5f, -0.5f});
                c = at.Apply({0.5f, 0.5f, 0.5f}), d = at.Apply({-0.5f, 0.5f, 0.5f});
            } else if (small == sx) {
                a = at.Apply({0, 0, -0.5f}), b = at.Apply({0, 1, -0.5f}), c = at.Apply({0, 1, 0.5f}),
                d = at.Apply({0, 0, 0.5f});
            } else {
                a = at.Apply({-0.5f, 0, 0}), b = at.Apply({-0.5f, 1, 0}), c = at.Apply({0.5f, 1, 0}),
                d = at.Apply({0.5f, 0, 0});
            }
            // The quad's normal lies along the thin axis, so its dot product with `up` is 1 or -1
            // for a slab thin in y and 0 for the others. Those face +x and slightly upwards
            // instead.
            Vec3 up = at.rot * Vec3{0, 1, 0};
            Vec3 n = Vec3::Cross(b - a, c - a);
            // face the light side (up, else out towards the edge) so the quad is lit like the top
            Vec3 dir = std::fabs(Vec3::Dot(n.Normalized(), up)) > 0.3f ? up : Vec3{1, 0.5f, 0};
            TriFacing(a, b, c, small == sy ? top : side, dir);
            TriFacing(a, c, d, small == sy ? top : side, dir);
            return;
        }
    }
    // The bits of the index pick the corner: 1 is +x, 2 is the top, 4 is +z, so p[5] is (0.5, 0,
    // 0.5). Neighbours round each face below differ in one bit.
    Vec3 p[8];
    for (int i = 0; i < 8; ++i)
        p[i] = at.Apply({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 1.0f : 0.0f, (i & 4) ? 0.5f : -0.5f});
    Vec3 in = at.Apply({0, 0.5f, 0});
    QuadOut(p[2], p[3], p[7], p[6], top, in);              // top
    if (!far_) QuadOut(p[0], p[1], p[5], p[4], side, in);  // bottom
    QuadOut(p[0], p[1], p[3], p[2], side, in);             // -z
    QuadOut(p[4], p[5], p[7], p[6], side, in);             // +z
    QuadOut(p[0], p[4], p[6], p[2], side, in);             // -x
    QuadOut(p[1], p[5], p[7], p[3], side, in);             // +x
}

void MeshBuilder::Prism(const Place& at, float r0, float r1, float h, int sides, Color side, Color cap, bool bottom,
                        float startDeg) {
    if (far_) {
        const float radial = std::max(r0, r1) * std::max(std::fabs(at.scale.x), std::fabs(at.scale.z));
        const float tall = h * std::fabs(at.scale.y);
        if (std::max(2 * radial, tall) < kFarSmallestPart) return;
        // A post of radius 0.25 asked for with 8 sides gets 3; at radius 0.3 it would get 4.
        sides = std::min(sides, radial < 0.3f ? 3 : 4);
        bottom = false;
        if (r1 > 1e-4f && r1 * std::max(std::fabs(at.scale.x), std::fabs(at.scale.z)) < 0.15f) {
            // too thin for its cap to show: sides only
            std::vector<Vec3> lo, hi;
            for (int i = 0; i < sides; ++i) {
                float a = (startDeg + 360.0f * float(i) / float(sides)) * eng::kDeg2Rad;
                lo.push_back(at.Apply({std::cos(a) * r0, 0, std::sin(a) * r0}));
                hi.push_back(at.Apply({std::cos(a) * r1, h, std::sin(a) * r1}));
            }
            Vec3 in = at.Apply({0, h * 0.5f, 0});
            for (int i = 0; i < sides; ++i) {
                int j = (i + 1) % sides;
                QuadOut(lo[size_t(i)], lo[size_t(j)], hi[size_t(j)], hi[size_t(i)], side, in);
            }
            return;
        }
    }
    std::vector<Vec3> lo, hi;
    for (int i = 0; i < sides; ++i) {
        float a = (startDeg + 360.0f * float(i) / float(sides)) * eng::kDeg2Rad;
        float cx = std::cos(a), sz = std::sin(a);
        lo.push_back(at.Apply({cx * r0, 0, sz * r0}));
        hi.push_back(at.Apply({cx * r1, h, sz * r1}));
    }
    Vec3 in = at.Apply({0, h * 0.5f, 0});
    Vec3 top = at.Apply({0, h, 0}), bot = at.Apply({0, 0, 0});
    for (int i = 0; i < sides; ++i) {
        int j = (i + 1) % sides;
        // A cone's upper ring would shrink to the tip, so one triangle per side is enough and no
        // cap is needed.
        if (r1 <= 1e-4f) {
            TriOut(lo[size_t(i)], lo[size_t(j)], top, side, in);
        } else {
            QuadOut(lo[size_t(i)], lo[size_t(j)], hi[size_t(j)], hi[size_t(i)], side, in);
            // Each cap is wound away from the centre of the opposite end. That needs a height
            // other than zero, or the reference point would lie in the cap's own plane.
            TriOut(hi[size_t(i)], hi[size_t(j)], top, cap, bot);
        }
        if (bottom) TriOut(lo[size_t(i)], lo[size_t(j)], bot, side, top);
    }
}

namespace {
struct IcoMesh {
    std::vector<Vec3> v;
    std::vector<int> f;  // triples
};

// Starts from 12 unit vertices and 20 faces. Each pass splits a face into four, giving 80 faces
// and 42 vertices at detail 1, then 320 and 162.
IcoMesh Icosphere(int detail) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    IcoMesh m;
    Vec3 base[12] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                     {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3 p : base) m.v.push_back(p.Normalized());
    m.f = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,  11, 10, 2,  10, 7, 6, 7, 1, 8,
           3, 9,  4, 3, 4, 2, 3, 2, 6, 3, 6, 8,  3, 8,  9,  4, 9, 5, 2, 4,  11, 6,  2,  10, 8,  6, 7, 9, 8, 1};
    for (int d = 0; d < detail; ++d) {
        // Keyed by the edge's two indices, smaller first, so both faces on an edge share one
        // midpoint. Ball jitters by vertex index, and separate copies would move apart and open
        // cracks.
        std::map<std::pair<int, int>, int> mid;
        auto midpoint = [&](int a, int b) {
            auto key = std::make_pair(std::min(a, b), std::max(a, b));
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            m.v.push_back(((m.v[size_t(a)] + m.v[size_t(b)]) * 0.5f).Normalized());
            int id = int(m.v.size() - 1);
            mid[key] = id;
            return id;
        };
        std::vector<int> nf;
        for (size_t i = 0; i < m.f.size(); i += 3) {
            int a = m.f[i], b = m.f[i + 1], c = m.f[i + 2];
            int ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            for (int x : {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca}) nf.push_back(x);
        }
        m.f = std::move(nf);
    }
    return m;
}
}  // namespace

// Jitter scales each vertex's distance from the centre: with jitter 0.2, noise of 0.75 gives 1.1.
// Keep jitter below 1 so that no vertex reaches or passes the centre, which TriOut uses as the
// inside point.
void MeshBuilder::Ball(const Place& at, Color col, int detail, float jitter, uint32_t seed) {
    if (far_) {
        const float r = std::max({std::fabs(at.scale.x), std::fabs(at.scale.y), std::fabs(at.scale.z)});
        if (2 * r < kFarSmallestPart * 0.8f) return;
        // an octahedron; a small one only shows its upper half from above
        const Vec3 dirs[6] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}};
        // Points 0 to 3 go round the equator in order, so i and j are neighbours; 4 and 5 are the
        // poles.
        Vec3 p[6];
        for (int i = 0; i < 6; ++i)
            p[i] = at.Apply(dirs[i] * (1.0f + jitter * (Noise(seed, uint32_t(i)) * 2.0f - 1.0f)));
        const bool lower = r >= 0.25f;
        for (int i = 0; i < 4; ++i) {
            int j = (i + 1) % 4;
            TriOut(p[i], p[j], p[4], col, at.pos);
            if (lower) TriOut(p[i], p[j], p[5], col, at.pos);
        }
        return;
    }
    IcoMesh m = Icosphere(detail);
    std::vector<Vec3> pts;
    for (size_t i = 0; i < m.v.size(); ++i) {
        float k = 1.0f + jitter * (Noise(seed, uint32_t(i)) * 2.0f - 1.0f);
        pts.push_back(at.Apply(m.v[i] * k));
    }
    Vec3 in = at.pos;
    for (size_t i = 0; i < m.f.size(); i += 3)
        TriOut(pts[size_t(m.f[i])], pts[size_t(m.f[i + 1])], pts[size_t(m.f[i + 2])], col, in);
}

void MeshBuilder::Gable(const Place& at, Color roof, Color ends) {
    Vec3 a0 = at.Apply({-0.5f, 0, -0.5f}), b0 = at.Apply({0.5f, 0, -0.5f}), r0 = at.Apply({0, 1, -0.5f});
    Vec3 a1 = at.Apply({-0.5f, 0, 0.5f}), b1 = at.Apply({0.5f, 0, 0.5f}), r1 = at.Apply({0, 1, 0.5f});
    Vec3 in = at.Apply({0, 0.3f, 0});
    QuadOut(a0, r0, r1, a1, roof, in);
    QuadOut(b0, r0, r1, b1, roof, in);
    TriOut(a0, b0, r0, ends, in);
    TriOut(a1, b1, r1, ends, in);
    if (!far_) QuadOut(a0, b0, b1, a1, ends, in);  // underside, seen under the eaves
}

void MeshBuilder::FlatPoly(const std::vector<Vec3>& pts, Color col) {
    // A fan from the first point gives 3 triangles for 5 points and none for fewer than 3. The
    // outline must be convex, or at least wholly visible from pts[0]. Writing i + 1 keeps an empty
    // list from wrapping the unsigned size.
    for (size_t i = 1; i + 1 < pts.size(); ++i) TriFacing(pts[0], pts[i], pts[i + 1], col, {0, 1, 0});
}

void MeshBuilder::Ring(Vec3 c, float r0, float r1, float h, int sides, Color col, float startDeg) {
    // Far off, 12 sides become 6, but never fewer than 4.
    if (far_) sides = std::max(4, sides / 2);
    const bool walls = h > 0 && !(far_ && h < 0.15f);  // low walls do not show from far off
    for (int i = 0; i < sides; ++i) {
        float a = (startDeg + 360.0f * float(i) / float(sides)) * eng::kDeg2Rad;
        float b = (startDeg + 360.0f * float(i + 1) / float(sides)) * eng::kDeg2Rad;
        Vec3 ia{c.x + std::cos(a) * r0, c.y + h, c.z + std::sin(a) * r0};
        Vec3 ib{c.x + std::cos(b) * r0, c.y + h, c.z + std::sin(b) * r0};
        Vec3 oa{c.x + std::cos(a) * r1, c.y + h, c.z + std::sin(a) * r1};
        Vec3 ob{c.x + std::cos(b) * r1, c.y + h, c.z + std::sin(b) * r1};
        TriFacing(ia, oa, ob, col, {0, 1, 0});
        // With r0 = 0, ia and ib coincide, so Emit drops this triangle and the ring becomes a
        // disc.
        TriFacing(ia, ob, ib, col, {0, 1, 0});
        if (walls) {
            Vec3 oa0{oa.x, c.y, oa.z}, ob0{ob.x, c.y, ob.z}, ia0{ia.x, c.y, ia.z}, ib0{ib.x, c.y, ib.z};
            Color wall = Shade(col, 0.85f);
            QuadOut(oa0, ob0, ob, oa, wall, c);
            // `away` is the centre mirrored through the wall's middle: from centre 0 and a wall at
            // x = 2 it lies at x = 4, so facing away from it means facing inwards.
            Vec3 mid = (ia0 + ib0) * 0.5f;
            Vec3 away = c + (mid - c) * 2.0f;  // inner wall faces the centre
            QuadOut(ia0, ib0, ib, ia, wall, away);
        }
    }
}

}  // namespace island_art
