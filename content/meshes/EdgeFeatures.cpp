#include "content/meshes/EdgeFeatures.h"

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "content/meshes/IslandArt.h"
#include "content/meshes/Palette.h"

namespace island_art {
namespace {

namespace pal = palette;
// Half the width of a 60 degree sector at distance x from the tile's centre is x times this, so at
// x = 4 the sector reaches about 2.31 to each side.
constexpr float kTan30 = 0.57735027f;

// Everything below is in the east-facing frame: x runs out from the tile centre to the edge,
// z along the edge, y = 0 is the grass.
Place At(float x, float z, float y = 0, float yawDeg = 0, Vec3 scale = {1, 1, 1}) {
    // Adds kTileTop, so callers give heights above the grass. Places written out by hand in the
    // elements below must add it themselves. The order here is y, then yaw; Cone and Block further
    // down take yaw first.
    return {{x, kTileTop + y, z}, Yaw(yawDeg), scale};
}
// Takes a whole rotation where At takes a yaw alone, for shapes that lean.
Place Tilted(float x, float z, float y, Quat rot, Vec3 scale) { return {{x, kTileTop + y, z}, rot, scale}; }

// --- single elements ------------------------------------------------------------------------

void House(MeshBuilder& b, float x, float z, float yaw, float s, Color roof) {
    // The house faces +x in its own frame. Each offset is turned by q before it is added to the
    // base, so door, windows and chimney stay on the walls at any yaw. The top is at 1.95 s: walls
    // of 1.05 s and a gable of 0.9 s.
    const float w = 1.5f * s, d = 1.3f * s, h = 1.05f * s;
    Quat q = Yaw(yaw);
    Vec3 base{x, kTileTop, z};
    b.Box({base, q, {w, h, d}}, pal::kCream);
    b.Gable({base + q * Vec3{0, h, 0}, q, {w + 0.3f * s, 0.9f * s, d + 0.25f * s}}, roof, pal::kCream);
    if (b.far()) return;  // walls and roof are all that shows from far off
    // door and windows on the +x side (out towards the edge)
    b.Box({base + q * Vec3{w * 0.5f, 0, 0.15f * s}, q, {0.08f, 0.6f * s, 0.36f * s}}, pal::kWood);
    // The panel is centred on the wall's face at w / 2, so half of its 0.08 depth stands out. That
    // depth isn't scaled by s.
    b.Box({base + q * Vec3{w * 0.5f, 0.48f * s, -0.38f * s}, q, {0.08f, 0.3f * s, 0.3f * s}}, pal::kWindow);
    // This second window sits on the back wall, at -w / 2.
    b.Box({base + q * Vec3{-w * 0.5f, 0.48f * s, 0.0f}, q, {0.08f, 0.3f * s, 0.3f * s}}, pal::kWindow);
    // chimney
    b.Box({base + q * Vec3{-0.3f * s, h + 0.35f * s, 0.35f * s}, q, {0.22f * s, 0.65f * s, 0.22f * s}},
          pal::kStoneDark);
}

// The seed picks the tint and how far each tier is turned, so trees side by side differ.
void Pine(MeshBuilder& b, float x, float z, float s, uint32_t seed) {
    Color g = Color::Lerp(Hex(0x2E8B4F), Hex(0x3DA85C), Noise(seed, 1));
    // The single cone runs from 0.4 s to 2.9 s, the same span as the three tiers (the last starts
    // at 1.85 s and is 1.05 s high), so the silhouette keeps its height when the level changes.
    // The trunk is left out.
    if (b.far()) {
        // one cone over the three tiers
        b.Prism(At(x, z, 0.4f * s), 0.95f * s, 0, 2.5f * s, 4, Shade(g, 1.08f), g, false, 10.0f * float(seed));
        return;
    }
    // The trunk ends at 0.55 s, a little inside the lowest tier that starts at 0.4 s, so no gap
    // shows between them.
    b.Prism(At(x, z), 0.2f * s, 0.16f * s, 0.55f * s, 5, pal::kWood, pal::kWood);
    // The tiers overlap: 0.4 to 1.95, 1.15 to 2.45 and 1.85 to 2.9, times s. Each is turned by a
    // different multiple of the seed, so their corners don't line up.
    b.Prism(At(x, z, 0.4f * s), 0.95f * s, 0, 1.55f * s, 7, g, g, true, 10.0f * float(seed));
    b.Prism(At(x, z, 1.15f * s), 0.74f * s, 0, 1.3f * s, 7, Shade(g, 1.08f), g, true, 20.0f * float(seed));
    b.Prism(At(x, z, 1.85f * s), 0.5f * s, 0, 1.05f * s, 6, Shade(g, 1.16f), g, true, 5.0f * float(seed));
}

// Near, a tuft is three spikes and an ear; far, one three-sided cone of about the same height. The
// seed varies tint and turn.
void WheatTuft(MeshBuilder& b, float x, float z, float s, uint32_t seed) {
    Color c = Color::Lerp(Hex(0xF5C842), Hex(0xE8AE2A), Noise(seed, 3));
    if (b.far()) {
        b.Prism(At(x, z), 0.3f * s, 0, 1.1f * s, 3, c, c, false, 40.0f * Noise(seed, 0));
        return;
    }
    // a sheaf: three leaning spikes and a fat ear
    for (int i = 0; i < 3; ++i) {
        float a = float(i) * 120.0f + 40.0f * Noise(seed, uint32_t(i));
        // The right-hand factor acts first: the spike is tipped 14 degrees about x, then turned to
        // its heading, which spreads the three around the circle about 120 degrees apart.
        Quat lean = Yaw(a) * Quat::AngleAxis(14.0f, {1, 0, 0});
        // Radius and height are plain numbers here because the place already scales by s;
        // multiplying them too would apply s twice.
        b.Prism(Tilted(x, z, 0, lean, {s, s, s}), 0.14f, 0, 1.15f, 4, c, c, false, 45.0f);
    }
    b.Prism(At(x, z, 0.45f * s), 0.24f * s, 0.1f * s, 0.55f * s, 5, Shade(c, 1.1f), Shade(c, 1.15f));
}

// The discs are stacked by height, 0.05 for sand, 0.09 for water and 0.12 for ripples, so each
// shows over the one below. Water reaches 0.82 r: with r = 2.05 that is 1.68, leaving a sand rim
// about 0.37 wide.
void Pond(MeshBuilder& b, float x, float z, float r) {
    b.Ring({x, kTileTop, z}, 0, r, 0.05f, 12, pal::kSand, 7.5f);
    b.Ring({x, kTileTop, z}, 0, r * 0.82f, 0.09f, 12, Hex(0x3FA9F5), 7.5f);
    if (b.far()) return;  // the ripples are a pixel wide out there
    b.Ring({x, kTileTop, z}, r * 0.42f, r * 0.56f, 0.12f, 12, Hex(0xCFF0FF), 7.5f);
    b.Ring({x, kTileTop, z}, r * 0.12f, r * 0.2f, 0.12f, 8, Hex(0xCFF0FF), 0);
}

// Draws the same at both levels, as it doesn't look at the far flag. The spacing between stalks is
// fixed, while their height and thickness follow s.
void Reeds(MeshBuilder& b, float x, float z, float s) {
    const Color reed = Hex(0x4F9A3A), head = Hex(0x8B5A2B);
    for (int i = 0; i < 3; ++i) {
        // The remainder gives 0, 1, 2 for i = 0, 1, 2, so dz is -0.1, 0 and 0.1 and the stalks
        // stand on a slant instead of in a line along x.
        float dx = 0.18f * float(i - 1), dz = 0.1f * float((i * 7) % 3 - 1);
        float h = (1.0f + 0.25f * float(i % 2)) * s;
        b.Prism(At(x + dx, z + dz), 0.06f * s, 0.04f * s, h, 4, reed, reed);
        // The head covers the stalk from h - 0.35 s to h - 0.05 s, which leaves a short tip
        // showing above it.
        b.Prism(At(x + dx, z + dz, h - 0.35f * s), 0.1f * s, 0.1f * s, 0.3f * s, 5, head, head);
    }
}

void AppleTree(MeshBuilder& b, float x, float z, float s, uint32_t seed) {
    // The trunk is 1.0 s high and the crown's underside is at about 0.83 s (1.65 - 0.82), so the
    // trunk ends inside the crown.
    b.Prism(At(x, z), 0.2f * s, 0.15f * s, 1.0f * s, 5, pal::kWood, pal::kWood);
    Color crown = Color::Lerp(Hex(0x5CBF3F), Hex(0x6FD04C), Noise(seed, 2));
    Vec3 c{x, kTileTop + 1.65f * s, z};
    b.Ball({c, Yaw(30.0f * float(seed)), {0.9f * s, 0.82f * s, 0.9f * s}}, crown, 1, 0.08f, seed);
    // red apples on the outside of the crown (from far off, the upper ones)
    for (int i = 0; i < 7; ++i) {
        // Skips i = 2 and 5, the ones at -20 degrees, so five of the seven apples remain. The test
        // comes before the angle is worked out, but the kept apples don't move, since their angles
        // depend on i and not on a running count.
        if (b.far() && i % 3 == 2) continue;
        // 51.4 degrees is about a seventh of a turn, so the apples go once round the crown, each
        // shifted a little by the noise.
        float a = (float(i) * 51.4f + 20.0f * Noise(seed, uint32_t(i + 10))) * eng::kDeg2Rad;
        // The height angle cycles through 35, 5 and -20 degrees, which keeps neighbours from
        // forming a ring.
        float e = (i % 3 == 0 ? 35.0f : (i % 3 == 1 ? 5.0f : -20.0f)) * eng::kDeg2Rad;
        Vec3 dir{std::cos(a) * std::cos(e), std::sin(e), std::sin(a) * std::cos(e)};
        // Uses the crown's own radii, 0.9 s across and 0.82 s up, so apples sit on its surface
        // with about half of each showing. Change both together.
        Vec3 p = c + Vec3{dir.x * 0.9f * s, dir.y * 0.82f * s, dir.z * 0.9f * s};
        b.Ball({p, Quat{}, {0.17f * s, 0.17f * s, 0.17f * s}}, Hex(0xE8322E));
    }
}

// Draws a row along x from x0 to x1. Lengths along the row come from the two ends; heights and
// thicknesses come from s.
void VineRow(MeshBuilder& b, float x0, float x1, float z, float s) {
    const Color post = Hex(0x7A4E2D), vine = Hex(0x4F9E38), grape = Hex(0x7B3F9E);
    int posts = 3;
    for (int i = 0; i < posts; ++i) {
        // Puts posts at both ends and in the middle. The divisor is posts - 1, so the count must
        // stay at two or more.
        float x = x0 + (x1 - x0) * float(i) / float(posts - 1);
        b.Box({{x, kTileTop, z}, Quat{}, {0.16f * s, 1.35f * s, 0.16f * s}}, post);
    }
    // the vine hedge along the wire, a little thinner at the top
    b.Box({{(x0 + x1) * 0.5f, kTileTop + 0.55f * s, z}, Quat{}, {x1 - x0 + 0.1f, 0.6f * s, 0.42f * s}}, vine,
          Shade(vine, 1.12f));
    // The wire lies at 1.15 s, right where the hedge (0.55 s plus 0.6 s) ends.
    b.Box({{(x0 + x1) * 0.5f, kTileTop + 1.15f * s, z}, Quat{}, {x1 - x0 - 0.2f, 0.1f, 0.05f}}, post);
    // bunches of grapes hanging on both sides (from far off, the outward one)
    int bunches = 4;
    for (int i = 0; i < bunches; ++i) {
        // Keeps the bunches 0.35 in from each end. From 3.0 to 6.1 they hang at 3.35, 4.15, 4.95
        // and 5.75. A row of 0.7 or shorter would leave no room for them.
        float x = x0 + 0.35f + (x1 - x0 - 0.7f) * float(i) / float(bunches - 1);
        for (float side : {-1.0f, 1.0f}) {
            if (b.far() && side > 0) continue;
            Vec3 top{x, kTileTop + 0.62f * s, z + side * 0.24f * s};
            // The half turn about x points the cone down, so a bunch hangs from 0.62 s to 0.22 s.
            b.Prism({top, Quat::AngleAxis(180.0f, {1, 0, 0}), {s, s, s}}, 0.15f, 0, 0.4f, 5, grape, grape, true);
        }
    }
}

// The block is dx by dz with walls h high, all scaled by s. Windows are on the +x face, the door
// and chimneys on the -x side.
void FactoryBlock(MeshBuilder& b, float x, float z, float s) {
    const Color brick = Hex(0xD98C4A), roof = Hex(0x8A8F99), chimney = Hex(0xB04A3A), smoke = Hex(0xEEF0F2);
    const float dx = 2.3f * s, dz = 2.5f * s, h = 1.5f * s;
    b.Box({{x, kTileTop, z}, Quat{}, {dx, h, dz}}, brick, Shade(brick, 0.9f));
    // saw-tooth roof: three ridges across the block
    for (int i = 0; i < 3; ++i) {
        // Centres each ridge on its third of the roof: at x = 4.35 and s = 1 the block starts at
        // 3.2 and the ridges are at about 3.58, 4.35 and 5.12.
        float rx = x - dx * 0.5f + dx * (float(i) + 0.5f) / 3.0f;
        b.Gable({{rx, kTileTop + h, z}, Quat{}, {dx / 3.0f, 0.6f * s, dz}}, roof, Shade(brick, 0.95f));
    }
    // windows on the outward face and a big door
    for (int i = 0; i < 3; ++i) {
        float wz = z - dz * 0.33f + dz * 0.33f * float(i);
        b.Box({{x + dx * 0.5f, kTileTop + 0.75f * s, wz}, Quat{}, {0.08f, 0.42f * s, 0.42f * s}}, pal::kWindow);
    }
    b.Box({{x - dx * 0.5f, kTileTop, z}, Quat{}, {0.08f, 0.9f * s, 0.8f * s}}, Hex(0x6B4A32));
    // two chimneys behind, with a white band and smoke
    for (int i = 0; i < 2; ++i) {
        float cz = z + (i == 0 ? 0.65f : -0.65f) * s;
        // Set a little beyond the back wall, so the chimneys stand half outside the block.
        float cx = x - dx * 0.5f - 0.05f * s;
        float ch = (i == 0 ? 3.8f : 3.2f) * s;
        b.Prism(At(cx, cz), 0.36f * s, 0.3f * s, ch, 8, chimney, Hex(0x3A3A3A));
        b.Ball({{cx + 0.1f, kTileTop + ch + 0.35f * s, cz}, Quat{}, Vec3{0.36f, 0.3f, 0.36f} * s}, smoke);
        // Must stay after the first puff and before the band: from far off each chimney still
        // needs its shaft and one puff.
        if (b.far()) continue;  // no band, one puff
        // The shaft narrows from 0.36 s to 0.3 s and is about 0.31 s at this height, so a band of
        // 0.34 s stands out instead of vanishing inside it.
        b.Prism(At(cx, cz, ch - 0.55f * s), 0.34f * s, 0.34f * s, 0.25f * s, 8, pal::kWhite, pal::kWhite);
        b.Ball({{cx + 0.25f, kTileTop + ch + 0.85f * s, cz + 0.08f}, Quat{}, Vec3{0.28f, 0.24f, 0.28f} * s}, smoke);
    }
}

// A flat-topped cone gives the bulk, and five rough lumps break its outline.
void CoalHeap(MeshBuilder& b, float x, float z, float s, uint32_t seed) {
    const Color coal = Hex(0x2E2E35), coal2 = Hex(0x45454F);
    b.Prism(At(x, z), 1.3f * s, 0.45f * s, 1.15f * s, 7, coal, coal2, false, 13.0f);
    for (int i = 0; i < 5; ++i) {
        float a = float(i) * 72.0f * eng::kDeg2Rad;
        // Lump 0 sits on top in the centre. The other four lie 0.6 s out and lower, at 72, 144,
        // 216 and 288 degrees.
        float r = (i == 0 ? 0.0f : 0.6f) * s;
        Vec3 p{x + std::cos(a) * r, kTileTop + (i == 0 ? 1.2f : 0.8f) * s, z + std::sin(a) * r};
        // Each lump gets its own seed, so the five don't share one shape.
        b.Ball({p, Quat{}, Vec3{0.4f, 0.34f, 0.4f} * s}, i % 2 ? coal : coal2, 0, 0.2f, seed + uint32_t(i));
    }
}

// Without rails the cart stands alone, as the attached node uses it. The load colour is the
// caller's; its shape seed is fixed, so every cart carries the same heap.
void MineCart(MeshBuilder& b, float x, float z, float s, Color load, bool rails) {
    const Color metal = Hex(0x6A6F78), wheel = Hex(0x33363C), rail = Hex(0x9A9A9A);
    if (rails) {
        for (float side : {-1.0f, 1.0f})
            b.Box({{x, kTileTop, z + side * 0.3f * s}, Quat{}, {2.2f * s, 0.08f, 0.1f}}, rail);
        // Four sleepers, 0.6 s apart and centred on the cart: -0.9, -0.3, 0.3 and 0.9 times s.
        // They are lower than the rails (0.05 against 0.08), so the rails show on top.
        for (int i = 0; i < 4; ++i)
            b.Box({{x - 0.9f * s + 0.6f * s * float(i), kTileTop, z}, Quat{}, {0.16f, 0.05f, 0.85f * s}}, pal::kWood);
    }
    // A wheel is a prism turned 90 degrees about x, so its axis lies along z. Its height of 1.0 is
    // scaled by 0.12, which makes that the wheel's thickness whatever s is.
    for (float wx : {-0.3f, 0.3f})
        for (float wz : {-0.3f, 0.3f})
            if (!b.far())  // the wheels hide under the cart from far off
                b.Prism({{x + wx * s, kTileTop + 0.2f * s, z + wz * s * 1.1f},
                         Quat::AngleAxis(90, {1, 0, 0}),
                         {s, 0.12f, s}},
                        0.18f, 0.18f, 1.0f, 6, wheel, wheel, true);
    b.Prism({{x, kTileTop + 0.2f * s, z}, Yaw(45), {s, s, s}}, 0.55f, 0.72f, 0.5f, 4, metal, Shade(metal, 0.7f), true);
    // The box's rim is at 0.7 s and the load's centre at 0.72 s, so the upper half of the ball
    // shows as a heap.
    b.Ball({{x, kTileTop + 0.72f * s, z}, Quat{}, Vec3{0.45f, 0.25f, 0.45f} * s}, load, 0, 0.15f, 7);
}

// Two posts carry a cross beam with the wheel above it. The wheel's centre is 0.55 s over the post
// tops and its radius 0.5 s, so its foot sinks into the 0.2 s beam. It starts at z - 0.06 because
// it is 0.12 thick, which centres it.
void Headframe(MeshBuilder& b, float x, float z, float s) {
    const Color wood = pal::kWood, beam = pal::kWoodLight;
    const float h = 2.3f * s, half = 0.55f * s;
    b.Box({{x, kTileTop, z}, Quat{}, {1.1f * s, 0.18f, 1.3f * s}}, Hex(0x151518));  // the shaft
    for (float side : {-1.0f, 1.0f}) {
        b.Box({{x, kTileTop, z + side * half}, Quat{}, {0.16f * s, h, 0.16f * s}}, wood);
        // The strut's foot is 0.35 s out in +x and 14 degrees about z tips it back. Its length of
        // 2.185 s moves the top by about 0.53 s, so it crosses the post and ends just behind it.
        b.Box({{x + 0.35f * s, kTileTop, z + side * half},
               Quat::AngleAxis(14, {0, 0, 1}),
               {0.12f * s, h * 0.95f, 0.12f * s}},
              wood);
    }
    b.Box({{x, kTileTop + h, z}, Quat{}, {0.22f * s, 0.2f * s, 2 * half + 0.3f * s}}, beam);
    // the winding wheel on top
    b.Prism({{x, kTileTop + h + 0.55f * s, z - 0.06f}, Quat::AngleAxis(90, {1, 0, 0}), {s, 0.12f, s}}, 0.5f, 0.5f, 1.0f,
            10, Hex(0x55575E), Hex(0x6A6F78), true);
}

// Three stalks around a centre. The angle a is in radians for the sines and cosines and is turned
// back to degrees for the rotations.
void CornCluster(MeshBuilder& b, float x, float z, float s, uint32_t seed) {
    const Color stalk = Hex(0x5FA832), leaf = Hex(0x7DC545), cob = Hex(0xFFD43B), tassel = Hex(0xC9A45C);
    for (int i = 0; i < 3; ++i) {
        float a = (float(i) * 120.0f + 30.0f * Noise(seed, uint32_t(i))) * eng::kDeg2Rad;
        float px = x + std::cos(a) * 0.28f * s, pz = z + std::sin(a) * 0.28f * s;
        // Uses other noise numbers (i + 5) than the angle does, so height isn't tied to direction.
        float h = (2.5f + 0.6f * Noise(seed, uint32_t(i + 5))) * s;
        // The far stalk is more than twice as thick (0.2 s against 0.09 s) and takes the leaf
        // colour, standing in for stalk and leaves together. The tassel is dropped.
        if (b.far()) {
            // a leafy stalk and, on one of the three, a cob
            b.Prism(At(px, pz), 0.2f * s, 0.06f * s, h, 3, leaf, leaf, false, a * eng::kRad2Deg);
            if (i == 0)
                b.Prism({{px + std::cos(a) * 0.15f, kTileTop + 1.2f * s, pz + std::sin(a) * 0.15f}, Quat{}, {s, s, s}},
                        0.16f, 0.1f, 0.6f, 3, cob, cob, false);
            continue;
        }
        b.Prism(At(px, pz), 0.09f * s, 0.06f * s, h, 4, stalk, stalk);
        b.Prism(At(px, pz, h), 0.1f * s, 0, 0.4f * s, 3, tassel, tassel);
        // two leaves bending out and a cob
        for (int k = 0; k < 2; ++k) {
            float la = a + (k ? 2.2f : -0.4f);
            // The tilt about -z tips the upright leaf towards +x, then the yaw turns it to heading
            // la. The yaw is negated because a positive one turns +x towards -z, while the cosine
            // and sine headings here run towards +z.
            Quat lq = Yaw(-la * eng::kRad2Deg) * Quat::AngleAxis(55, {0, 0, -1});
            b.Box({{px, kTileTop + (0.9f + 0.7f * float(k)) * s, pz}, lq, Vec3{0.06f, 0.72f, 0.24f} * s}, leaf);
        }
        // Same scheme as the leaves: the cob leans 20 degrees outward, away from the cluster's
        // centre.
        Quat cq = Yaw(-a * eng::kRad2Deg) * Quat::AngleAxis(20, {0, 0, -1});
        b.Prism({{px + std::cos(a) * 0.08f, kTileTop + 1.2f * s, pz + std::sin(a) * 0.08f}, cq, {s, s, s}}, 0.14f,
                0.08f, 0.6f, 5, cob, cob, false);
    }
}

void SilverRocks(MeshBuilder& b, float x, float z, float s, uint32_t seed) {
    const Color rock = Hex(0x7F8791), rock2 = Hex(0x69717B), crystal = Hex(0xE3F6FF), crystal2 = Hex(0x9AD8FF);
    b.Ball({{x, kTileTop + 0.25f * s, z}, Yaw(17.0f * float(seed)), Vec3{1.05f, 0.9f, 0.95f} * s}, rock, 0, 0.2f, seed);
    b.Ball({{x + 0.75f * s, kTileTop + 0.1f * s, z - 0.7f * s}, Yaw(40), Vec3{0.6f, 0.55f, 0.6f} * s}, rock2, 0, 0.25f,
           seed + 3);
    // pale crystals growing out of the rock, tilted every way
    struct C {
        // dx, dz and h are in units of s, as is the radius r; the tilts are in degrees.
        float dx, dz, h, tiltX, tiltZ, r;
    };
    const C cs[] = {{0.0f, 0.0f, 1.7f, 8, -6, 0.24f},
                    {0.35f, 0.3f, 1.3f, -22, -14, 0.2f},
                    {-0.3f, 0.35f, 1.15f, -18, 22, 0.18f},
                    {0.25f, -0.4f, 1.0f, 24, -10, 0.18f},
                    {-0.35f, -0.3f, 0.9f, 20, 25, 0.16f}};
    int i = 0;
    for (const C& c : cs) {
        Quat q = Quat::AngleAxis(c.tiltX, {1, 0, 0}) * Quat::AngleAxis(c.tiltZ, {0, 0, 1});
        // The counter steps here, ahead of the far branch, so a crystal has the same colour at
        // both levels.
        Color col = (i++ % 2) ? crystal2 : crystal;
        // The crystals start at 0.5 s, inside the rock whose top is near 1.15 s, so their flat
        // feet stay hidden.
        Vec3 base{x + c.dx * s, kTileTop + 0.5f * s, z + c.dz * s};
        if (b.far()) {
            // one pointed shard per crystal
            b.Prism({base, q, {s, s, s}}, c.r, 0, c.h, 3, col, col, false);
            continue;
        }
        // The column takes 70 percent of the height and the point the other 30, matching the far
        // shard's full h.
        b.Prism({base, q, {s, s, s}}, c.r, c.r, c.h * 0.7f, 6, col, col, false);
        // The point's foot is moved along the crystal's own tilted axis. That offset lies outside
        // the place's scale, so it needs its own factor s; the radius and height don't.
        b.Prism({base + q * Vec3{0, c.h * 0.7f * s, 0}, q, {s, s, s}}, c.r, 0, c.h * 0.3f, 6, Shade(col, 1.05f), col);
    }
}

// The cow's nose points to +x before the yaw.
void Cow(MeshBuilder& b, float x, float z, float yaw, float s) {
    const Color body = pal::kWhite, spot = Hex(0x2F2F33), nose = Hex(0xF4A6A6), horn = Hex(0xF0E6CC);
    Quat q = Yaw(yaw);
    Vec3 o{x, kTileTop, z};
    // Turns a point in the cow's own frame into a place: scale by s, turn by q, move to o. Box
    // sizes don't pass through it, so they are multiplied by s separately.
    auto P = [&](Vec3 local) { return o + q * (local * s); };
    // One block from 0.1 to 1.12 replaces legs and body; the near body also ends at 1.12 (0.5 +
    // 0.62), so the back stays at one height.
    if (b.far()) {
        // body on legs of one block, head and the dark patch
        b.Box({P({0, 0.1f, 0}), q, Vec3{1.35f, 1.02f, 0.72f} * s}, body);
        b.Box({P({0.1f, 0.78f, 0}), q, Vec3{0.5f, 0.36f, 0.76f} * s}, spot);
        b.Box({P({0.82f, 0.72f, 0}), q, Vec3{0.42f, 0.46f, 0.46f} * s}, body);
        return;
    }
    for (float lx : {-0.45f, 0.45f})
        for (float lz : {-0.22f, 0.22f}) b.Box({P({lx, 0, lz}), q, Vec3{0.16f, 0.55f, 0.16f} * s}, body);
    b.Box({P({0, 0.5f, 0}), q, Vec3{1.35f, 0.62f, 0.72f} * s}, body);
    // Slightly larger than the body, 0.76 against 0.72 wide and 1.14 against 1.12 high, so the
    // patch shows on the sides and back instead of lying in the same plane.
    b.Box({P({0.1f, 0.78f, 0}), q, Vec3{0.5f, 0.36f, 0.76f} * s}, spot);    // saddle patch
    b.Box({P({-0.42f, 0.6f, 0}), q, Vec3{0.3f, 0.4f, 0.75f} * s}, spot);    // rump patch
    b.Box({P({0.82f, 0.72f, 0}), q, Vec3{0.42f, 0.46f, 0.46f} * s}, body);  // head
    b.Box({P({1.05f, 0.72f, 0}), q, Vec3{0.12f, 0.24f, 0.4f} * s}, nose);
    for (float hz : {-0.18f, 0.18f}) b.Box({P({0.78f, 1.18f, hz}), q, Vec3{0.08f, 0.16f, 0.08f} * s}, horn);
    b.Box({P({-0.72f, 0.55f, 0}), q, Vec3{0.06f, 0.5f, 0.06f} * s}, body);  // tail
}

void FencePost(MeshBuilder& b, float x, float z, float s) {
    if (b.far()) return;  // the rails carry the fence's line from far off
    b.Box({{x, kTileTop, z}, Quat{}, Vec3{0.2f, 1.0f, 0.2f} * s}, Hex(0x9A6A3A), Hex(0xB98552));
}
// Draws two rails between a and c. The ends' y is ignored, as the heights come from the list
// below, and the length isn't scaled by s because the ends already fix it.
void FenceRail(MeshBuilder& b, Vec3 a, Vec3 c, float s) {
    Vec3 d = c - a;
    float len = std::sqrt(d.x * d.x + d.z * d.z);
    // Negated for the same reason as the corn leaves. From (6.0, 2.75) to (4.5, 1.95) the step is
    // (-1.5, -0.8), so the rail is 1.7 long and turned to run through both posts.
    float yaw = -std::atan2(d.z, d.x) * eng::kRad2Deg;
    for (float h : {0.45f, 0.8f}) {
        Vec3 m = (a + c) * 0.5f;
        b.Box({{m.x, kTileTop + h * s, m.z}, Yaw(yaw), Vec3{len, 0.1f * s, 0.08f * s}}, pal::kWhite);
    }
}

// One rough ball with six smaller ones centred near its surface, so part of each is buried. The
// top nugget, for one, is centred at 1.15 s while the rock ends at 1.2 s.
void GoldRock(MeshBuilder& b, float x, float z, float s, uint32_t seed) {
    const Color rock = Hex(0xA86F3E);
    b.Ball({{x, kTileTop + 0.2f * s, z}, Yaw(25.0f * float(seed)), Vec3{1.15f, 1.0f, 1.05f} * s}, rock, 0, 0.22f, seed);
    // fat round nuggets stuck in the rock's face and top
    struct N {
        // Offset from the rock's foot and radius, all in units of s.
        float dx, dy, dz, r;
    };
    const N ns[] = {{0.55f, 0.75f, 0.45f, 0.3f},  {0.0f, 1.15f, 0.0f, 0.34f},  {0.75f, 0.4f, -0.35f, 0.26f},
                    {-0.45f, 0.8f, 0.55f, 0.24f}, {0.3f, 0.85f, -0.6f, 0.24f}, {-0.6f, 0.6f, -0.45f, 0.2f}};
    uint32_t i = 0;
    for (const N& n : ns) {
        b.Ball(
            {{x + n.dx * s, kTileTop + n.dy * s, z + n.dz * s}, Yaw(float(i) * 40.0f), Vec3{1, 0.85f, 1} * (n.r * s)},
            (i % 2) ? pal::kGold : pal::kGoldLight, 0, 0.18f, seed + i);
        ++i;
    }
}

// Four nuggets lie on the ground and the fifth rests on them at 0.4 s. The shape seeds are fixed,
// so two piles differ only in place and size.
void NuggetPile(MeshBuilder& b, float x, float z, float s) {
    const Vec3 ps[] = {
        {0, 0.15f, 0}, {0.32f, 0.12f, 0.1f}, {-0.25f, 0.12f, 0.2f}, {0.05f, 0.12f, -0.3f}, {0.05f, 0.4f, 0.02f}};
    uint32_t i = 0;
    for (Vec3 p : ps) {
        b.Ball({{x + p.x * s, kTileTop + p.y * s, z + p.z * s}, Yaw(float(i) * 30.0f), Vec3{0.22f, 0.2f, 0.22f} * s},
               (i % 2) ? pal::kGoldLight : pal::kGold, 0, 0.2f, 40 + i);
        ++i;
    }
}

void Pickaxe(MeshBuilder& b, float x, float z, float s) {
    Quat lean = Quat::AngleAxis(-25, {0, 0, 1});
    b.Box({{x, kTileTop, z}, lean, Vec3{0.1f, 1.3f, 0.1f} * s}, pal::kWoodLight);
    // Turns the point 1.25 s up the handle by the same lean, so the head stays on the handle if
    // the angle changes. At s = 1 it lands about 0.53 out and 1.13 up.
    Vec3 top = Vec3{x, kTileTop, z} + lean * Vec3{0, 1.25f * s, 0};
    b.Box({top, lean * Quat::AngleAxis(90, {0, 0, 1}), Vec3{0.12f, 0.9f, 0.12f} * s}, Hex(0x8A9099));
}

// The centre is just 0.05 above the grass, so almost half of the ball is underground and the rock
// looks bedded in.
void SmallRock(MeshBuilder& b, float x, float z, float s, uint32_t seed) {
    b.Ball({{x, kTileTop + 0.05f, z}, Yaw(float(seed) * 33.0f), Vec3{0.5f, 0.34f, 0.42f} * s},
           Color::Lerp(Hex(0xB8B2A8), Hex(0x9E978C), Noise(seed, 9)), 0, 0.2f, seed);
}

void Bush(MeshBuilder& b, float x, float z, float s, uint32_t seed) {
    b.Ball({{x, kTileTop + 0.25f * s, z}, Yaw(float(seed) * 21.0f), Vec3{0.6f, 0.5f, 0.6f} * s}, Hex(0x4FA34A), 0,
           0.15f, seed);
}

void Flower(MeshBuilder& b, float x, float z, Color petal) {
    // The far flower is the head alone, at the same height. Near, the 0.35 stem ends inside the
    // head, whose underside is at 0.30.
    if (!b.far()) b.Prism(At(x, z), 0.03f, 0.03f, 0.35f, 3, Hex(0x3F8F3A), Hex(0x3F8F3A));
    b.Ball({{x, kTileTop + 0.38f, z}, Quat{}, {0.13f, 0.08f, 0.13f}}, petal);
}

// --- whole sectors -------------------------------------------------------------------------

eng::Mesh Houses(bool far) {
    // The number in the name must match the case in BuildEdgeFeature and the name CoarseFeature
    // makes from its index, as the levels are named from the same base. The same goes for the
    // sectors below.
    MeshBuilder b = SectorBuilder("edge_0", far);
    SectorPatch(b, Hex(0x9ED36F));
    b.FlatPoly({{2.2f, kTileTop + 0.04f, -0.35f},
                {6.5f, kTileTop + 0.04f, -0.35f},
                {6.5f, kTileTop + 0.04f, 0.35f},
                {2.2f, kTileTop + 0.04f, 0.35f}},
               Hex(0xE6D3A3));  // a path out to the edge
    House(b, 2.95f, 0.0f, 0, 1.0f, pal::kRoofRed);
    House(b, 5.1f, 1.55f, -12, 0.95f, pal::kRoofOrange);
    House(b, 5.1f, -1.55f, 10, 0.95f, Hex(0xD9453A));
    return b.Finish();
}

eng::Mesh Forest(bool far) {
    MeshBuilder b = SectorBuilder("edge_1", far);
    SectorPatch(b, Hex(0x5FAE4C));
    Pine(b, 2.75f, 0.0f, 1.05f, 1);
    Pine(b, 4.6f, 1.3f, 0.92f, 2);
    Pine(b, 4.5f, -1.35f, 0.95f, 3);
    Pine(b, 5.75f, 0.1f, 0.8f, 4);
    Pine(b, 5.9f, 2.35f, 0.62f, 5);
    Pine(b, 5.9f, -2.35f, 0.62f, 6);
    return b.Finish();
}

eng::Mesh Wheat(bool far) {
    MeshBuilder b = SectorBuilder("edge_2", far);
    SectorPatch(b, Hex(0xC9A45C));
    // furrows between the rows
    for (float x : {2.6f, 3.6f, 4.6f, 5.6f})
        b.FlatPoly({{x - 0.08f, kTileTop + 0.05f, -(0.5f * x - 0.2f) / 0.866f},
                    {x + 0.08f, kTileTop + 0.05f, -(0.5f * x - 0.2f) / 0.866f},
                    {x + 0.08f, kTileTop + 0.05f, (0.5f * x - 0.2f) / 0.866f},
                    {x - 0.08f, kTileTop + 0.05f, (0.5f * x - 0.2f) / 0.866f}},
                   Hex(0xA9843F));
    uint32_t seed = 1;
    for (float x : {2.1f, 3.1f, 4.1f, 5.1f, 6.05f}) {
        // How far the row may reach to each side while keeping 0.42, measured square to the
        // sector's slanted border, free.
        float lim = (0.5f * x - 0.42f) / 0.866f;
        // Rounds down, so the outermost tufts stay within lim. At x = 2.1, lim is 0.73 and n is 2;
        // at x = 3.1 it is 1.30 and n is 3.
        int n = int(lim / 0.36f);
        // Steps by two, so tufts are 0.72 apart. An even n puts one on the centre line (-2, 0, 2),
        // an odd n does not (-3, -1, 1, 3), which shifts some rows against others. The seed runs
        // on through the rows, so an added tuft changes those after it.
        for (int i = -n; i <= n; i += 2) WheatTuft(b, x, 0.36f * float(i), 0.85f, seed++);
    }
    return b.Finish();
}

eng::Mesh Water(bool far) {
    MeshBuilder b = SectorBuilder("edge_3", far);
    SectorPatch(b, Hex(0x8BD466));
    // A point on the centre line is x / 2 from the sector's borders, here 2.15, so a radius of
    // 2.05 just fits. A larger pond would spill over the patch.
    Pond(b, 4.3f, 0.0f, 2.05f);
    // About 1.98 from the pond's centre, which is on the sand rim.
    Reeds(b, 5.6f, 1.5f, 1.0f);
    Reeds(b, 3.1f, -1.1f, 0.85f);
    // a lily pad
    b.Ring({4.7f, kTileTop + 0.02f, -0.7f}, 0, 0.28f, 0.1f, 7, Hex(0x6CC04A), 20);
    SmallRock(b, 2.1f, 0.2f, 0.8f, 5);
    return b.Finish();
}

eng::Mesh Apples(bool far) {
    MeshBuilder b = SectorBuilder("edge_4", far);
    SectorPatch(b, Hex(0x92D46A));
    AppleTree(b, 2.95f, 0.0f, 0.95f, 1);
    AppleTree(b, 5.05f, 1.35f, 0.9f, 2);
    AppleTree(b, 5.05f, -1.35f, 0.9f, 3);
    b.Ball({{6.0f, kTileTop + 0.1f, 0.1f}, Quat{}, {0.17f, 0.17f, 0.17f}}, Hex(0xE8322E));  // a fallen apple
    return b.Finish();
}

eng::Mesh Vineyard(bool far) {
    MeshBuilder b = SectorBuilder("edge_5", far);
    SectorPatch(b, Hex(0xB98A5A));
    VineRow(b, 3.0f, 6.1f, 0.0f, 1.0f);
    VineRow(b, 3.3f, 6.1f, 1.4f, 1.0f);
    VineRow(b, 3.3f, 6.1f, -1.4f, 1.0f);
    return b.Finish();
}

eng::Mesh Factory(bool far) {
    MeshBuilder b = SectorBuilder("edge_6", far);
    SectorPatch(b, Hex(0xB5B0A6));
    FactoryBlock(b, 4.35f, 0.0f, 1.0f);
    // crates by the door
    b.Box({{5.95f, kTileTop, 1.3f}, Yaw(15), {0.5f, 0.5f, 0.5f}}, pal::kWoodLight);
    b.Box({{5.95f, kTileTop + 0.5f, 1.3f}, Yaw(40), {0.4f, 0.4f, 0.4f}}, pal::kWood);
    return b.Finish();
}

eng::Mesh CoalMine(bool far) {
    MeshBuilder b = SectorBuilder("edge_7", far);
    SectorPatch(b, Hex(0x6B625A));
    CoalHeap(b, 2.95f, 0.0f, 1.0f, 11);
    Headframe(b, 5.2f, 1.25f, 0.95f);
    MineCart(b, 5.1f, -1.35f, 1.0f, Hex(0x26262B), true);
    return b.Finish();
}

eng::Mesh Corn(bool far) {
    MeshBuilder b = SectorBuilder("edge_8", far);
    SectorPatch(b, Hex(0xC49A62));
    uint32_t seed = 3;
    CornCluster(b, 2.75f, 0.0f, 1.0f, seed++);
    CornCluster(b, 4.1f, 1.1f, 1.0f, seed++);
    CornCluster(b, 4.1f, -1.1f, 1.0f, seed++);
    CornCluster(b, 5.4f, 0.0f, 1.0f, seed++);
    CornCluster(b, 5.6f, 1.95f, 0.8f, seed++);
    CornCluster(b, 5.6f, -1.95f, 0.8f, seed++);
    return b.Finish();
}

eng::Mesh SilverMine(bool far) {
    MeshBuilder b = SectorBuilder("edge_9", far);
    SectorPatch(b, Hex(0xA3A8AF));
    SilverRocks(b, 3.35f, 0.0f, 1.05f, 2);
    SilverRocks(b, 5.45f, 1.25f, 0.75f, 5);
    SilverRocks(b, 5.4f, -1.45f, 0.7f, 8);
    return b.Finish();
}

eng::Mesh Cows(bool far) {
    MeshBuilder b = SectorBuilder("edge_10", far);
    SectorPatch(b, Hex(0x5FB34A));
    // fence along the rim and along one side
    const Vec3 rim[] = {{6.25f, 0, -2.9f}, {6.25f, 0, -1.45f}, {6.25f, 0, 0}, {6.25f, 0, 1.45f}, {6.25f, 0, 2.9f}};
    for (Vec3 p : rim) FencePost(b, p.x, p.z, 1.0f);
    // Joins neighbouring posts, so five posts give four rails. The bound repeats the array's
    // length and must follow it, as in the loop for the side below.
    for (int i = 0; i + 1 < 5; ++i) FenceRail(b, rim[i], rim[i + 1], 1.0f);
    const Vec3 side[] = {{6.0f, 0, 2.75f}, {4.5f, 0, 1.95f}, {3.0f, 0, 1.2f}};
    for (Vec3 p : side) FencePost(b, p.x, p.z, 1.0f);
    for (int i = 0; i + 1 < 3; ++i) FenceRail(b, side[i], side[i + 1], 1.0f);
    Cow(b, 3.35f, -0.3f, 25, 1.25f);
    Cow(b, 5.05f, -1.1f, -35, 1.2f);
    Flower(b, 4.4f, 0.9f, pal::kWhite);
    return b.Finish();
}

eng::Mesh GoldMine(bool far) {
    MeshBuilder b = SectorBuilder("edge_11", far);
    SectorPatch(b, Hex(0xD9A866));
    GoldRock(b, 3.5f, 0.0f, 1.05f, 4);
    NuggetPile(b, 5.4f, 1.3f, 1.1f);
    GoldRock(b, 5.35f, -1.45f, 0.6f, 9);
    Pickaxe(b, 5.6f, 0.15f, 1.0f);
    return b.Finish();
}

// --- coarse stand-ins ------------------------------------------------------------------------
// A tile is a couple of dozen pixels wide: each type keeps its ground colour, its tallest point and
// one to three blocks in its own colours. Boxes show their top and sides (10 triangles), cones and
// mounds 3 or 4 triangles, small balls their upper half.

void Cone(MeshBuilder& b, float x, float z, float r, float h, Color col, float yaw = 0, float y = 0, int sides = 4) {
    // A cone standing y above the grass. Three sides are the cheapest; the default is four. The
    // yaw comes before the height here, so a lifted cone must be given its yaw too.
    b.Prism(At(x, z, y), r, 0, h, sides, Shade(col, 1.06f), col, false, yaw);
}
// The size goes in as the place's scale: x out from the centre, y up, z along the edge.
void Block(MeshBuilder& b, float x, float z, Vec3 size, Color side, Color top, float yaw = 0, float y = 0) {
    b.Box(At(x, z, y, yaw, size), side, top);
}

// Positions and colours echo the full sectors, with fewer elements. An index outside 0 to 11 gives
// an empty mesh, as BuildEdgeFeature does.
eng::Mesh CoarseFeature(int i) {
    MeshBuilder b = CoarseSectorBuilder("edge_" + std::to_string(i));
    switch (i) {
        case 0:  // red-roofed houses
            SectorPatch(b, Hex(0x9ED36F));
            // the front house with its walls; behind it, the other two show as their roofs
            Block(b, 2.95f, 0, {1.5f, 1.05f, 1.3f}, pal::kCream, pal::kCream);
            // The roof starts at the walls' height of 1.05 and ends at 1.95, as on the full house.
            Cone(b, 2.95f, 0, 1.05f, 0.9f, pal::kRoofRed, 45.0f, 1.05f);
            Cone(b, 5.1f, 1.55f, 1.0f, 1.75f, pal::kRoofOrange, 33.0f);
            Cone(b, 5.1f, -1.55f, 1.0f, 1.75f, Hex(0xD9453A), 55.0f);
            break;
        case 1:  // pines
            SectorPatch(b, Hex(0x5FAE4C));
            // The full front pine is 2.9 times 1.05, about 3.05 high, so the outline holds. Three
            // wide cones stand for the six trees.
            Cone(b, 2.85f, 0.0f, 1.1f, 3.05f, Hex(0x2E8B4F), 0, 0, 3);
            Cone(b, 4.9f, 1.45f, 1.1f, 2.7f, Hex(0x3DA85C), 60, 0, 3);
            Cone(b, 4.8f, -1.5f, 1.1f, 2.75f, Hex(0x35995A), 20, 0, 3);
            break;
        case 2:  // rows of golden wheat
            SectorPatch(b, Hex(0xC9A45C));
            for (float x : {2.6f, 4.1f, 5.6f}) {
                // The same limit as in Wheat, so the blocks end where the rows do: about 1.02 to
                // each side at x = 2.6.
                float half = (0.5f * x - 0.42f) / 0.866f;
                Block(b, x, 0, {0.7f, 0.95f, 2 * half}, Hex(0xE8AE2A), Hex(0xF5C842));
            }
            break;
        case 3: {  // a pond with reeds
            SectorPatch(b, Hex(0x8BD466));
            std::vector<Vec3> pond;
            for (int k = 0; k < 6; ++k) {
                float a = (7.5f + 60.0f * float(k)) * eng::kDeg2Rad;
                // Six corners at radius 1.9, between the full pond's water (1.68) and its sand
                // (2.05). They run from +x towards +z, the same way round as the corners in
                // SectorPatch; keep that order.
                pond.push_back({4.3f + 1.9f * std::cos(a), kTileTop + 0.09f, 1.9f * std::sin(a)});
            }
            b.FlatPoly(pond, Hex(0x3FA9F5));
            Cone(b, 5.6f, 1.5f, 0.35f, 1.25f, Hex(0x4F9A3A));
            Cone(b, 3.1f, -1.1f, 0.3f, 1.05f, Hex(0x4F9A3A));
            break;
        }
        case 4:  // round green trees with red apples
            SectorPatch(b, Hex(0x92D46A));
            for (auto [x, z, s] :
                 {std::tuple{2.95f, 0.0f, 0.95f}, std::tuple{5.05f, 1.35f, 0.9f}, std::tuple{5.05f, -1.35f, 0.9f}}) {
                Vec3 c{x, kTileTop + 1.65f * s, z};
                b.Ball({c, Yaw(20), Vec3{0.95f, 0.82f, 0.95f} * s}, Hex(0x5CBF3F));
                // One apple per tree, larger than the full ones (0.24 against 0.17 s) and not
                // scaled. The trunks are left out.
                b.Ball({c + Vec3{0.45f, 0.5f, 0.2f} * s, Quat{}, Vec3{0.24f, 0.24f, 0.24f}}, Hex(0xE8322E));
            }
            break;
        case 5:  // green vine rows hung with grapes
            SectorPatch(b, Hex(0xB98A5A));
            for (auto [x0, z] : {std::pair{3.0f, 0.0f}, std::pair{3.3f, 1.4f}, std::pair{3.3f, -1.4f}})
                Block(b, (x0 + 6.1f) * 0.5f, z, {6.1f - x0, 1.3f, 0.45f},
                      Color::Lerp(Hex(0x4F9E38), Hex(0x7B3F9E), 0.45f), Hex(0x4F9E38), 0, 0.1f);
            break;
        case 6:  // the brick works and its chimney
            SectorPatch(b, Hex(0xB5B0A6));
            // The height of 2.0 covers the walls (1.5) and most of the saw-tooth roof, which ends
            // at 2.1.
            Block(b, 4.35f, 0, {2.3f, 2.0f, 2.5f}, Hex(0xD98C4A), Hex(0x8A8F99));
            // Stands for the taller chimney; the extra height over 3.8 takes the place of its
            // smoke.
            Block(b, 3.2f, 0.65f, {0.65f, 4.3f, 0.65f}, Hex(0xB04A3A), Hex(0x3A3A3A));
            break;
        case 7:  // black coal heap, headframe and cart
            SectorPatch(b, Hex(0x6B625A));
            Cone(b, 2.95f, 0.0f, 1.3f, 1.6f, Hex(0x2E2E35), 13);
            Block(b, 5.2f, 1.25f, {0.5f, 3.1f, 1.2f}, pal::kWood, Hex(0x6A6F78));
            Block(b, 5.1f, -1.35f, {0.9f, 0.75f, 0.9f}, Hex(0x6A6F78), Hex(0x26262B), 45);
            break;
        case 8:  // tall corn
            SectorPatch(b, Hex(0xC49A62));
            Cone(b, 2.75f, 0.0f, 0.55f, 3.3f, Hex(0x7DC545));
            Cone(b, 4.1f, 1.1f, 0.55f, 3.0f, Hex(0x6FB83C), 30);
            Cone(b, 4.1f, -1.1f, 0.55f, 3.1f, Hex(0x7DC545), 60);
            Cone(b, 5.4f, 0.0f, 0.55f, 2.9f, Hex(0x6FB83C), 15);
            // One yellow cone between the stalks, from 0.9 to 2.5, stands for the cobs.
            Cone(b, 4.0f, 0.0f, 0.3f, 1.6f, Hex(0xFFD43B), 0, 0.9f);
            break;
        case 9:  // grey rocks with pale crystals
            SectorPatch(b, Hex(0xA3A8AF));
            Cone(b, 3.35f, 0.0f, 1.2f, 1.4f, Hex(0x7F8791), 17);
            Cone(b, 5.45f, 1.25f, 0.9f, 1.1f, Hex(0x69717B), 40);
            // Shares the rock's centre and rises to 2.25, so its point shows above the rock's tip
            // at 1.4.
            Cone(b, 3.35f, 0.0f, 0.32f, 1.7f, Hex(0xE3F6FF), 0, 0.55f);
            Cone(b, 5.4f, -1.45f, 0.3f, 1.4f, Hex(0x9AD8FF), 30, 0.2f);
            break;
        case 10:  // black-and-white cows in a white fence
            SectorPatch(b, Hex(0x5FB34A));
            for (auto [x, z, yaw, s] :
                 {std::tuple{3.35f, -0.3f, 25.0f, 1.25f}, std::tuple{5.05f, -1.1f, -35.0f, 1.2f}}) {
                Block(b, x, z, Vec3{1.6f, 1.18f, 0.72f} * s, pal::kWhite, pal::kWhite, yaw);
                // A thin slab 0.01 s above the back, so patch and back don't share a plane.
                Block(b, x, z, Vec3{0.55f, 0.02f, 0.74f} * s, Hex(0x2F2F33), Hex(0x2F2F33), yaw, 1.19f * s);
            }
            // A single panel replaces the rim's rails, from -2.9 to 2.9 like the posts. The fence
            // along the side is dropped.
            Block(b, 6.25f, 0, {0.08f, 0.9f, 5.8f}, pal::kWhite, pal::kWhite);
            break;
        case 11:  // brown rock studded with gold
            SectorPatch(b, Hex(0xD9A866));
            Cone(b, 3.5f, 0.0f, 1.3f, 1.35f, Hex(0xA86F3E), 25);
            // Starts at 0.6 inside the rock and ends at 1.6, past the rock's tip at 1.35, so the
            // gold breaks through at the top.
            Cone(b, 3.5f, 0.0f, 0.5f, 1.0f, pal::kGold, 0, 0.6f);
            Cone(b, 5.4f, 1.3f, 0.6f, 0.75f, pal::kGoldLight, 30);
            Cone(b, 5.35f, -1.45f, 0.75f, 0.9f, Hex(0xA86F3E), 10);
            break;
        default: return {};
    }
    return b.Finish();
}

}  // namespace

MeshBuilder CoarseSectorBuilder(const std::string& name) {
    MeshBuilder b = SectorBuilder(name, true);
    // SectorBuilder has just named the mesh as level 1, so the name is replaced with the level 2
    // one made from the same base. Without this, the far and coarse meshes would share a name.
    b.mutableMesh().name = eng::LodMeshName(name, 2);
    return b;
}

eng::Mesh BuildEdgeFeatureCoarse(int catalogueIndex) { return CoarseFeature(catalogueIndex); }

// A side without production: three-sided mounds where the rocks and bushes stand.
eng::Mesh BuildEdgeNoneCoarse() {
    MeshBuilder b = CoarseSectorBuilder("edge_none");
    // Set midway between the full side's two rocks at (5.2, 1.4) and (5.6, 1.0), so one mound
    // covers both.
    Cone(b, 5.4f, 1.2f, 0.6f, 0.5f, Hex(0xABA49A), 20, 0, 3);
    Cone(b, 3.2f, -0.9f, 0.4f, 0.4f, Hex(0xB8B2A8), 0, 0, 3);
    Cone(b, 4.4f, -0.3f, 0.6f, 0.85f, Hex(0x4FA34A), 30, 0, 3);
    Cone(b, 5.8f, -1.9f, 0.45f, 0.6f, Hex(0x4FA34A), 10, 0, 3);
    // the flowers as specks, so the stand-in spans the same ground as the full side
    Cone(b, 3.6f, 0.6f, 0.13f, 0.45f, pal::kWhite, 0, 0, 3);
    Cone(b, 4.9f, 0.5f, 0.13f, 0.45f, Hex(0xFFE14D), 0, 0, 3);
    Cone(b, 2.6f, 0.1f, 0.13f, 0.45f, Hex(0xFF8FB0), 0, 0, 3);
    return b.Finish();
}

// Opens a builder for one sector. The frame turns the east-facing layout by 60 degrees, so
// elements can be written with x pointing straight out. Frame, floor and far flag are set before
// the caller adds a shape.
MeshBuilder SectorBuilder(std::string name, bool far) {
    MeshBuilder b(far ? eng::LodMeshName(name, 1) : std::move(name));
    b.SetFrame({{0, 0, 0}, Yaw(60), {1, 1, 1}});
    b.SetFloor(kTileTop);
    b.SetFar(far);
    return b;
}

// Lays the coloured ground, a four-cornered piece of the sector from innerX to near the tile's
// rim. It lies 0.025 above the grass; paths and furrows go higher still to show on it.
void SectorPatch(MeshBuilder& b, Color col, float innerX) {
    // 0.866025 is the cosine of 30 degrees: it turns the hexagon's corner radius into the distance
    // to the middle of an edge.
    const float outer = kTileTopRadius * 0.866025f - 0.06f;
    const float y = kTileTop + 0.025f;
    const float inset = 0.08f;  // keeps neighbouring sectors' patches from touching
    // The inset is measured square to the slanted border, so along z it grows to 0.08 / 0.866,
    // about 0.092. At x = 4 this gives 2.31 - 0.09 = 2.22. Below x = 0.16 the result turns
    // negative and the two corners would swap sides, so innerX must stay above that.
    auto half = [&](float x) { return x * kTan30 - inset / 0.866f; };
    b.FlatPoly(
        {{innerX, y, -half(innerX)}, {outer, y, -half(outer)}, {outer, y, half(outer)}, {innerX, y, half(innerX)}},
        col);
}

// The index is the type's catalogue number, and CoarseFeature and BuildAttachedFeature use the
// same numbering. Anything outside 0 to 11 returns an empty mesh.
eng::Mesh BuildEdgeFeature(int catalogueIndex, bool far) {
    switch (catalogueIndex) {
        case 0: return Houses(far);
        case 1: return Forest(far);
        case 2: return Wheat(far);
        case 3: return Water(far);
        case 4: return Apples(far);
        case 5: return Vineyard(far);
        case 6: return Factory(far);
        case 7: return CoalMine(far);
        case 8: return Corn(far);
        case 9: return SilverMine(far);
        case 10: return Cows(far);
        case 11: return GoldMine(far);
        default: return {};
    }
}

// No SectorPatch here, so the tile's own grass stays in view between the scattered pieces.
eng::Mesh BuildEdgeNone(bool far) {
    MeshBuilder b = SectorBuilder("edge_none", far);
    SmallRock(b, 5.2f, 1.4f, 1.0f, 3);
    SmallRock(b, 5.6f, 1.0f, 0.6f, 4);
    SmallRock(b, 3.2f, -0.9f, 0.7f, 6);
    Bush(b, 4.4f, -0.3f, 1.0f, 2);
    Bush(b, 5.8f, -1.9f, 0.7f, 8);
    Flower(b, 3.6f, 0.6f, pal::kWhite);
    Flower(b, 4.9f, 0.5f, Hex(0xFFE14D));
    Flower(b, 2.6f, 0.1f, Hex(0xFF8FB0));
    return b.Finish();
}

// Attached nodes: one small element of the type around the origin (the slot's centre), turned
// like the sector of edge 0. They shift the elements by -4 in x so the same element builders
// (written for the sector frame, x out from the tile's centre) can be used.
eng::Mesh BuildAttachedFeature(int i) {
    // The far flag isn't set on this builder and the mesh has its own name prefix, so a node
    // doesn't take an edge sector's name.
    MeshBuilder b("attached_" + std::to_string(i));
    // The yaw takes (4, 0) to (2, -3.46), and the shift adds (-2, 3.46) to cancel it. Lowering by
    // kTileTop undoes the height that the elements add.
    b.SetFrame({{-4.0f * 0.5f, -kTileTop, 4.0f * 0.866025f}, Yaw(60), {1, 1, 1}});
    // The floor is 0 and not kTileTop because the frame has already brought the grass level down
    // to 0.
    b.SetFloor(0);
    // with this frame, the sector point (4, 0) lands on the origin at y = 0
    switch (i) {
        case 0: House(b, 4.0f, 0, 0, 0.95f, pal::kRoofRed); break;
        case 1:
            Pine(b, 4.0f, 0.35f, 0.9f, 2);
            Pine(b, 4.3f, -0.75f, 0.6f, 3);
            break;
        case 2:
            // The remainder sets the middle tuft out to x = 4.1 while the others stay at 3.6,
            // forming a small triangle.
            for (int k = 0; k < 3; ++k)
                WheatTuft(b, 3.6f + 0.5f * float(k % 2), -0.7f + 0.7f * float(k), 0.85f, uint32_t(k + 1));
            break;
        case 3: Pond(b, 4.0f, 0, 1.5f); break;
        case 4: AppleTree(b, 4.0f, 0, 0.9f, 4); break;
        case 5: VineRow(b, 3.0f, 5.0f, 0, 0.9f); break;
        // Placed at 4.1 because the chimneys stick out at the back: the whole spans about 3.13 to
        // 4.85, which centres it near 4.
        case 6: FactoryBlock(b, 4.1f, 0, 0.62f); break;
        case 7:
            CoalHeap(b, 3.7f, 0.4f, 0.75f, 5);
            MineCart(b, 4.5f, -0.8f, 0.7f, Hex(0x26262B), false);
            break;
        case 8:
            CornCluster(b, 3.8f, 0.45f, 0.9f, 2);
            CornCluster(b, 4.3f, -0.5f, 0.85f, 6);
            break;
        case 9: SilverRocks(b, 4.0f, 0, 0.85f, 3); break;
        case 10: Cow(b, 4.0f, 0.0f, 30, 0.95f); break;
        case 11:
            GoldRock(b, 3.9f, 0.2f, 0.75f, 5);
            NuggetPile(b, 4.6f, -0.8f, 0.8f);
            break;
        default: return {};
    }
    return b.Finish();
}

}  // namespace island_art
