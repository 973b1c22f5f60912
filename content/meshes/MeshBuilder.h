#pragma once
// Flat-shaded low-poly geometry for the island's procedural meshes. Every face gets its own
// vertices, so the light picks out the facets. Triangles are wound so that cross(b - a, c - a)
// points out of the surface, which is also the stored normal.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/model/Mesh.h"

namespace island_art {

using eng::Color;
using eng::Quat;
using eng::Vec3;

// Placement of one primitive: scaled, then turned, then moved.
struct Place {
    Vec3 pos{};
    Quat rot{};
    Vec3 scale{1, 1, 1};
    Vec3 Apply(Vec3 p) const { return pos + rot * p.Scaled(scale); }
};

inline Quat Yaw(float deg) { return Quat::AngleAxis(deg, {0, 1, 0}); }
inline Color Hex(uint32_t rgb, float a = 1) { return Color::FromHex(rgb, a); }
inline Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

class MeshBuilder {
  public:
    explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }

    // Frame applied to everything added afterwards (e.g. the turn that puts a feature into the
    // sector of edge 0).
    void SetFrame(const Place& frame) { frame_ = frame; }
    // No vertex goes below this height (rocks and crystals sunk into the ground are cut flat).
    void SetFloor(float y) {
        floor_ = y;
        hasFloor_ = true;
    }
    // Far mode builds the stand-in seen from far off, where a tile is a few dozen pixels wide:
    // primitives lose the faces no one sees from above (bottoms, the underside of eaves), round
    // things get 3 or 4 sides, balls become octahedra (or their top half when small), thin slabs
    // become one quad and parts smaller than about a pixel there are left out. Element builders
    // may also ask far() and draw a plainer shape.
    void SetFar(bool on) { far_ = on; }
    bool far() const { return far_; }

    // A triangle in the given winding; degenerate triangles are dropped.
    void Tri(Vec3 a, Vec3 b, Vec3 c, Color col);
    // A triangle turned to face away from `inside`.
    void TriOut(Vec3 a, Vec3 b, Vec3 c, Color col, Vec3 inside);
    // A triangle turned to face along `dir` (world frame of the builder, before SetFrame).
    void TriFacing(Vec3 a, Vec3 b, Vec3 c, Color col, Vec3 dir);
    // Both sides of a triangle (thin leaves, flags, glow curtains).
    void TriTwoSided(Vec3 a, Vec3 b, Vec3 c, Color col);
    void QuadOut(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col, Vec3 inside);

    // Unit primitives, placed by `at`. Bottoms sit at y = 0 of the primitive.
    // Box of size 1 x 1 x 1 from y = 0 to 1; `top` colours the upper face.
    void Box(const Place& at, Color side, Color top);
    void Box(const Place& at, Color col) { Box(at, col, col); }
    // Frustum with `sides` faces from radius r0 at y = 0 to r1 at y = h (r1 = 0: a cone).
    void Prism(const Place& at, float r0, float r1, float h, int sides, Color side, Color cap, bool bottom = false,
               float startDeg = 0);
    // Low-poly ball of radius 1 (icosahedron, subdivided `detail` times), optionally lumpy.
    void Ball(const Place& at, Color col, int detail = 0, float jitter = 0, uint32_t seed = 1);
    // Gable roof: ridge along z, span 1 along x, length 1 along z, height 1.
    void Gable(const Place& at, Color roof, Color ends);
    // Flat polygon facing up, at the height of its points.
    void FlatPoly(const std::vector<Vec3>& pts, Color col);
    // Flat ring facing up between radii r0 and r1, raised by h (with its outer and inner walls).
    void Ring(Vec3 centre, float r0, float r1, float h, int sides, Color col, float startDeg = 0);

    const eng::Mesh& mesh() const { return mesh_; }
    eng::Mesh& mutableMesh() { return mesh_; }  // for touching up vertex colours
    eng::Mesh Finish() { return std::move(mesh_); }

  private:
    Vec3 ToMesh(Vec3 p) const;
    void Emit(Vec3 a, Vec3 b, Vec3 c, Color col);  // a, b, c already in mesh space

    eng::Mesh mesh_;
    Place frame_{};
    float floor_ = 0;
    bool hasFloor_ = false;
    bool far_ = false;
};

// Far mode leaves out parts whose largest size is below this (board units).
constexpr float kFarSmallestPart = 0.3f;

// Small deterministic hash noise in [0, 1).
float Noise(uint32_t seed, uint32_t i);

}  // namespace island_art
