/*
 * Builds two showcase scenes in code, a small demo board and a 50 x 50 board for measurements,
 * plus the sound button both of them carry. Each builder fills the Scene it is handed: first art
 * is registered in the shared mesh and material libraries, then objects are created that look that
 * art up by name, so registration has to come before the first lookup. The demo's meshes are put
 * together here triangle by triangle, while the big board takes its tiles and sea from the island
 * art. CellCentre places the tiles of both boards, and the camera, particles and labels take their
 * positions from it too.
 */
#include "app/frontend/RendererScenes.h"

#include <cmath>
#include <string>

#include "content/meshes/IslandArt.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/CameraController.h"
#include "platform/render/model/Mesh.h"
#include "platform/render/model/MeshRenderer.h"
#include "platform/render/model/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

namespace orvale {

using namespace eng;

namespace {

// Centre to corner and centre to the middle of an edge of one hex cell, in world units. The two
// belong together: 8 * sqrt(3) / 2 = 6.928203, so changing one without the other opens gaps or
// overlaps between tiles.
constexpr float kOuter = 8.0f, kInner = 6.928203f;

// Flat-shaded triangle with its own normal.
void Tri(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Color col) {
    // The normal follows from the order of the corners: swapping two of them turns it round.
    Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
    // Read before the corners are appended, because the indices count from the first new vertex.
    // With 6 vertices already in the mesh the new triangle is 6, 7, 8.
    uint32_t base = uint32_t(m.vertices.size());
    // Corners are never shared between triangles. A shared vertex could hold only one normal, and
    // the edges would no longer look flat-shaded.
    for (Vec3 p : {a, b, c}) m.vertices.push_back({p, n, col, {}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A six-sided tile standing on y = 0 with its top at `height`. Each side of the hexagon adds one
// top triangle and two wall triangles, 18 triangles and 54 vertices in all. There is no underside.
Mesh HexPrism(std::string name, float radius, float height, Color top, Color side) {
    Mesh m;
    m.name = std::move(name);
    Vec3 c[6];
    for (int i = 0; i < 6; ++i) {
        // The angles run 90, 30, -30, -90, -150, -210 degrees. With corners due north and south,
        // flat edges face east and west, which is how CellCentre lines up the neighbours of a row.
        float a = (90.0f - 60.0f * float(i)) * kDeg2Rad;  // pointy top: first corner north
        c[i] = {radius * std::cos(a), 0, radius * std::sin(a)};
    }
    for (int i = 0; i < 6; ++i) {
        Vec3 a = c[i], b = c[(i + 1) % 6];
        Tri(m, {0, height, 0}, b + Vec3{0, height, 0}, a + Vec3{0, height, 0}, top);
        Tri(m, a + Vec3{0, height, 0}, b + Vec3{0, height, 0}, b, side);
        Tri(m, a + Vec3{0, height, 0}, b, a, side);
    }
    return m;
}

// A pyramid of `sides` slanted triangles meeting at the tip, open underneath. Few sides give a
// chunky look: the tree uses the default 7, the rock 5.
Mesh Cone(std::string name, float radius, float height, Color col, int sides = 7) {
    Mesh m;
    m.name = std::move(name);
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * float(i) / float(sides), a1 = 2 * kPi * float(i + 1) / float(sides);
        Vec3 p0{radius * std::cos(a0), 0, radius * std::sin(a0)}, p1{radius * std::cos(a1), 0, radius * std::sin(a1)};
        Tri(m, {0, height, 0}, p1, p0, col);
    }
    return m;
}

// `half` holds half extents, but the box stands on y = 0 instead of being centred there: the
// house, with half.y = 1.2, reaches from 0 to 2.4.
Mesh Box(std::string name, Vec3 half, Color col) {
    Mesh m;
    m.name = std::move(name);
    Vec3 h = half;
    // Corners 0 to 3 go round the bottom and 4 to 7 lie straight above them in the same order. The
    // face table below relies on this numbering.
    Vec3 p[8] = {{-h.x, 0, -h.z},       {h.x, 0, -h.z},       {h.x, 0, h.z},       {-h.x, 0, h.z},
                 {-h.x, 2 * h.y, -h.z}, {h.x, 2 * h.y, -h.z}, {h.x, 2 * h.y, h.z}, {-h.x, 2 * h.y, h.z}};
    // Four corners per face: the top, the four walls, the bottom. Each is split along the diagonal
    // from its first to its third corner.
    int f[6][4] = {{4, 7, 6, 5}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {0, 3, 2, 1}};
    for (auto& q : f) {
        Tri(m, p[q[0]], p[q[1]], p[q[2]], col);
        Tri(m, p[q[0]], p[q[2]], p[q[3]], col);
    }
    return m;
}

Vec3 CellCentre(int col, int row) {
    return {(float(col) + float(row) * 0.5f - float(row / 2)) * 2 * kInner, 0, float(row) * 1.5f * kOuter};
}

// An orthographic camera looking down at 50 degrees from the south, far enough back that the
// whole view lies in front of it.
GameObject* AddCamera(Scene& scene, Vec3 lookAt, float size, float distance) {
    GameObject* go = scene.CreateObject("Main Camera");
    go->transform().localRotation = Quat::Euler({50, 0, 0});
    // Steps back from the target along the view direction, so the target stays in the middle of
    // the picture. At distance 120 the camera stands about 92 above it and 77 to the south. The
    // rotation must be set first, as it is read here.
    go->transform().localPosition = lookAt - go->transform().localRotation * Vec3{0, 0, distance};
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = size;
    cam->backgroundColor = Color::FromHex(0x4fb3d9);
    GameObject* l = scene.CreateObject("Light");
    l->AddComponent<Light>();
    return go;
}

// `pos` and `yaw` are relative to the parent, so a feature moves with its tile. The mesh and the
// material are looked up by name at once and must be registered by then.
void AddRenderer(GameObject* parent, const char* name, const char* mesh, const char* material, Vec3 pos,
                 float yaw = 0) {
    GameObject* g = parent->CreateChild(name);
    g->transform().localPosition = pos;
    g->transform().localRotation = Quat::AngleAxis(yaw, {0, 1, 0});
    g->AddComponent<MeshRenderer>(MeshLibrary::Find(mesh), MaterialLibrary::Find(material));
}

// Features drawn on each of a tile's six edges in the demo.
const char* kFeatureMeshes[] = {"demo_tree", "demo_house", "demo_field", "demo_rock"};

}  // namespace

void RegisterDemoArt() {
    // The radius is 3 percent short of the cell's, which leaves a thin gap between neighbouring
    // tiles. The height of 1.2 is also the y at which BuildDemoScene sets the features, so the two
    // change together.
    MeshLibrary::Register(
        HexPrism("demo_hex", kOuter * 0.97f, 1.2f, Color::FromHex(0x8fd16a), Color::FromHex(0xb08a5a)));
    MeshLibrary::Register(Cone("demo_tree", 1.8f, 5.0f, Color::FromHex(0x2f8f46)));
    MeshLibrary::Register(Box("demo_house", {1.4f, 1.2f, 1.4f}, Color::FromHex(0xe8d9c0)));
    MeshLibrary::Register(Box("demo_field", {1.8f, 0.15f, 1.2f}, Color::FromHex(0xe8c547)));
    MeshLibrary::Register(Cone("demo_rock", 1.5f, 1.6f, Color::FromHex(0x9aa0a6), 5));
    MeshLibrary::Register(
        HexPrism("demo_marker", kOuter * 0.8f, 0.3f, Color::FromHex(0xffffff), Color::FromHex(0xffffff)));
    Material tile{"demo_tile"};
    MaterialLibrary::Register(tile);
    Material grey{"demo_grey"};
    // Without saturation the vertex colours show as greys, so the same meshes serve for both
    // looks.
    grey.saturation = 0;
    MaterialLibrary::Register(grey);
    Material marker{"demo_marker"};
    marker.color = {1, 1, 1, 0.45f};
    marker.unlit = true;
    marker.transparent = true;
    marker.renderQueue = 10;
    MaterialLibrary::Register(marker);
    Material glow{"demo_glow"};
    glow.emission = {0.35f, 0.3f, 0.0f, 1};
    MaterialLibrary::Register(glow);
}

void AddSoundButton(Scene& scene) {
    Canvas* canvas = UIBuilder::NewOverlayCanvas(scene, "Sound Canvas");
    canvas->sortingOrder = 100;
    Button* b = UIBuilder::NewButton(canvas->gameObject(), "Sound", {-150, 150}, {240, 110}, "Sound");
    RectTransform* rt = b->rectTransform();
    // Pins the button to the bottom-right corner whatever the screen size. The offset of (-150,
    // 150) then leads left and up from that corner.
    rt->anchorMin = rt->anchorMax = {1, 0};
    auto* img = b->gameObject()->GetComponent<Image>();
    img->type = Image::Type::Sliced;
    img->color = Color::FromHex(0xf4a52c);
    if (auto* t = b->gameObject()->Find("Text")) t->GetComponent<Text>()->fontSize = 48;
    // The handler captures nothing, so it holds no pointer into the scene that could outlive it.
    b->onClick.Subscribe([] { Audio::Play("blip"); });
}

void BuildDemoScene(Scene& scene) {
    RegisterDemoArt();
    Vec3 centre = CellCentre(2, 2);
    AddCamera(scene, centre, 45, 120);
    GameObject* board = scene.CreateObject("Board");
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            // Leaves out the four corner cells, so 21 of the 25 are built and the board looks
            // rounder. Column 0 keeps rows 1 to 3, which are the grey ones.
            if ((r == 0 || r == 4) && (c == 0 || c == 4)) continue;
            GameObject* tile = board->CreateChild("Tile " + std::to_string(r * 5 + c));
            tile->transform().localPosition = CellCentre(c, r);
            // The far-left column shows the grey look of a hint.
            tile->AddComponent<MeshRenderer>(MeshLibrary::Find("demo_hex"),
                                             MaterialLibrary::Find(c == 0 ? "demo_grey" : "demo_tile"));
            // One kind of feature for the whole tile, changing along rows and columns: cell (1, 1)
            // gives 2, the field, and its neighbour (1, 2) gives 3, the rock.
            const char* feature = kFeatureMeshes[(r + c) % 4];
            for (int e = 0; e < 6; ++e) {
                // The corners lie at multiples of 60 degrees from north, so starting at 30 aims
                // each feature at the middle of an edge. It stands 4.2 from the centre, inside the
                // 6.93 at which the edge lies.
                float yaw = 30.0f + 60.0f * float(e);
                Vec3 off = Quat::AngleAxis(yaw, {0, 1, 0}) * Vec3{0, 1.2f, 4.2f};
                AddRenderer(tile, "Feature", feature, c == 0 ? "demo_grey" : "demo_tile", off, yaw);
            }
        }
    GameObject* sparkle = scene.CreateObject("Sparkle");
    sparkle->transform().localPosition = centre + Vec3{0, 8, 0};
    auto* ps = sparkle->AddComponent<ParticleSystem>();
    ps->ratePerSecond = 30;
    ps->loop = true;
    ps->duration = 0;
    ps->playOnAwake = true;

    // A label floating over the board, tilted towards the camera like the group labels.
    Canvas* world = UIBuilder::NewWorldCanvas(scene, "Board Canvas", {400, 400});
    GameObject* label = UIBuilder::NewImage(world->gameObject(), "Label", {}, {18, 7})->gameObject();
    label->GetComponent<Image>()->type = Image::Type::Sliced;
    label->GetComponent<Image>()->color = {1, 1, 1, 0.9f};
    // Adds to the canvas's own 50 degrees about the same axis, which leaves the label 15 degrees
    // from upright.
    label->transform().localRotation = Quat::Euler({-35, 0, 0});
    Text* lt = UIBuilder::NewText(label, "Text", {}, {18, 7}, "+6<sprite=2>", 4.5f);
    lt->color = Color::FromHex(0x2d3a4a);
    world->gameObject()->transform().localPosition = centre + Vec3{0, 9, 0};
    world->gameObject()->transform().localRotation = Quat::Euler({50, 0, 0});

    Canvas* canvas = UIBuilder::NewOverlayCanvas(scene, "Canvas");
    Image* panel = UIBuilder::NewImage(canvas->gameObject(), "Panel", {0, -160}, {960, 230});
    panel->rectTransform()->anchorMin = panel->rectTransform()->anchorMax = {0.5f, 1};
    panel->type = Image::Type::Sliced;
    panel->color = {1, 1, 1, 0.92f};
    Text* title = UIBuilder::NewText(panel->gameObject(), "Title", {0, 30}, {900, 100},
                                     "Orvale <color=#e0662f>岛屿</color> <size=60%>demo</size> <sprite=0>", 64);
    title->color = Color::FromHex(0x2d3a4a);
    Text* sub = UIBuilder::NewText(panel->gameObject(), "Subtitle", {0, -55}, {900, 60},
                                   "拖动移动 · 捏合缩放 · drag, pinch, wheel", 38);
    sub->color = Color::FromHex(0x5b6b7d);
    Image* ring = UIBuilder::NewImage(canvas->gameObject(), "Ring", {150, 150}, {160, 160});
    ring->rectTransform()->anchorMin = ring->rectTransform()->anchorMax = {0, 0};
    // A ring filled clockwise or not by its fill settings, starting at the top: 0.7 of a full turn
    // is 252 degrees.
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = Image::Top;
    ring->fillAmount = 0.7f;
    ring->color = Color::FromHex(0x3fbf5f);
    AddSoundButton(scene);
}

void BuildBenchBoardScene(Scene& scene) {
    // The island's own art, so the figures are those of a real board.
    RegisterIslandArt();
    constexpr int kSize = 50;
    Vec3 centre = CellCentre(25, 25);
    AddCamera(scene, centre, 380, 600);
    // The front end creates its camera controller before it opens this scene, but a caller without
    // one gets null here. The limit of 420 leaves room to zoom out beyond the opening size of 380.
    if (auto* cc = CameraController::current()) cc->maxOrthographicSize = 420;
    GameObject* sea = scene.CreateObject("Sea");
    BuildSeaVisual(*sea, centre, 420);
    GameObject* board = scene.CreateObject("Board");
    // Looked up once for all 2500 tiles, and only after the island art has been registered.
    MaterialId greyMat = MaterialLibrary::Find("edge_grey");
    MeshId marker = MeshLibrary::Find("marker_buildable");
    MaterialId markerMat = MaterialLibrary::Find("marker_buildable");
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            GameObject* tile = board->CreateChild("Tile");
            tile->transform().localPosition = CellCentre(c, r);
            // Every production type on every side, with now and then a side without production.
            int edges[6];
            for (int e = 0; e < 6; ++e) {
                // A repeatable pattern in place of random numbers, so measurements compare the
                // same board. k runs from 0 to 12: 0 to 11 become types 1 to 12, and 12 leaves the
                // side empty. Cell r = 1, c = 0 gives 5, 12, 6, 0, 7, 1, hence types 6, none, 7,
                // 1, 8, 2. As 7 and 13 share no factor, no type repeats within a tile.
                int k = (r * 5 + c * 3 + e * 7) % 13;
                edges[e] = k == 12 ? island_art::kEdgeNone : k + 1;
            }
            GameObject* visual = tile->CreateChild("Visual");
            BuildTileVisual(*visual, edges, (r + c) % 17 == 0 ? island_art::kFirstSpecialCatalogueIndex : 0);
            // some tiles in the grey look of a hint
            if ((r * 7 + c * 3) % 11 == 0)
                for (int e = 0; e < 6; ++e)
                    if (GameObject* g = visual->Find("Edge" + std::to_string(e)))
                        g->GetComponent<MeshRenderer>()->material = greyMat;
            if ((r + c) % 9 == 0) {
                GameObject* m = tile->CreateChild("Marker");
                // Raised slightly above the tile's top, because two surfaces at the same height
                // would flicker through each other.
                m->transform().localPosition = {0, island_art::kTileTop + 0.05f, 0};
                m->AddComponent<MeshRenderer>(marker, markerMat);
            }
        }
    Canvas* world = UIBuilder::NewWorldCanvas(scene, "Board Canvas", {1000, 1000});
    world->gameObject()->transform().localRotation = Quat::Euler({50, 0, 0});
    for (int i = 0; i < 50; ++i) {
        // Scatters the labels over rows and columns 2 to 47, clear of the board's rim. Label 7
        // gets r = 2 + 49 % 46 = 5 and c = 2 + 91 % 46 = 47.
        int r = 2 + (i * 7) % 46, c = 2 + (i * 13) % 46;
        GameObject* holder = world->gameObject()->CreateChild("Label " + std::to_string(i));
        holder->AddComponent<RectTransform>()->sizeDelta = {36, 14};
        Vec3 p = CellCentre(c, r) + Vec3{0, 9, 0};
        // Set as a world position: the canvas is tilted by 50 degrees, and a local offset would be
        // tilted with it, away from the cell.
        holder->transform().SetPosition(p);
        auto* bg = holder->AddComponent<Image>();
        bg->type = Image::Type::Sliced;
        bg->color = {1, 1, 1, 0.9f};
        // Amounts run from 3 to 19 and sprites from 0 to 11, so the texts differ: label 20 reads
        // "+6" with sprite 8.
        Text* t = UIBuilder::NewText(holder, "Text", {}, {36, 14},
                                     "+" + std::to_string(3 + i % 17) + "<sprite=" + std::to_string(i % 12) + ">", 10);
        t->color = Color::FromHex(0x2d3a4a);
    }
    AddSoundButton(scene);
}

}  // namespace orvale
