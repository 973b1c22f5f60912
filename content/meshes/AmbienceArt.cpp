#include "content/meshes/AmbienceArt.h"

#include <string>

#include "content/meshes/IslandArt.h"
#include "content/meshes/MeshBuilder.h"
#include "content/meshes/Palette.h"
#include "platform/render/model/MeshRenderer.h"

namespace ambience_art {
namespace {

using namespace island_art;
namespace pal = island_art::palette;

const Color kFeather = Hex(0xFBFBF7);
const Color kFeatherShade = Hex(0xE3E6EA);
const Color kWingGrey = Hex(0xB9C2CC);
const Color kWingTip = Hex(0x3A3F4A);
const Color kBeak = Hex(0xF6A623);

// In the body's frame: x to the right wing, y up, z forward.
eng::Mesh BirdBody() {
    MeshBuilder b("bird_body");
    b.Ball({{0, 0, 0}, Quat{}, {0.34f, 0.3f, 0.9f}}, kFeather, 1);
    b.Ball({{0, 0.16f, 0.78f}, Quat{}, {0.27f, 0.26f, 0.3f}}, kFeather, 1);
    // the beak: a short cone pointing forward
    b.Prism({{0, 0.13f, 1.0f}, Quat::AngleAxis(90, {1, 0, 0}), {1, 1, 1}}, 0.09f, 0, 0.34f, 4, kBeak, kBeak, true);
    // eyes, one on each side of the head
    for (float s : {-1.0f, 1.0f}) b.Box({{s * 0.24f, 0.22f, 0.86f}, Quat{}, {0.05f, 0.07f, 0.07f}}, pal::kDark);
    // a forked grey tail spreading behind
    b.TriTwoSided({0, 0.04f, -0.6f}, {-0.38f, 0.02f, -1.3f}, {0, 0.03f, -1.08f}, kFeatherShade);
    b.TriTwoSided({0, 0.04f, -0.6f}, {0, 0.03f, -1.08f}, {0.38f, 0.02f, -1.3f}, kFeatherShade);
    b.TriTwoSided({-0.38f, 0.02f, -1.3f}, {-0.2f, 0.02f, -1.36f}, {0, 0.03f, -1.08f}, kWingTip);
    b.TriTwoSided({0.38f, 0.02f, -1.3f}, {0.2f, 0.02f, -1.36f}, {0, 0.03f, -1.08f}, kWingTip);
    return b.Finish();
}

// One wing from the shoulder out along +x (s = 1) or -x (s = -1): a broad inner part, a swept
// outer part bent a little down, and a dark tip.
eng::Mesh BirdWing(const char* name, float s) {
    MeshBuilder b(name);
    auto P = [s](float x, float y, float z) { return Vec3{s * x, y, z}; };
    const Vec3 rootFront = P(0, 0.05f, 0.42f), rootBack = P(0, 0.03f, -0.38f);
    const Vec3 elbowFront = P(0.95f, 0.12f, 0.36f), elbowBack = P(0.95f, 0.08f, -0.42f);
    const Vec3 wristFront = P(1.55f, 0.06f, 0.2f), wristBack = P(1.45f, 0.02f, -0.44f);
    const Vec3 tip = P(2.05f, -0.08f, -0.36f);
    b.TriTwoSided(rootFront, rootBack, elbowBack, kFeather);
    b.TriTwoSided(rootFront, elbowBack, elbowFront, kFeather);
    b.TriTwoSided(elbowFront, elbowBack, wristBack, kWingGrey);
    b.TriTwoSided(elbowFront, wristBack, wristFront, kWingGrey);
    b.TriTwoSided(wristFront, wristBack, tip, kWingTip);
    return b.Finish();
}

// The tower stands on y = 0; its place lifts it onto the grass.
eng::Mesh WindmillTower() {
    MeshBuilder b("windmill_tower");
    b.Prism({{0, 0, 0}, Quat{}, {1, 1, 1}}, 0.82f, 0.56f, 3.3f, 8, pal::kCream, pal::kCream, false, 22.5f);
    b.Prism({{0, 0, 0}, Quat{}, {1, 1, 1}}, 0.9f, 0.86f, 0.35f, 8, pal::kStoneDark, pal::kStone, false, 22.5f);
    // the door and a window, towards -z (the side the cap faces when the wind comes from there)
    b.Box({{0, 0.3f, -0.74f}, Quat{}, {0.42f, 0.75f, 0.16f}}, pal::kWood);
    b.Box({{0, 1.9f, -0.62f}, Quat{}, {0.26f, 0.32f, 0.14f}}, pal::kWindow);
    return b.Finish();
}

// The cap sits on the tower's top at its origin; the axle reaches out to -z.
eng::Mesh WindmillCap() {
    MeshBuilder b("windmill_cap");
    b.Prism({{0, 0, 0}, Quat{}, {1, 1, 1}}, 0.64f, 0, 0.95f, 8, pal::kRoofRed, pal::kRoofRed, true, 22.5f);
    b.Prism({{0, 0.3f, -0.35f}, Quat::AngleAxis(-90, {1, 0, 0}), {1, 1, 1}}, 0.11f, 0.11f, 0.5f, 6, pal::kWood,
            pal::kWood);
    return b.Finish();
}

// Four sails about the hub in the x-z plane: an arm each, and a light lattice cloth on one side.
eng::Mesh WindmillSails() {
    MeshBuilder b("windmill_sails");
    b.Ball({{0, 0, 0}, Quat{}, {0.2f, 0.2f, 0.2f}}, pal::kWood);
    for (int k = 0; k < 4; ++k) {
        const Quat q = Quat::AngleAxis(90.0f * float(k) + 15.0f, {0, 1, 0});
        b.Box({q * Vec3{1.1f, -0.05f, 0}, q, {2.2f, 0.1f, 0.12f}}, pal::kWoodLight);
        const float r0 = 0.45f, r1 = 2.15f, w = 0.55f;
        // the cloth trails its arm
        const Vec3 a = q * Vec3{r0, 0, 0.06f}, c = q * Vec3{r1, 0, 0.06f};
        const Vec3 d = q * Vec3{r0, 0, 0.06f + w}, e = q * Vec3{r1, 0, 0.06f + w};
        b.TriTwoSided(a, c, e, pal::kCream);
        b.TriTwoSided(a, e, d, pal::kCream);
        // the lattice's cross bars
        for (float r : {0.9f, 1.4f, 1.9f})
            b.Box({q * Vec3{r, 0.02f, 0.06f + 0.5f * w}, q, {0.05f, 0.04f, w}}, pal::kWood);
    }
    return b.Finish();
}

eng::GameObject* Child(eng::GameObject& parent, const std::string& name, const char* mesh, const char* material) {
    eng::GameObject* g = parent.CreateChild(name);
    g->AddComponent<eng::MeshRenderer>(eng::MeshLibrary::Find(mesh), eng::MaterialLibrary::Find(material));
    return g;
}

}  // namespace

BirdParts BuildBirdVisual(eng::GameObject& root) {
    Child(root, "Body", "bird_body", "bird");
    BirdParts parts;
    eng::GameObject* left = Child(root, "WingL", "bird_wing_l", "bird");
    left->transform().localPosition = {-0.22f, 0.1f, 0.05f};
    eng::GameObject* right = Child(root, "WingR", "bird_wing_r", "bird");
    right->transform().localPosition = {0.22f, 0.1f, 0.05f};
    parts.wingLeft = &left->transform();
    parts.wingRight = &right->transform();
    return parts;
}

WindmillParts AddWindmill(eng::GameObject& visual, const int edgeValues[6]) {
    WindmillParts parts;
    int edge = -1;
    for (int e = 0; e < 6 && edge < 0; ++e)
        if (edgeValues[e] == kWheatEdgeValue) edge = e;
    if (edge < 0) return parts;
    eng::GameObject* holder = visual.Find("Edge" + std::to_string(edge));
    if (!holder) return parts;
    // In the wheat field's sector, on the furrow between its second and third rows. The edge's
    // features are modelled facing east and turned 60 degrees into the sector of edge 0.
    eng::GameObject* mill = Child(*holder, "Windmill", "windmill_tower", "edge_normal");
    mill->transform().localPosition = Yaw(60) * Vec3{3.6f, kTileTop, 0};
    eng::GameObject* head = Child(*mill, "Head", "windmill_cap", "edge_normal");
    head->transform().localPosition = {0, 3.3f, 0};
    eng::GameObject* axis = head->CreateChild("SailsAxis");
    axis->transform().localPosition = {0, 0.3f, -0.8f};
    axis->transform().localRotation = Quat::AngleAxis(90, {1, 0, 0});  // the sails' y along the axle
    eng::GameObject* sails = Child(*axis, "Sails", "windmill_sails", "edge_normal");
    parts.windmill = mill;
    parts.head = &head->transform();
    parts.sails = sails;
    return parts;
}

}  // namespace ambience_art

void RegisterAmbienceArt() {
    using namespace ambience_art;
    eng::Material bird;
    bird.name = "bird";
    eng::MaterialLibrary::Register(bird);
    eng::MeshLibrary::Register(BirdBody());
    eng::MeshLibrary::Register(BirdWing("bird_wing_l", -1));
    eng::MeshLibrary::Register(BirdWing("bird_wing_r", 1));
    eng::MeshLibrary::Register(WindmillTower());
    eng::MeshLibrary::Register(WindmillCap());
    eng::MeshLibrary::Register(WindmillSails());
}
