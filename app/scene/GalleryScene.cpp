#include "app/scene/GalleryScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/meshes/IslandArt.h"
#include "game/economy/EconomyContent.h"
#include "game/economy/IntegerSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Quat;
using eng::Vec2;
using eng::Vec3;

// The row pitch is the cell pitch times half the square root of 3 (13.856406 * 0.866025 = 12),
// which puts all six neighbours of a cell at the same distance. Changing one without the other
// opens gaps or overlaps.
constexpr float kCellPitch = 13.856406f, kRowPitch = 12.0f;
// Shared by the camera and the floating labels, so the labels stay parallel to the screen when it
// changes.
constexpr float kCameraPitch = 50.0f;

// Odd rows shift half a cell to the right: the integer division leaves 0.5 for r = 3 (1.5 - 1) and
// 0 for r = 2 (1 - 1). Cell(2, 3) is therefore at x = 2.5 * 13.856 = 34.64, z = 36.
Vec3 Cell(int c, int r) { return {(float(c) + float(r) * 0.5f - float(r / 2)) * kCellPitch, 0, float(r) * kRowPitch}; }

// What the gallery knows of the catalogue: names and icons from the shipped data when they load.
struct Catalogue {
    std::vector<std::string> names;
    std::vector<int> icons;
    int edgesOfCastle[6] = {1, -1, 1, -1, 1, -1};
    Catalogue() {
        ContentLoadResult r = EconomyContent::Load(EconomyContent::ShippedDataDir());
        // Both lists get kCatalogueSize entries whether or not the data loads, and also when it
        // holds fewer buildings, so the code below may index them without asking. A missing entry
        // has an empty name and icon 20 + i.
        for (int i = 0; i < EconomyContent::kCatalogueSize; ++i) {
            bool have = r.ok && size_t(i) < r.content.buildingsList.size();
            names.push_back(have ? r.content.buildingsList[size_t(i)].name : "");
            icons.push_back(have ? r.content.buildingsList[size_t(i)].icon_ID : 20 + i);
        }
        if (r.ok)
            for (int e = 0; e < 6; ++e) edgesOfCastle[e] = r.content.castleEdges[size_t(e)];
    }
};

// The child must be called "Visual", because SetEdgeMaterial and the plain tile look it up by that
// name. The position is local to the board, which stays unmoved, so the same point also serves for
// the label's canvas outside it.
GameObject* Tile(GameObject* board, const std::string& name, Vec3 at, const int edges[6], int catalogueIndex) {
    GameObject* tile = board->CreateChild(name);
    tile->transform().localPosition = at;
    GameObject* visual = tile->CreateChild("Visual");
    BuildTileVisual(*visual, edges, catalogueIndex);
    return tile;
}

// Swaps the material on the finished tile's edge objects, found by path; an edge without such an
// object or without a renderer is left out.
void SetEdgeMaterial(GameObject* tile, const char* material) {
    for (int e = 0; e < 6; ++e)
        if (GameObject* g = tile->Find("Visual/Edge" + std::to_string(e)))
            if (auto* r = g->GetComponent<eng::MeshRenderer>()) r->material = eng::MaterialLibrary::Find(material);
}

GameObject* Marker(GameObject* parent, const std::string& name, const char* mesh, const char* material, Vec3 at,
                   Quat rot = {}) {
    GameObject* g = parent->CreateChild(name);
    g->transform().localPosition = at;
    g->transform().localRotation = rot;
    g->AddComponent<eng::MeshRenderer>(eng::MeshLibrary::Find(mesh), eng::MaterialLibrary::Find(material));
    return g;
}

// A floating label over a tile, tilted to face the camera like the game's group labels.
void FloatingLabel(eng::Scene& scene, Vec3 at, const std::string& text) {
    eng::Canvas* world = eng::UIBuilder::NewWorldCanvas(scene, "Label Canvas", {16, 6});
    // The shift along -z is towards the viewer, as the camera looks along +z, so the label sits
    // over the lower part of its tile on the screen.
    world->gameObject()->transform().localPosition = at + Vec3{0, 1.5f, -7.2f};
    world->gameObject()->transform().localRotation = Quat::Euler({kCameraPitch, 0, 0});
    eng::Image* plate = eng::UIBuilder::NewImage(world->gameObject(), "Label", {}, {7.5f, 3.4f}, 0);
    plate->type = eng::Image::Type::Sliced;
    plate->color = {1, 1, 1, 0.92f};
    eng::Text* t = eng::UIBuilder::NewText(plate->gameObject(), "Text", {0, 0.05f}, {7.5f, 3.4f}, text, 2.4f);
    t->color = Color::FromHex(0x2D3A4A);
}

eng::Text* Label(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                 float fontSize, uint32_t rgb = 0x2D3A4A, eng::TextAlignment align = eng::TextAlignment::Left) {
    eng::Text* t = eng::UIBuilder::NewText(parent, name, pos, size, text, fontSize);
    t->color = Color::FromHex(rgb);
    t->alignment = align;
    return t;
}

// Anchors a child to the top of its parent, its pivot at its own top centre.
void TopAnchored(eng::RectTransform* rt, float y) {
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 1};
    // Keeps x and replaces the y given at creation. It now counts from the parent's top edge, so
    // -24 puts the child's top 24 units below it.
    rt->anchoredPosition = Vec2{rt->anchoredPosition.x, y};
}

// Stacks its rows downwards by fixed offsets from the panel's top, so a taller row means moving
// those under it.
void BuildPanel(eng::Scene& scene, const Catalogue& cat) {
    eng::Canvas* canvas = eng::UIBuilder::NewOverlayCanvas(scene, "Canvas");
    GameObject* root = canvas->gameObject();

    // a title bar along the top
    eng::Image* bar = eng::UIBuilder::NewImage(root, "Title", {0, -30}, {1020, 120}, 0);
    TopAnchored(bar->rectTransform(), -30);
    bar->type = eng::Image::Type::Sliced;
    bar->color = {1, 1, 1, 0.9f};
    Label(bar->gameObject(), "Text", {0, 0}, {980, 110},
          "<sprite=2> Orvale  <size=60%><color=#5B6B7D>island art</color></size>", 60, 0x2D3A4A,
          eng::TextAlignment::Center);

    eng::Image* panel = eng::UIBuilder::NewImage(root, "Panel", {0, 24}, {1040, 700}, 0);
    eng::RectTransform* prt = panel->rectTransform();
    // Anchor and pivot are both at the bottom centre, so the y of 24 given above is the gap
    // between the panel's lower edge and the canvas's.
    prt->anchorMin = prt->anchorMax = {0.5f, 0};
    prt->pivot = {0.5f, 0};
    panel->type = eng::Image::Type::Sliced;
    panel->color = {1, 1, 1, 0.93f};
    GameObject* p = panel->gameObject();

    auto line = [&](const char* name, float y, const std::string& text, float size, uint32_t rgb = 0x2D3A4A) {
        // The box is 1.4 times the font size high, which the offsets below rely on: size 54 gives
        // 75.6, so the row at -24 ends at -99.6, just above the next at -104.
        eng::Text* t = Label(p, name, {0, 0}, {980, size * 1.4f}, text, size, rgb);
        TopAnchored(t->rectTransform(), y);
        return t;
    };
    line("Amounts", -24,
         "1 250<sprite=6>   " + IntegerSystem::Double_ShortFormat(12, "crown", false, false) + "   " +
             IntegerSystem::Double_ShortFormat(340, "gem", false, false) + "   " +
             IntegerSystem::Double_ShortFormat(25, "archPoint", false, false),
         54);
    line("Large", -104,
         IntegerSystem::Double_LargeFormat(1234567, "coin", false) + "   " +
             IntegerSystem::Double_ShortFormat(2.5e9, "coin", false, true),
         44);
    line("NoCoins", -170, "金币不足    <sprite=6>   但你的银行只能容纳       ", 44, 0xD63B2F);
    line("Level", -234, "达到 Lv  7   <color=#2AC566>+3</color> <sprite=10>   瓷砖包    <sprite=14>", 44);

    // every type's icon, by catalogue index
    GameObject* icons = eng::UIBuilder::NewRect(p, "Icons", {0, -300}, {980, 160})->gameObject();
    TopAnchored(icons->GetComponent<eng::RectTransform>(), -300);
    const int perRow = 14;
    for (int i = 0; i < EconomyContent::kCatalogueSize; ++i) {
        int row = i / perRow, col = i % perRow;
        // Fourteen columns of 70 fill the width of 980, with centres from -455 to 455. Icon 17
        // falls in row 1, column 3, at x = -245 and y = -38.
        float x = -980 * 0.5f + 35 + float(col) * 70.0f;
        float y = 40 - float(row) * 78.0f;
        eng::Image* img =
            eng::UIBuilder::NewImage(icons, "Icon" + std::to_string(i), {x, y}, {64, 64}, cat.icons[size_t(i)]);
        img->preserveAspect = true;
    }

    // widgets: a button, a slider and a radial fill
    GameObject* row = eng::UIBuilder::NewRect(p, "Widgets", {0, -480}, {980, 150})->gameObject();
    TopAnchored(row->GetComponent<eng::RectTransform>(), -480);
    eng::Button* build = eng::UIBuilder::NewButton(row, "Build", {-360, 0}, {240, 110}, "建立");
    auto* bimg = build->gameObject()->GetComponent<eng::Image>();
    bimg->sprite = 0;
    bimg->type = eng::Image::Type::Sliced;
    bimg->color = Color::FromHex(0xF4A52C);
    // The caption is found by its child name; without a child called "Text" the size is simply
    // left alone.
    if (GameObject* t = build->gameObject()->Find("Text")) t->GetComponent<eng::Text>()->fontSize = 52;

    eng::Image* track = eng::UIBuilder::NewImage(row, "Slider", {-90, 0}, {240, 36}, 0);
    track->type = eng::Image::Type::Sliced;
    track->color = Color::FromHex(0xD9DEE5);
    eng::Image* fill = eng::UIBuilder::NewImage(track->gameObject(), "Fill", {}, {}, 0);
    fill->type = eng::Image::Type::Sliced;
    fill->color = Color::FromHex(0x3FBF5F);
    fill->rectTransform()->StretchToParent();
    auto* slider = track->gameObject()->AddComponent<eng::Slider>();
    // The fill is handed over before the value is set, so the slider already knows which rectangle
    // 0.65 applies to.
    slider->fillRect = fill->rectTransform();
    slider->SetValueWithoutNotify(0.65f);

    eng::Image* ringBack = eng::UIBuilder::NewImage(row, "RingBack", {100, 0}, {120, 120}, 1);
    ringBack->color = Color::FromHex(0xD9DEE5);
    // Same place and size as the ring behind it and created later, so the grey one shows only in
    // the 30% that the fill of 0.7 leaves open.
    eng::Image* ring = eng::UIBuilder::NewImage(row, "Ring", {100, 0}, {120, 120}, 1);
    ring->type = eng::Image::Type::Filled;
    ring->fillMethod = eng::Image::FillMethod::Radial360;
    ring->fillOrigin = eng::Image::Top;
    ring->fillAmount = 0.7f;
    ring->color = Color::FromHex(0x3FBF5F);

    // Needs at least eleven catalogue entries. When the data did not load the names are empty and
    // only the comma between them remains.
    line("Group", -620,
         "+6<sprite=" + std::to_string(cat.icons[0]) + ">   +3<sprite=" + std::to_string(cat.icons[10]) +
             ">  <sprite=3> <sprite=4> <sprite=5>  " + cat.names[0] + ", " + cat.names[10],
         44);
}

}  // namespace

void BuildGalleryScene(eng::Scene& scene) {
    // Comes before any tile or marker is built, since their meshes and materials are looked up by
    // name.
    RegisterIslandArt();
    Catalogue cat;

    GameObject* board = scene.CreateObject("Board");
    const int cols = 4;
    // rows from the top of the screen down: twelve production types, the special tiles and the
    // castle, the three edge materials, the markers
    for (int i = 0; i < island_art::kProductionTypes; ++i) {
        // Fills rows 6, 5 and 4 from left to right: type 5 lands in column 1 of row 5, type 11 in
        // column 3 of row 4.
        int c = i % cols, r = 6 - i / cols;
        // Edge values are one above the type's index, so type 4 has six edges of value 5; -1 marks
        // a plain side.
        int v = i + 1;
        const int edges[6] = {v, v, v, v, v, v};
        Vec3 at = Cell(c, r);
        Tile(board, "Type" + std::to_string(i), at, edges, i);
        FloatingLabel(scene, at, "+6<sprite=" + std::to_string(cat.icons[size_t(i)]) + ">");
    }
    struct Special {
        const char* name;
        int mark, catalogueIndex;
    };
    const Special specials[] = {{"Tax", island_art::kEdgeTaxCollector, EconomyContent::kTaxCollectorIndex},
                                {"Bank", island_art::kEdgeBank, EconomyContent::kBankIndex},
                                {"Tower", island_art::kEdgeArchitectTower, 14}};
    for (int k = 0; k < 3; ++k) {
        // Only side 0 carries the special mark; the others mix two production types and a plain
        // side, so each special tile also shows ordinary edges.
        const int edges[6] = {specials[k].mark, 1, 1, -1, 2, 2};
        Vec3 at = Cell(k, 3);
        Tile(board, specials[k].name, at, edges, specials[k].catalogueIndex);
        FloatingLabel(scene, at, "<sprite=" + std::to_string(cat.icons[size_t(specials[k].catalogueIndex)]) + ">");
    }
    {
        GameObject* castle = board->CreateChild("Castle");
        castle->transform().localPosition = Cell(3, 3);
        GameObject* visual = castle->CreateChild("Visual");
        BuildCastleVisual(*visual, cat.edgesOfCastle);
        visual->transform().localRotation = Quat::AngleAxis(180, {0, 1, 0});  // as the board places it
    }
    // the same tile in the three edge materials, and a tile of plain sides with attached nodes
    const int mixed[6] = {1, 1, 5, 5, 11, -1};
    const char* looks[3][2] = {{"Normal", "edge_normal"}, {"Highlight", "edge_highlight"}, {"Grey", "edge_grey"}};
    // The three tiles share their edges and catalogue index, so the edge material is the only
    // difference between them.
    for (int k = 0; k < 3; ++k) SetEdgeMaterial(Tile(board, looks[k][0], Cell(k, 2), mixed, 0), looks[k][1]);
    {
        const int plain[6] = {-1, -1, -1, -1, -1, 9};
        GameObject* t = Tile(board, "Plain", Cell(3, 2), plain, 0);
        // Tile returns the outer object, while the attached parts belong under its visual.
        GameObject* visual = t->Find("Visual");
        AddAttachedVisual(*visual, 2, 0);
        AddAttachedVisual(*visual, 3, 6);
        AddAttachedVisual(*visual, 4, 9);
    }
    // markers: a buildable cell, a tile with mismatch glows and connection hints at open edges
    Marker(board, "Buildable", "marker_buildable", "marker", Cell(0, 1) + Vec3{0, -0.56f, 0}, Quat{});
    {
        const int edges[6] = {2, 2, -1, 4, 4, 4};
        Vec3 at = Cell(1, 1);
        Tile(board, "GlowTile", at, edges, 1);
        // A child of the board and not of the tile, so the glow positions below must add the
        // tile's own position.
        GameObject* glows = board->CreateChild("Glow");
        for (int e : {0, 2}) {
            // the edge anchor sits on the grass at the edge's midpoint; the glow hangs under it and
            // looks at the tile's centre
            float a = (-60.0f - 60.0f * float(e)) * eng::kDeg2Rad;
            Vec3 mid{std::cos(a) * island_art::kInnerRadius, island_art::kTileTop,
                     std::sin(a) * island_art::kInnerRadius};
            // Turns +z towards the centre; for edge 2 that is atan2(kInnerRadius, 0), or 90
            // degrees.
            float yaw = std::atan2(-mid.x, -mid.z) * eng::kRad2Deg;
            Marker(glows, "Glow" + std::to_string(e), "marker_glow", "glow",
                   at + mid - Vec3{0, island_art::kGlowDrop, 0}, Quat::AngleAxis(yaw, {0, 1, 0}));
        }
    }
    {
        GameObject* hints = board->CreateChild("Connection");
        Vec3 tile = Cell(1, 1);
        for (int e : {1, 5}) {
            float a = (-60.0f - 60.0f * float(e)) * eng::kDeg2Rad;
            Vec3 p = tile + Vec3{std::cos(a) * island_art::kInnerRadius, island_art::kTileTop - 0.3f,
                                 std::sin(a) * island_art::kInnerRadius};
            Vec3 d = tile - p;
            // d points from the edge to the centre, so subtracting a fifth of it moves the hint
            // outwards to 1.2 times the inner radius, beyond the tile's edge. The height grows by
            // the same factor, as the tile's centre is at 0.
            Vec3 at = p - d * 0.2f;
            // Uses only x and z, so the height difference in d does not tilt the hint.
            float yaw = std::atan2(d.x, d.z) * eng::kRad2Deg;
            Marker(hints, "Hint" + std::to_string(e), "marker_connection", "marker", at,
                   Quat::AngleAxis(yaw, {0, 1, 0}));
        }
    }
    BuildSeaVisual(*board, Cell(2, 3), 260.0f);

    // camera: looking north across the board, tilted down
    Vec3 target = Cell(0, 3) + Vec3{1.5f * kCellPitch - 3.0f, 0, -18.0f};
    GameObject* camGo = scene.CreateObject("Main Camera");
    Quat rot = Quat::Euler({kCameraPitch, 0, 0});
    camGo->transform().localRotation = rot;
    // Backs away 200 units against the view direction, so the target stays in the middle of the
    // screen. The view is orthographic, so this distance does not change the size of anything;
    // orthographicSize does.
    camGo->transform().localPosition = target - rot * Vec3{0, 0, 200.0f};
    auto* cam = camGo->AddComponent<eng::Camera>();
    // This is half the visible height, so 128 world units fit from bottom to top.
    cam->orthographicSize = 64.0f;
    cam->backgroundColor = Color::FromHex(0x4FB3D9);
    GameObject* light = scene.CreateObject("Light");
    auto* l = light->AddComponent<eng::Light>();
    l->direction = Vec3{-0.45f, -1.0f, 0.55f}.Normalized();
    l->intensity = 0.72f;
    l->ambient = {0.46f, 0.5f, 0.58f, 1};

    BuildPanel(scene, cat);
}
