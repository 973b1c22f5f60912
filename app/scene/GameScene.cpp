#include "app/scene/GameScene.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "app/scene/AchievementsView.h"
#include "app/scene/AmbienceScene.h"
#include "app/scene/CameraRig.h"
#include "app/scene/DeveloperMenu.h"
#include "app/scene/GameSceneViews.h"
#include "app/scene/GameSounds.h"
#include "app/scene/GuidanceScene.h"
#include "app/scene/HudScene.h"
#include "app/scene/OfferViews.h"
#include "app/scene/PersistenceScene.h"
#include "app/scene/RewardViews.h"
#include "app/scene/SceneUi.h"
#include "app/scene/SettingsViews.h"
#include "app/scene/SpendingPanels.h"
#include "app/scene/StartSceneLoader.h"
#include "content/meshes/IslandArt.h"
#include "game/board/DragDetector.h"
#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/board/HexGridInput.h"
#include "game/board/UI_Indicator_circle.h"
#include "game/economy/DataContainer.h"
#include "game/economy/EconomyContent.h"
#include "game/groups/HexMeshController.h"
#include "game/groups/HexMeshNodeList.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "game/hex/HexCoordinates.h"
#include "game/hex/HexMetrics.h"
#include "game/lang/TextKey.h"
#include "game/lang/Texts.h"
#include "game/placement/HexTilesBuilder.h"
#include "game/placement/UI_Card_Tile.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "game/placement/UI_Panel_BuildButtons.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/feedback/Feedback.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/Mesh.h"
#include "platform/render/model/MeshRenderer.h"
#include "platform/render/model/ParticleSystem.h"
#include "platform/services/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace {

using eng::GameObject;
using eng::RectTransform;
using eng::Vec2;
using eng::Vec3;

// ---------------------------------------------------------------- layout

// Every number the game scene's own objects are laid out with. Interface units are those of the
// 1080x1920 reference screen; board and camera numbers are world units.
namespace layout {

constexpr struct {
    int width = 50, height = 50;  // cells
    int castleColumn = 25, castleRow = 25;
    float seaRadius = 420.0f;
} kBoard;

// The camera looks across the board from the south, `back` units behind the cell it centres on,
// about 50 degrees down. `zoom` is half the height it shows: about five tiles across a phone, so a first island of
// a dozen tiles fits.
constexpr struct {
    float back = 77.0f, height = 92.0f;
    float zoom = 64.0f, minZoom = 28.0f, maxZoom = 120.0f;
    float farClip = 2000.0f;
} kCamera;

// Soft daylight from the south-west: the tiles' sides stay readable and the sea stays blue.
constexpr struct {
    Vec3 direction{-0.45f, -1.0f, 0.55f};
    float intensity = 0.72f;
    eng::Color ambient{0.46f, 0.5f, 0.58f, 1};
} kLight;

// Attached-node kinds: one template and one sprite slot per kind.
constexpr int kAttachedNodeKinds = 13;

constexpr struct {
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
} kOverlay;

// The dock: a rounded tray along the bottom; the cards scroll inside it, the tile shop's button
// after the last card.
constexpr struct {
    UiBox tray{{0, 0}, {1, 0}, {0, 24}, {-48, 400}, {0.5f, 0}};
    eng::Color trayColour{1, 1, 1, 0.9f};
    UiBox content{{0, 0}, {0, 1}, {0, 0}, {1500, 0}, {0, 0}};
    // The chosen card's frame: the stack grows it from nothing to 390 around the card; the gold
    // panel inside keeps a narrow margin round the card.
    UiBox frame{{0, 0}, {0, 0}, {220, 200}, {0, 0}};
    UiBox frameGlow{{0, 0}, {1, 1}, {0, 0}, {-56, -56}};
    uint32_t frameGlowColour = kGold;
} kDock;

constexpr struct {
    UiBox button{{0, 0}, {0, 0}, {197, 200}, {220, 260}};
    uint32_t colour = kOrange;
    Vec2 tilePos{0, 30}, tileSize{132, 132};
    int tileSprite = 2;
    Vec2 plusPos{62, 78}, plusSize{70, 70}, plusDotSize{58, 58};
    uint32_t plusDotColour = kGreen;
    float plusFont = 54;
    Vec2 plusTextPos{0, 3};
    float captionFont = 44;
    UiBox caption{{0, 0}, {1, 0}, {0, 24}, {0, 60}, {0.5f, 0}};
} kShopButton;

// The stack's card.
constexpr struct {
    UiBox rect{{0, 0}, {0, 0}, {760, 200}, {300, 300}};
    uint32_t colour = 0xFFF7E8;
    Vec2 pictureSize{250, 250};
    Vec2 attachedSize{360, 360};
    UiBox badge{{1, 1}, {1, 1}, {-26, -26}, {92, 92}};
    Vec2 badgeDotSize{78, 78};
    float badgeFont = 50;
} kCard;

// A group label, in world units on the board's canvas.
constexpr struct {
    Vec2 plateSize{6.6f, 3.4f};
    eng::Color plateColour{1, 1, 1, 0.94f};
    float font = 2.4f;
    Vec2 textPos{0, 0.06f};
    UiBox cross{{1, 0.5f}, {1, 0.5f}, {0.1f, 1.0f}, {2.5f, 2.5f}};
} kGroupLabel;

// A round button of the build bar: a white rim around a coloured face over a soft shade, the
// shade and the face in fractions of the button.
constexpr struct {
    float shadeDrop = 0.035f, shadeSize = 0.86f, faceSize = 0.84f;
    eng::Color shade = eng::Color::FromHex(0x000000, 0.14f);
} kRoundButton;

// The build buttons, above the dock: cancel, turn left, turn right, accept. The bar slides up
// from `hiddenY` to `shownY` when a tile is picked up.
constexpr struct {
    UiBox bar{{0, 0}, {1, 0}, {0, 520}, {0, 200}, {0.5f, 0.5f}};
    float shownY = 520, hiddenY = 250;
    float showSeconds = 0.3f, hideSeconds = 0.5f;
    float button = 176;
    float cancelX = -384, leftX = -128, rightX = 128, acceptX = 384;
    // The cross and the tick, as strokes on the face.
    Vec2 cross0From{-30, -30}, cross0To{30, 30}, cross1From{-30, 30}, cross1To{30, -30};
    float crossWidth = 20;
    Vec2 tickShortFrom{-36, 2}, tickShortTo{-10, -24}, tickLongFrom{-14, -24}, tickLongTo{38, 30};
    float tickWidth = 22;
} kBuildButtons;

// The turning arrow on the turn buttons: three quarters of a ring and a head at its end.
constexpr struct {
    float radius = 34, ring = 15;
    float turn = 0.72f;  // of a full circle
    float headAhead = 20, headHalf = 24;
} kTurnIcon;

// The long-press circle: a dark disc and a white ring filling round it.
constexpr struct {
    UiBox rect{{0, 0}, {0, 0}, {0, 0}, {150, 150}};
    eng::Color back{0, 0, 0, 0.35f};
    eng::Color ring{1, 1, 1, 0.95f};
} kLongPress;

// The developer menu: a corner to open it and a sheet between the heads-up display and the dock,
// its kind buttons three to a row.
constexpr struct {
    UiBox corner{{0, 1}, {0, 1}, {0, 0}, {160, 160}, {0, 1}};
    Vec2 pos{0, 110};
    float width = 1000, baseHeight = 300, rowHeight = 100;
    eng::Color colour{1, 1, 1, 0.97f};
    float titleFont = 50;
    UiBox title{{0, 1}, {1, 1}, {0, -28}, {0, 70}, {0.5f, 1}};
    Vec2 topAnchor{0.5f, 1};
    Vec2 freeTilesPos{-235, -165}, closePos{235, -165}, wideSize{450, 110};
    uint32_t closeColour = 0x8A96A3;
    float wideFont = 42;
    float hintFont = 32;
    uint32_t hintColour = 0x5B6B7D;  // secondary text
    UiBox hint{{0, 1}, {1, 1}, {0, -240}, {-100, 44}, {0.5f, 1}};
    int columns = 3;
    float kindX0 = -318.0f, kindStepX = 318.0f, kindY0 = -330.0f, kindStepY = 100.0f;
    Vec2 kindSize{306, 88};
    uint32_t kindColour = 0xEAF0F6;
    Vec2 kindIconPos{-116, 0}, kindIconSize{60, 60};
    float kindFont = 26;
    UiBox kindLabel{{0, 0}, {1, 1}, {36, 0}, {-88, 0}};
    float buttonFont = 44;  // a caption's size where the button has one
} kDevMenu;

}  // namespace layout

// ---------------------------------------------------------------- interface helpers

// A decoration that lets touches through to the widget under it.
eng::Image* Deco(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, eng::Color c, int sprite = -1,
                 float rotationDeg = 0) {
    GameObject* obj = UiAt(parent, name, pos, size);
    eng::Image* img = UiImage(obj, c, sprite, false);
    if (rotationDeg != 0) obj->transform().localRotation = eng::Quat::AngleAxis(rotationDeg, {0, 0, 1});
    return img;
}

eng::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 aMin, Vec2 aMax,
                        Vec2 pos, Vec2 size, eng::Color c, float fontSize = layout::kDevMenu.buttonFont) {
    GameObject* obj = UiChild(parent, name, aMin, aMax, pos, size);
    UiSliced(obj, c);
    auto* b = obj->AddComponent<eng::Button>();
    if (!label.empty()) UiLabel(obj, "Label", label, fontSize, {1, 1, 1, 1});
    return b;
}

// A bar from a to b (a stroke of a drawn icon).
void Stroke(GameObject* parent, const std::string& name, Vec2 a, Vec2 b, float width, eng::Color c) {
    Vec2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    Deco(parent, name, (a + b) * 0.5f, {len + width * 0.5f, width}, c, -1, std::atan2(d.y, d.x) * eng::kRad2Deg);
}

// A solid triangle pointing along `deg` (counter-clockwise from +x), its tip at `tip`: two
// radial eighth-fills of a square that meet at the square's centre.
void Arrowhead(GameObject* parent, const std::string& name, Vec2 tip, float half, float deg, eng::Color c) {
    GameObject* holder = UiAt(parent, name, tip, {2 * half, 2 * half});
    // The fills sweep down from the top of the square, so unturned the triangle points down
    // (-90 degrees) with its tip at the centre.
    holder->transform().localRotation = eng::Quat::AngleAxis(deg + 90.0f, {0, 0, 1});
    for (bool clockwise : {true, false}) {
        eng::Image* img = Deco(holder, clockwise ? "Right" : "Left", {0, 0}, {2 * half, 2 * half}, c);
        img->type = eng::Image::Type::Filled;
        img->fillMethod = eng::Image::FillMethod::Radial360;
        img->fillOrigin = eng::Image::Top;
        img->fillClockwise = clockwise;
        img->fillAmount = 0.125f;
    }
}

// A round button: a white rim around a coloured face, the icon drawn by `icon` on the face.
eng::Button* RoundButton(GameObject* parent, const std::string& name, Vec2 pos, float size, uint32_t face,
                         const std::function<void(GameObject*)>& icon) {
    const auto& L = layout::kRoundButton;
    GameObject* obj = UiAt(parent, name, pos, {size, size});
    UiImage(obj, {1, 1, 1, 1}, 1);
    auto* b = obj->AddComponent<eng::Button>();
    Deco(obj, "Shade", {0, -size * L.shadeDrop}, {size * L.shadeSize, size * L.shadeSize}, L.shade, 1);
    eng::Image* f = Deco(obj, "Face", {0, 0}, {size * L.faceSize, size * L.faceSize}, eng::Color::FromHex(face), 1);
    icon(f->gameObject());
    return b;
}

// A turning arrow: three quarters of a ring and a head at its end (clockwise for a right turn).
void TurnIcon(GameObject* face, bool clockwise, eng::Color faceColour) {
    const auto& L = layout::kTurnIcon;
    const float r = L.radius, ring = L.ring;
    eng::Image* arc = Deco(face, "Arc", {0, 0}, {2 * r + ring, 2 * r + ring}, {1, 1, 1, 1}, 1);
    arc->type = eng::Image::Type::Filled;
    arc->fillMethod = eng::Image::FillMethod::Radial360;
    arc->fillOrigin = eng::Image::Top;
    arc->fillClockwise = clockwise;
    arc->fillAmount = L.turn;
    Deco(face, "Hole", {0, 0}, {2 * r - ring, 2 * r - ring}, faceColour, 1);
    // The ring ends `turn` of a circle from the top; the head carries on along the ring.
    float endDeg = 90.0f + (clockwise ? -1.0f : 1.0f) * L.turn * 360.0f;
    float e = endDeg * eng::kDeg2Rad;
    Vec2 end{std::cos(e) * r, std::sin(e) * r};
    float along = endDeg + (clockwise ? -90.0f : 90.0f);
    float a = along * eng::kDeg2Rad;
    Arrowhead(face, "Head", end + Vec2{std::cos(a), std::sin(a)} * L.headAhead, L.headHalf, along, {1, 1, 1, 1});
}

// ---------------------------------------------------------------- tiles

// Edge anchor e of a tile: the middle of its edge, in the direction the edge faces.
Vec3 EdgeMidpoint(int e) {
    // Edge 0 faces south-east, then clockwise seen from above.
    static constexpr float kAngleDeg[6] = {-60, -120, 180, 120, 60, 0};
    float a = kAngleDeg[e] * eng::kDeg2Rad;
    return {std::cos(a) * HexMetrics::innerRadius, 0, std::sin(a) * HexMetrics::innerRadius};
}

// A tile object as the placement controller expects it: child 0 the visual that turns, children
// 1..6 the fixed edge anchors, and the (disabled) edge list and mesh controller.
eng::Template TileTemplate(Data_Building::Edges edges, int catalogueIndex, bool castle) {
    return [edges, catalogueIndex, castle](GameObject& root) {
        auto* nodeList = root.AddComponent<HexMeshNodeList>();
        nodeList->nodesNumbers = edges;
        nodeList->SetEnabled(false);
        GameObject* visual = root.CreateChild("Visual");
        int ev[6];
        for (int i = 0; i < 6; ++i) ev[i] = edges[size_t(i)];
        if (castle) BuildCastleVisual(*visual, ev);
        else BuildTileVisual(*visual, ev, catalogueIndex);
        if (!castle) DecorateTileVisual(*visual, ev);
        for (int e = 0; e < 6; ++e) {
            GameObject* anchor = root.CreateChild("Anchor" + std::to_string(e));
            anchor->transform().localPosition = EdgeMidpoint(e) + Vec3{0, island_art::kTileTop, 0};
        }
        auto* mc = root.AddComponent<HexMeshController>();
        mc->SetEnabled(false);
    };
}

eng::Template AttachedNodeTemplate(int catalogueIndex) {
    return [catalogueIndex](GameObject& root) {
        GameObject* mesh = root.CreateChild("Mesh");
        mesh->AddComponent<eng::MeshRenderer>(eng::MeshLibrary::Find("attached_" + std::to_string(catalogueIndex)),
                                              eng::MaterialLibrary::Find("edge_normal"));
    };
}

// The connection hint's look: the marker's pale yellow deepened to gold, so it stands out against
// the white outlines of buildable cells and the sea.
eng::MaterialId HintMaterial() {
    eng::MaterialId id = eng::MaterialLibrary::Find("marker_hint");
    if (id >= 0) return id;
    eng::Material m;
    m.name = "marker_hint";
    m.color = {1.0f, 0.74f, 0.2f, 1};
    m.transparent = true;
    m.unlit = true;
    m.renderQueue = 12;
    return eng::MaterialLibrary::Register(m);
}

eng::Template MarkerTemplate() {
    eng::MaterialId material = HintMaterial();
    return [material](GameObject& root) {
        // Larger than life, so the hint reads on a phone.
        GameObject* mesh = root.CreateChild("Mesh");
        mesh->transform().localScale = {1.7f, 1.7f, 1.7f};
        mesh->AddComponent<eng::MeshRenderer>(eng::MeshLibrary::Find("marker_connection"), material);
    };
}

// ---------------------------------------------------------------- the stack's card

eng::Template CardTemplate() {
    return [](GameObject& root) {
        const auto& L = layout::kCard;
        UiRect(&root, L.rect);
        UiSliced(&root, eng::Color::FromHex(L.colour));
        auto* card = root.AddComponent<UI_Card_Tile>();
        card->button = root.AddComponent<eng::Button>();
        // The tile's shape, drawn by the card face once the stack has told the card its tile.
        GameObject* picture = UiAt(&root, "Picture", {0, 0}, L.pictureSize);
        card->img = UiImage(picture, {1, 1, 1, 0}, -1, false);
        root.AddComponent<CardFace>()->face = picture;
        // The attached node shows on the face, by its edge; this layer stays clear.
        GameObject* attached = UiAt(&root, "Attached", {0, 0}, L.attachedSize);
        card->img_attachedNode = UiImage(attached, {1, 1, 1, 0}, -1, false);
        attached->SetActive(false);
        // How many tiles of the kind the card holds, from two on.
        GameObject* badge = UiChild(&root, "Badge", L.badge);
        UiImage(badge, {1, 1, 1, 1}, 1, false);
        Deco(badge, "Dot", {0, 0}, L.badgeDotSize, eng::Color::FromHex(kRed), 1);
        card->nrOfTilesLabel = badge;
        card->text_nrOfTiles = UiLabel(badge, "Label", "1", L.badgeFont, {1, 1, 1, 1});
        card->rect = root.GetComponent<RectTransform>();
        badge->SetActive(false);
    };
}

// ---------------------------------------------------------------- group labels

// A label over its group, in world units on the board's canvas: a white pill with the group's
// size and icon, a cross by it while the group is wrong. The children are the ones the labels
// manager drives: Background (shown, hidden and popped), its Text and its Cross.
eng::Template GroupLabelTemplate() {
    return [](GameObject& root) {
        const auto& L = layout::kGroupLabel;
        UiRect(&root, {0, 0}, {0, 0}, {0, 0}, {1, 1});
        auto* label = root.AddComponent<UI_NodeGroupLabel>();
        GameObject* bg = UiAt(&root, "Background", {0, 0}, L.plateSize);
        label->background = bg->GetComponent<RectTransform>();
        eng::Image* plate = UiSliced(bg, L.plateColour, -1, false);
        eng::Text* text = UiLabel(bg, "Text", "", L.font, eng::Color::FromHex(kInk));
        text->rectTransform()->anchoredPosition = L.textPos;
        label->text_res = text;
        GameObject* cross = UiChild(bg, "Cross", L.cross);
        UiImage(cross, {1, 1, 1, 1}, 3, false);
        cross->SetActive(false);
        label->x_mark = cross;
        root.AddComponent<GroupLabelPill>()->plate = plate;
    };
}

// ---------------------------------------------------------------- the scene's parts

ContentLoadResult LoadContent() {
    ContentLoadResult content = EconomyContent::Load(EconomyContent::ShippedDataDir());
    if (!content.ok) eng::Log::Error("game scene: " + content.message);
    lang::Texts::Get().LoadShipped();
    return content;
}

Vec3 CastleCentre() {
    HexCoordinates c = HexCoordinates::FromOffsetCoordinates(layout::kBoard.castleColumn, layout::kBoard.castleRow);
    return HexCoordinates::CellCentre(c.Column(), c.Row());
}

GameObject* BuildCamera(eng::Scene& scene, Vec3 castle) {
    const auto& L = layout::kCamera;
    GameObject* camObj = scene.CreateObject("Main Camera");
    camObj->transform().localPosition = {castle.x, L.height, castle.z - L.back};
    camObj->transform().localRotation = eng::Quat::Euler({std::atan2(L.height, L.back) * eng::kRad2Deg, 0, 0});
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->orthographicSize = L.zoom;
    cam->farClip = L.farClip;
    auto* rig = camObj->AddComponent<CameraRig>();
    rig->boundsMin = {0, 0};
    rig->boundsMax = {float(layout::kBoard.width) * HexMetrics::cellPitchX,
                      float(layout::kBoard.height) * HexMetrics::rowPitchZ};
    rig->minZoom = L.minZoom;
    rig->maxZoom = L.maxZoom;
    return camObj;
}

void BuildLight(eng::Scene& scene) {
    auto* light = scene.CreateObject("Light")->AddComponent<eng::Light>();
    light->direction = layout::kLight.direction.Normalized();
    light->intensity = layout::kLight.intensity;
    light->ambient = layout::kLight.ambient;
}

void BuildSea(eng::Scene& scene, Vec3 castle) {
    GameObject* sea = scene.CreateObject("Sea");
    BuildSeaVisual(*sea, {castle.x, 0, castle.z}, layout::kBoard.seaRadius);
}

struct Board {
    HexGrid* grid;
    GameObject* canvasObj;  // the world canvas lying on the board
    eng::Canvas* canvas;
    GameObject* labels;  // the group labels' container on it
};

// The grid of cells, its input and the world canvas that lies on it for the group labels.
Board BuildBoard(eng::Scene& scene) {
    GameObject* boardObj = scene.CreateObject("HexGrid");
    auto* grid = boardObj->AddComponent<HexGrid>();
    grid->width = layout::kBoard.width;
    grid->height = layout::kBoard.height;
    boardObj->AddComponent<HexGridInput>();

    GameObject* canvasObj = boardObj->CreateChild("BoardCanvas");
    canvasObj->transform().localRotation = eng::Quat::Euler({90, 0, 0});
    auto* canvas = canvasObj->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::RenderMode::WorldSpace;
    canvas->receivesRaycasts = false;
    UiRect(canvasObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1}, {0, 0});
    GameObject* labels = canvasObj->CreateChild("Labels");
    UiRect(labels, {0, 0}, {0, 0}, {0, 0}, {1, 1}, {0, 0});
    return {grid, canvasObj, canvas, labels};
}

HexNodeGroupsManager* BuildEdgeGroups(eng::Scene& scene, const Board& board) {
    auto* groups = scene.CreateObject("HexNodeGroupsManager")->AddComponent<HexNodeGroupsManager>();
    groups->material_building_normal = eng::MaterialLibrary::Find("edge_normal");
    groups->material_building_highlight = eng::MaterialLibrary::Find("edge_highlight");
    groups->material_building_grey = eng::MaterialLibrary::Find("edge_grey");
    groups->hexGridCanvas = board.canvas;
    auto* labelsManager = scene.CreateObject("HexNodeGroupsLabelsManager")->AddComponent<HexNodeGroupsLabelsManager>();
    labelsManager->container = board.labels;
    labelsManager->labelTemplate = GroupLabelTemplate();
    return groups;
}

// The economy's state, its catalogue given the scene's tile and attached-node templates.
DataContainer* BuildEconomy(eng::Scene& scene, eng::Camera* cam, const ContentLoadResult& content) {
    auto* data = scene.CreateObject("DataContainer")->AddComponent<DataContainer>();
    data->mainCam = cam;
    if (!content.ok) return data;
    data->ApplyContent(content.content);
    for (size_t g = 0; g < data->buildingsList.size(); ++g) {
        Data_Building& b = data->buildingsList[g];
        b.tiles_prefabs.clear();
        for (const auto& edges : b.tiles_edges) b.tiles_prefabs.push_back(TileTemplate(edges, int(g), false));
    }
    for (int i = 0; i < layout::kAttachedNodeKinds; ++i) data->aloneNodes_slot.push_back(AttachedNodeTemplate(i));
    return data;
}

HexTilesBuilder* BuildPlacementController(eng::Scene& scene, const ContentLoadResult& content) {
    auto* builder = scene.CreateObject("HexTilesBuilder")->AddComponent<HexTilesBuilder>();
    builder->building_castle = TileTemplate(content.content.castleEdges, -1, true);
    builder->prefab_possibleConnection = MarkerTemplate();
    GameObject* particleObj = scene.CreateObject("SpawnBuildingParticle");
    builder->particle_spawnBuilding = particleObj->AddComponent<eng::ParticleSystem>();
    return builder;
}

struct Overlay {
    GameObject* canvas;
    SafeAreaAnchors* safe;  // panels along the screen's edges keep inside the safe area
};

Overlay BuildOverlayCanvas(eng::Scene& scene) {
    GameObject* canvasObj = scene.CreateObject("Canvas");
    auto* canvas = canvasObj->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::RenderMode::ScreenSpaceOverlay;
    auto* scaler = canvasObj->AddComponent<eng::CanvasScaler>();
    scaler->referenceResolution = layout::kOverlay.referenceResolution;
    scaler->matchWidthOrHeight = layout::kOverlay.matchWidthOrHeight;
    canvasObj->AddComponent<RectTransform>();
    return {canvasObj, canvasObj->AddComponent<SafeAreaAnchors>()};
}

struct Dock {
    RectTransform* content;  // what scrolls: the cards and the shop button
    GameObject* frame;       // the chosen card's frame
    GameObject* shopButton;
};

// The tile shop's button, after the last card: a tile with a plus over the caption.
GameObject* BuildShopButton(GameObject* content) {
    const auto& L = layout::kShopButton;
    GameObject* addObj = UiChild(content, "AddTiles", L.button);
    UiSliced(addObj, eng::Color::FromHex(L.colour));
    addObj->AddComponent<eng::Button>();
    Deco(addObj, "Tile", L.tilePos, L.tileSize, {1, 1, 1, 1}, L.tileSprite);
    GameObject* plus = Deco(addObj, "Plus", L.plusPos, L.plusSize, {1, 1, 1, 1}, 1)->gameObject();
    Deco(plus, "Dot", {0, 0}, L.plusDotSize, eng::Color::FromHex(L.plusDotColour), 1);
    UiLabel(plus, "Label", "+", L.plusFont, {1, 1, 1, 1})->rectTransform()->anchoredPosition = L.plusTextPos;
    eng::Text* caption = lang::Bind(UiLabel(addObj, "Label", "", L.captionFont, {1, 1, 1, 1}), "hud.dock.tiles");
    UiRect(caption->gameObject(), L.caption);
    return addObj;
}

Dock BuildDock(const Overlay& overlay) {
    const auto& L = layout::kDock;
    GameObject* dock = UiChild(overlay.canvas, "Dock", L.tray);
    UiSliced(dock, L.trayColour);
    dock->AddComponent<eng::RectMask>();
    auto* scroll = dock->AddComponent<eng::ScrollRect>();
    scroll->vertical = false;
    overlay.safe->Add(dock->GetComponent<RectTransform>());
    GameObject* content = UiChild(dock, "Content", L.content);
    auto* contentRect = content->GetComponent<RectTransform>();
    scroll->content = contentRect;
    GameObject* frame = UiChild(content, "Frame", L.frame);
    UiSliced(UiChild(frame, "Glow", L.frameGlow), eng::Color::FromHex(L.frameGlowColour), -1, false);
    frame->SetActive(false);
    return {contentRect, frame, BuildShopButton(content)};
}

void BuildCardStack(eng::Scene& scene, const Dock& dock) {
    auto* stack = scene.CreateObject("UI_HexTiles_Stack_New")->AddComponent<UI_HexTiles_Stack_New>();
    stack->prefab_card = CardTemplate();
    stack->scrollRectcontent = dock.content;
    stack->button_addTiles = dock.shopButton->GetComponent<RectTransform>();
    stack->frame = dock.frame->GetComponent<RectTransform>();
    for (int i = 0; i < layout::kAttachedNodeKinds; ++i) {
        stack->sprites_attachedNodes_2.push_back(-1);
        stack->sprites_attachedNodes_3.push_back(-1);
        stack->sprites_attachedNodes_4.push_back(-1);
    }
}

// The build bar's motion and the effects its buttons and the cards play.
void RegisterBuildFeedback(UI_Panel_BuildButtons* panel, GameObject* panelObj) {
    const auto& L = layout::kBuildButtons;
    eng::Feedback& fb = eng::Feedback::Default();
    // The panel slides up from below the dock and back down; the end of the slide raises the
    // panel's own hide event.
    auto* rect = panelObj->GetComponent<RectTransform>();
    eng::Weak<UI_Panel_BuildButtons> weak(panel);
    fb.Register(panel->feedback_panel_show, {[rect, weak] {
                                                 if (!weak) return;
                                                 eng::Tween::Kill(rect->gameObject());
                                                 rect->anchoredPosition = Vec2{rect->anchoredPosition.x, L.hiddenY};
                                                 eng::Tween::AnchorPos(rect, {0, L.shownY}, L.showSeconds)
                                                     .SetEase(eng::Ease::OutBack)
                                                     .SetTarget(rect->gameObject());
                                             },
                                             {}});
    fb.Register(panel->feedback_panel_hide, {[rect, weak] {
                                                 if (!weak) return;
                                                 eng::Tween::Kill(rect->gameObject());
                                                 eng::Tween::AnchorPos(rect, {0, L.hiddenY}, L.hideSeconds)
                                                     .SetEase(eng::Ease::InBack)
                                                     .SetTarget(rect->gameObject())
                                                     .OnComplete([weak] {
                                                         if (weak) weak->panel_build_hide.Raise();
                                                     });
                                             },
                                             {}});
    for (const std::string* n : {&panel->feedback_button_left_tap, &panel->feedback_button_right_tap,
                                 &panel->feedback_button_cancel_tap, &panel->feedback_button_accept_tap})
        if (!fb.Has(*n)) fb.Register(*n);
    for (const char* n : {"camera_shake", "card_tap", "card_used", "card_hide", "card_valuedot_hide",
                          "card_valuedot_show", "stack_frame_rotation"})
        if (!fb.Has(n)) fb.Register(n);
}

// Each build button calls the placement controller of the moment.
void WireBuildButtons(UI_Panel_BuildButtons* panel) {
    panel->button_accept->onClick.Subscribe([] {
        if (auto* b = HexTilesBuilder::Instance()) b->FinishPlacingBuilding();
    });
    panel->button_cancel->onClick.Subscribe([] {
        if (auto* b = HexTilesBuilder::Instance()) b->CancelBuild();
    });
    panel->button_left->onClick.Subscribe([] {
        if (auto* b = HexTilesBuilder::Instance()) b->RotateBuilding("L");
    });
    panel->button_right->onClick.Subscribe([] {
        if (auto* b = HexTilesBuilder::Instance()) b->RotateBuilding("R");
    });
}

void BuildBuildButtons(const Overlay& overlay, HexTilesBuilder* builder) {
    const auto& L = layout::kBuildButtons;
    const eng::Color white{1, 1, 1, 1};
    GameObject* bar = UiChild(overlay.canvas, "BuildButtons", L.bar);
    auto* group = bar->AddComponent<eng::CanvasGroup>();
    auto* panel = bar->AddComponent<UI_Panel_BuildButtons>();
    panel->cg = group;
    overlay.safe->Add(bar->GetComponent<RectTransform>());
    panel->button_cancel = RoundButton(bar, "Cancel", {L.cancelX, 0}, L.button, kRed, [&](GameObject* f) {
        Stroke(f, "Bar0", L.cross0From, L.cross0To, L.crossWidth, white);
        Stroke(f, "Bar1", L.cross1From, L.cross1To, L.crossWidth, white);
    });
    panel->button_left = RoundButton(bar, "Left", {L.leftX, 0}, L.button, kBlue,
                                     [](GameObject* f) { TurnIcon(f, false, eng::Color::FromHex(kBlue)); });
    panel->button_right = RoundButton(bar, "Right", {L.rightX, 0}, L.button, kBlue,
                                      [](GameObject* f) { TurnIcon(f, true, eng::Color::FromHex(kBlue)); });
    panel->button_accept = RoundButton(bar, "Accept", {L.acceptX, 0}, L.button, kGreen, [&](GameObject* f) {
        Stroke(f, "Short", L.tickShortFrom, L.tickShortTo, L.tickWidth, white);
        Stroke(f, "Long", L.tickLongFrom, L.tickLongTo, L.tickWidth, white);
    });
    WireBuildButtons(panel);
    RegisterBuildFeedback(panel, bar);
    bar->SetActive(false);
    builder->panel_buildButtons = bar->GetComponent<RectTransform>();
    builder->uiPanelBuildButtons = panel;
}

void BuildLongPressCircle(GameObject* canvasObj, HexGrid* grid) {
    const auto& L = layout::kLongPress;
    GameObject* circleObj = UiChild(canvasObj, "LongPressCircle", L.rect);
    auto* circle = circleObj->AddComponent<UI_Indicator_circle>();
    GameObject* back = UiChild(circleObj, "Back", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    circle->img_circle_back = UiImage(back, L.back, 1, false);
    GameObject* top = UiChild(circleObj, "Ring", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    circle->img_circle_top = UiImage(top, L.ring, 1, false);
    circle->img_circle_top->type = eng::Image::Type::Filled;
    circle->img_circle_top->fillMethod = eng::Image::FillMethod::Radial360;
    circle->img_circle_top->fillOrigin = eng::Image::Top;
    grid->ind_circle = circle;
}

// ---- the developer menu: free tiles and a card of any kind ----

// One button per kind with tiles: its icon and its name; a tap adds a card of the kind.
void BuildDeveloperKindButtons(GameObject* menu, const DataContainer& data) {
    const auto& L = layout::kDevMenu;
    for (size_t g = 0; g < data.buildingsList.size(); ++g) {
        if (data.buildingsList[g].tiles_prefabs.empty()) continue;
        int col = int(g % size_t(L.columns)), row = int(g / size_t(L.columns));
        int id = int(g);
        eng::Button* b = MakeButton(menu, "Add" + std::to_string(g), "", L.topAnchor, L.topAnchor,
                                    {L.kindX0 + L.kindStepX * float(col), L.kindY0 - L.kindStepY * float(row)},
                                    L.kindSize, eng::Color::FromHex(L.kindColour));
        GameObject* bo = b->gameObject();
        eng::Image* icon = Deco(bo, "Icon", L.kindIconPos, L.kindIconSize, {1, 1, 1, 1}, data.buildingsList[g].icon_ID);
        icon->preserveAspect = true;
        eng::Text* name = UiLabel(bo, "Label", data.buildingsList[g].name, L.kindFont, eng::Color::FromHex(kInk));
        name->alignment = eng::TextAlignment::Left;
        UiRect(name->gameObject(), L.kindLabel);
        b->onClick.Subscribe([id] {
            if (auto* m = DeveloperMenu::Instance()) m->AddCard(id);
        });
    }
}

void BuildDeveloperMenu(eng::Scene& scene, const Overlay& overlay, const DataContainer& data) {
    const auto& L = layout::kDevMenu;
    GameObject* corner = UiChild(overlay.canvas, "DevCorner", L.corner);
    overlay.safe->Add(corner->GetComponent<RectTransform>());
    const int kinds = int(data.buildingsList.size());
    const int rows = (kinds + L.columns - 1) / L.columns;
    GameObject* menu = UiAt(overlay.canvas, "DevMenu", L.pos, {L.width, L.baseHeight + L.rowHeight * float(rows)});
    UiSliced(menu, L.colour);
    auto* devMenu = scene.CreateObject("DeveloperMenu")->AddComponent<DeveloperMenu>();
    devMenu->menu = menu;
    devMenu->corner = corner->GetComponent<RectTransform>();
    eng::Text* title = UiLabel(menu, "Title", "Developer", L.titleFont, eng::Color::FromHex(kInk));
    UiRect(title->gameObject(), L.title);
    MakeButton(menu, "FreeTiles", "3 free tiles", L.topAnchor, L.topAnchor, L.freeTilesPos, L.wideSize,
               eng::Color::FromHex(kGreen), L.wideFont)
        ->onClick.Subscribe([] {
            if (auto* shop = UI_Panel_AddCards::Instance()) shop->AddFreeTiles();
        });
    MakeButton(menu, "Close", "Close", L.topAnchor, L.topAnchor, L.closePos, L.wideSize,
               eng::Color::FromHex(L.closeColour), L.wideFont)
        ->onClick.Subscribe([] {
            if (auto* m = DeveloperMenu::Instance()) m->Show(false);
        });
    eng::Text* hint = UiLabel(menu, "Hint", "One tile of a kind:", L.hintFont, eng::Color::FromHex(L.hintColour));
    hint->alignment = eng::TextAlignment::Left;
    UiRect(hint->gameObject(), L.hint);
    BuildDeveloperKindButtons(menu, data);
    menu->SetActive(false);
}

}  // namespace

void BuildGameScene(eng::Scene& scene) {
    RegisterIslandArt();
    const ContentLoadResult content = LoadContent();
    const Vec3 castle = CastleCentre();
    DefineGameSounds();

    GameObject* camObj = BuildCamera(scene, castle);
    BuildLight(scene);
    BuildSea(scene, castle);
    BuildAmbience(scene, *camObj);
    const Board board = BuildBoard(scene);
    BuildPersistenceObjects(scene);
    HexNodeGroupsManager* groups = BuildEdgeGroups(scene, board);
    DataContainer* data = BuildEconomy(scene, camObj->GetComponent<eng::Camera>(), content);
    HexTilesBuilder* builder = BuildPlacementController(scene, content);

    const Overlay overlay = BuildOverlayCanvas(scene);
    const Dock dock = BuildDock(overlay);
    BuildCardStack(scene, dock);
    BuildBuildButtons(overlay, builder);
    BuildLongPressCircle(overlay.canvas, board.grid);
    // The HUD and the panel manager, the shop's panels among the manager's, the coin popups,
    // notifications and flying rewards over them.
    BuildHudScene(scene);
    BuildSpendingPanels(scene, overlay.canvas, dock.shopButton);
    BuildWelcomePanel(overlay.canvas);
    BuildRewardViews(scene, overlay.canvas, board.canvasObj, groups, data);
    BuildOfferViews(scene);
    BuildGuidanceScene(scene);
    scene.CreateObject("DragDetector")->AddComponent<DragDetector>();
    BuildAchievements(scene, overlay.canvas, data);
    // The cover while a stored game is rebuilt: over everything but the developer menu.
    BuildIslandCompletion(scene, overlay.canvas, overlay.safe);
    BuildSplashPanel(overlay.canvas);
    // Debug builds, the headless runner and the explicit developer options only; players never
    // see it.
    if (DeveloperMenuEnabled()) BuildDeveloperMenu(scene, overlay, *data);
}

void RegisterGameScenes(eng::Engine& engine) {
    // The player's settings come first: the first text of either scene is in their language.
    engine.RegisterScene(0, [](eng::Scene& s) {
        StartPlayerSettings();
        BuildStartScene(s);
    });
    engine.RegisterScene(1, [](eng::Scene& s) {
        StartPlayerSettings();
        BuildGameScene(s);
    });
}

void ToggleDeveloperMenu() {
    if (auto* m = DeveloperMenu::Instance()) m->Toggle();
}

extern "C" int orvale_recorded_tile_count() {
    DataContainer* d = DataContainer::Instance();
    return d ? int(d->hexTiles.size()) : -1;
}
