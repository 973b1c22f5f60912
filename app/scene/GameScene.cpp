#include "app/scene/GameScene.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "app/scene/CameraRig.h"
#include "app/scene/DeveloperMenu.h"
#include "app/scene/GameSceneViews.h"
#include "app/scene/GuidanceScene.h"
#include "app/scene/HudScene.h"
#include "app/scene/OfferViews.h"
#include "app/scene/PersistenceScene.h"
#include "app/scene/RewardViews.h"
#include "app/scene/SceneUi.h"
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

// The camera looks across the board from the south, 77 units behind the cell it centres on (the
// placement controller glides it the same way to the cell a tile goes on), about 50 degrees down.
constexpr float kCameraBack = 77.0f;
constexpr float kCameraHeight = 92.0f;
// Half the height the camera shows, in world units: about five tiles across a phone, so a first
// island of a dozen tiles fits.
constexpr float kCameraZoom = 64.0f;

// ---- interface helpers ----

// Interface colours besides the shared ones.
constexpr uint32_t kInkSoft = 0x5B6B7D;  // secondary text

// A decoration that lets touches through to the widget under it.
eng::Image* Deco(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, eng::Color c, int sprite = -1,
                 float rotationDeg = 0) {
    GameObject* obj = UiAt(parent, name, pos, size);
    eng::Image* img = UiImage(obj, c, sprite, false);
    if (rotationDeg != 0) obj->transform().localRotation = eng::Quat::AngleAxis(rotationDeg, {0, 0, 1});
    return img;
}

eng::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 aMin, Vec2 aMax,
                        Vec2 pos, Vec2 size, eng::Color c, float fontSize = 44) {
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
    GameObject* obj = UiAt(parent, name, pos, {size, size});
    UiImage(obj, {1, 1, 1, 1}, 1);
    auto* b = obj->AddComponent<eng::Button>();
    Deco(obj, "Shade", {0, -size * 0.035f}, {size * 0.86f, size * 0.86f}, eng::Color::FromHex(0x000000, 0.14f), 1);
    eng::Image* f = Deco(obj, "Face", {0, 0}, {size * 0.84f, size * 0.84f}, eng::Color::FromHex(face), 1);
    icon(f->gameObject());
    return b;
}

// A turning arrow: three quarters of a ring and a head at its end (clockwise for a right turn).
void TurnIcon(GameObject* face, bool clockwise, eng::Color faceColour) {
    const float r = 34, ring = 15;
    eng::Image* arc = Deco(face, "Arc", {0, 0}, {2 * r + ring, 2 * r + ring}, {1, 1, 1, 1}, 1);
    arc->type = eng::Image::Type::Filled;
    arc->fillMethod = eng::Image::FillMethod::Radial360;
    arc->fillOrigin = eng::Image::Top;
    arc->fillClockwise = clockwise;
    arc->fillAmount = 0.72f;
    Deco(face, "Hole", {0, 0}, {2 * r - ring, 2 * r - ring}, faceColour, 1);
    // The ring ends 0.72 of a turn from the top; the head carries on along the ring.
    float endDeg = 90.0f + (clockwise ? -1.0f : 1.0f) * 0.72f * 360.0f;
    float e = endDeg * eng::kDeg2Rad;
    Vec2 end{std::cos(e) * r, std::sin(e) * r};
    float along = endDeg + (clockwise ? -90.0f : 90.0f);
    float a = along * eng::kDeg2Rad;
    Arrowhead(face, "Head", end + Vec2{std::cos(a), std::sin(a)} * 20.0f, 24, along, {1, 1, 1, 1});
}

// ---- tiles ----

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

// ---- the stack's card ----

constexpr float kCardSize = 300;

eng::Template CardTemplate() {
    return [](GameObject& root) {
        UiRect(&root, {0, 0}, {0, 0}, {760, 200}, {kCardSize, kCardSize});
        UiSliced(&root, eng::Color::FromHex(0xFFF7E8));
        auto* card = root.AddComponent<UI_Card_Tile>();
        card->button = root.AddComponent<eng::Button>();
        // The tile's shape, drawn by the card face once the stack has told the card its tile.
        GameObject* picture = UiAt(&root, "Picture", {0, 0}, {250, 250});
        card->img = UiImage(picture, {1, 1, 1, 0}, -1, false);
        root.AddComponent<CardFace>()->face = picture;
        // The attached node shows on the face, by its edge; this layer stays clear.
        GameObject* attached = UiAt(&root, "Attached", {0, 0}, {360, 360});
        card->img_attachedNode = UiImage(attached, {1, 1, 1, 0}, -1, false);
        attached->SetActive(false);
        // How many tiles of the kind the card holds, from two on.
        GameObject* badge = UiChild(&root, "Badge", {1, 1}, {1, 1}, {-26, -26}, {92, 92});
        UiImage(badge, {1, 1, 1, 1}, 1, false);
        Deco(badge, "Dot", {0, 0}, {78, 78}, eng::Color::FromHex(kRed), 1);
        card->nrOfTilesLabel = badge;
        card->text_nrOfTiles = UiLabel(badge, "Label", "1", 50, {1, 1, 1, 1});
        card->rect = root.GetComponent<RectTransform>();
        badge->SetActive(false);
    };
}

// ---- group labels ----

// A label over its group, in world units on the board's canvas: a white pill with the group's
// size and icon, a cross by it while the group is wrong. The children are the ones the labels
// manager drives: Background (shown, hidden and popped), its Text and its Cross.
eng::Template GroupLabelTemplate() {
    return [](GameObject& root) {
        UiRect(&root, {0, 0}, {0, 0}, {0, 0}, {1, 1});
        auto* label = root.AddComponent<UI_NodeGroupLabel>();
        GameObject* bg = UiAt(&root, "Background", {0, 0}, {6.6f, 3.4f});
        label->background = bg->GetComponent<RectTransform>();
        eng::Image* plate = UiSliced(bg, {1, 1, 1, 0.94f}, -1, false);
        eng::Text* text = UiLabel(bg, "Text", "", 2.4f, eng::Color::FromHex(kInk));
        text->rectTransform()->anchoredPosition = {0, 0.06f};
        label->text_res = text;
        GameObject* cross = UiChild(bg, "Cross", {1, 0.5f}, {1, 0.5f}, {0.1f, 1.0f}, {2.5f, 2.5f});
        UiImage(cross, {1, 1, 1, 1}, 3, false);
        cross->SetActive(false);
        label->x_mark = cross;
        root.AddComponent<GroupLabelPill>()->plate = plate;
    };
}

void RegisterFeedback(UI_Panel_BuildButtons* panel, GameObject* panelObj) {
    eng::Feedback& fb = eng::Feedback::Default();
    // The panel slides up from below the dock and back down; the end of the slide raises the
    // panel's own hide event.
    auto* rect = panelObj->GetComponent<RectTransform>();
    eng::Weak<UI_Panel_BuildButtons> weak(panel);
    fb.Register(
        panel->feedback_panel_show,
        {[rect, weak] {
             if (!weak) return;
             eng::Tween::Kill(rect->gameObject());
             rect->anchoredPosition.y = 250;
             eng::Tween::AnchorPos(rect, {0, 520}, 0.3f).SetEase(eng::Ease::OutBack).SetTarget(rect->gameObject());
         },
         {}});
    fb.Register(panel->feedback_panel_hide, {[rect, weak] {
                                                 if (!weak) return;
                                                 eng::Tween::Kill(rect->gameObject());
                                                 eng::Tween::AnchorPos(rect, {0, 250}, 0.5f)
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

}  // namespace

void BuildGameScene(eng::Scene& scene) {
    RegisterIslandArt();

    ContentLoadResult content = EconomyContent::Load(EconomyContent::ShippedDataDir());
    if (!content.ok) eng::Log::Error("game scene: " + content.message);

    HexCoordinates castleCoords = HexCoordinates::FromOffsetCoordinates(25, 25);
    Vec3 castle = HexCoordinates::CellCentre(castleCoords.Column(), castleCoords.Row());

    // ---- camera and light ----
    GameObject* camObj = scene.CreateObject("Main Camera");
    camObj->transform().localPosition = {castle.x, kCameraHeight, castle.z - kCameraBack};
    camObj->transform().localRotation =
        eng::Quat::Euler({std::atan2(kCameraHeight, kCameraBack) * eng::kRad2Deg, 0, 0});
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->orthographicSize = kCameraZoom;
    cam->farClip = 2000.0f;
    auto* rig = camObj->AddComponent<CameraRig>();
    rig->boundsMin = {0, 0};
    rig->boundsMax = {50 * HexMetrics::cellPitchX, 50 * HexMetrics::rowPitchZ};
    rig->minZoom = 28.0f;
    rig->maxZoom = 120.0f;

    // Soft daylight from the south-west: the tiles' sides stay readable and the sea stays blue.
    auto* light = scene.CreateObject("Light")->AddComponent<eng::Light>();
    light->direction = Vec3{-0.45f, -1.0f, 0.55f}.Normalized();
    light->intensity = 0.72f;
    light->ambient = {0.46f, 0.5f, 0.58f, 1};

    GameObject* sea = scene.CreateObject("Sea");
    BuildSeaVisual(*sea, {castle.x, 0, castle.z}, 420.0f);

    // ---- board ----
    GameObject* boardObj = scene.CreateObject("HexGrid");
    auto* grid = boardObj->AddComponent<HexGrid>();
    grid->width = 50;
    grid->height = 50;
    boardObj->AddComponent<HexGridInput>();

    GameObject* boardCanvasObj = boardObj->CreateChild("BoardCanvas");
    boardCanvasObj->transform().localRotation = eng::Quat::Euler({90, 0, 0});
    auto* boardCanvas = boardCanvasObj->AddComponent<eng::Canvas>();
    boardCanvas->renderMode = eng::RenderMode::WorldSpace;
    boardCanvas->receivesRaycasts = false;
    UiRect(boardCanvasObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1}, {0, 0});
    GameObject* labels = boardCanvasObj->CreateChild("Labels");
    UiRect(labels, {0, 0}, {0, 0}, {0, 0}, {1, 1}, {0, 0});

    BuildPersistenceObjects(scene);

    // ---- edge groups ----
    GameObject* groupsObj = scene.CreateObject("HexNodeGroupsManager");
    auto* groups = groupsObj->AddComponent<HexNodeGroupsManager>();
    groups->material_building_normal = eng::MaterialLibrary::Find("edge_normal");
    groups->material_building_highlight = eng::MaterialLibrary::Find("edge_highlight");
    groups->material_building_grey = eng::MaterialLibrary::Find("edge_grey");
    groups->hexGridCanvas = boardCanvas;
    auto* labelsManager = scene.CreateObject("HexNodeGroupsLabelsManager")->AddComponent<HexNodeGroupsLabelsManager>();
    labelsManager->container = labels;
    labelsManager->labelTemplate = GroupLabelTemplate();

    // ---- economy ----
    GameObject* dataObj = scene.CreateObject("DataContainer");
    auto* data = dataObj->AddComponent<DataContainer>();
    data->mainCam = cam;
    if (content.ok) {
        data->ApplyContent(content.content);
        for (size_t g = 0; g < data->buildingsList.size(); ++g) {
            Data_Building& b = data->buildingsList[g];
            b.tiles_prefabs.clear();
            for (const auto& edges : b.tiles_edges) b.tiles_prefabs.push_back(TileTemplate(edges, int(g), false));
        }
        for (int i = 0; i <= 12; ++i) data->aloneNodes_slot.push_back(AttachedNodeTemplate(i));
    }

    // ---- placement controller ----
    GameObject* builderObj = scene.CreateObject("HexTilesBuilder");
    auto* builder = builderObj->AddComponent<HexTilesBuilder>();
    builder->mainCamera = &camObj->transform();
    builder->building_castle = TileTemplate(content.content.castleEdges, -1, true);
    builder->prefab_possibleConnection = MarkerTemplate();
    GameObject* particleObj = scene.CreateObject("SpawnBuildingParticle");
    builder->particle_spawnBuilding = particleObj->AddComponent<eng::ParticleSystem>();

    // ---- interface ----
    GameObject* canvasObj = scene.CreateObject("Canvas");
    auto* canvas = canvasObj->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::RenderMode::ScreenSpaceOverlay;
    auto* scaler = canvasObj->AddComponent<eng::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    canvasObj->AddComponent<RectTransform>();
    // Panels along the screen's edges keep inside the safe area.
    auto* safe = canvasObj->AddComponent<SafeAreaAnchors>();

    // The dock: a rounded tray along the bottom; the cards scroll inside it.
    GameObject* dock = UiChild(canvasObj, "Dock", {0, 0}, {1, 0}, {0, 24}, {-48, 400}, {0.5f, 0});
    UiSliced(dock, {1, 1, 1, 0.9f});
    dock->AddComponent<eng::RectMask>();
    auto* scroll = dock->AddComponent<eng::ScrollRect>();
    scroll->vertical = false;
    safe->Add(dock->GetComponent<RectTransform>());
    GameObject* content_ = UiChild(dock, "Content", {0, 0}, {0, 1}, {0, 0}, {1500, 0}, {0, 0});
    auto* contentRect = content_->GetComponent<RectTransform>();
    scroll->content = contentRect;
    // The chosen card's frame: the stack grows it from nothing to 390 around the card; the gold
    // panel inside keeps a narrow margin round the card.
    GameObject* frameObj = UiChild(content_, "Frame", {0, 0}, {0, 0}, {220, 200}, {0, 0});
    GameObject* frameGlow = UiChild(frameObj, "Glow", {0, 0}, {1, 1}, {0, 0}, {-56, -56});
    UiSliced(frameGlow, eng::Color::FromHex(kGold), -1, false);
    frameObj->SetActive(false);
    // The tile shop's button, after the last card.
    GameObject* addObj = UiChild(content_, "AddTiles", {0, 0}, {0, 0}, {197, 200}, {220, 260});
    UiSliced(addObj, eng::Color::FromHex(kOrange));
    eng::Button* addTiles = addObj->AddComponent<eng::Button>();
    Deco(addObj, "Tile", {0, 30}, {132, 132}, {1, 1, 1, 1}, 2);
    GameObject* plus = Deco(addObj, "Plus", {62, 78}, {70, 70}, {1, 1, 1, 1}, 1)->gameObject();
    Deco(plus, "Dot", {0, 0}, {58, 58}, eng::Color::FromHex(kGreen), 1);
    UiLabel(plus, "Label", "+", 54, {1, 1, 1, 1})->rectTransform()->anchoredPosition = {0, 3};
    eng::Text* addLabel = UiLabel(addObj, "Label", "Tiles", 44, {1, 1, 1, 1});
    addLabel->rectTransform()->Set({0, 0}, {1, 0}, {0, 24}, {0, 60}, {0.5f, 0});

    GameObject* stackObj = scene.CreateObject("UI_HexTiles_Stack_New");
    auto* stack = stackObj->AddComponent<UI_HexTiles_Stack_New>();
    stack->prefab_card = CardTemplate();
    stack->scrollRectcontent = contentRect;
    stack->button_addTiles = addTiles->rectTransform();
    stack->frame = frameObj->GetComponent<RectTransform>();
    for (int i = 0; i <= 12; ++i) {
        stack->sprites_attachedNodes_2.push_back(-1);
        stack->sprites_attachedNodes_3.push_back(-1);
        stack->sprites_attachedNodes_4.push_back(-1);
    }

    // The build buttons, above the dock: cancel, turn left, turn right, accept.
    GameObject* bb = UiChild(canvasObj, "BuildButtons", {0, 0}, {1, 0}, {0, 520}, {0, 200}, {0.5f, 0.5f});
    auto* bbGroup = bb->AddComponent<eng::CanvasGroup>();
    auto* panel = bb->AddComponent<UI_Panel_BuildButtons>();
    panel->cg = bbGroup;
    safe->Add(bb->GetComponent<RectTransform>());
    const float kButton = 176;
    panel->button_cancel = RoundButton(bb, "Cancel", {-384, 0}, kButton, kRed, [](GameObject* f) {
        Stroke(f, "Bar0", {-30, -30}, {30, 30}, 20, {1, 1, 1, 1});
        Stroke(f, "Bar1", {-30, 30}, {30, -30}, 20, {1, 1, 1, 1});
    });
    panel->button_left = RoundButton(bb, "Left", {-128, 0}, kButton, kBlue,
                                     [](GameObject* f) { TurnIcon(f, false, eng::Color::FromHex(kBlue)); });
    panel->button_right = RoundButton(bb, "Right", {128, 0}, kButton, kBlue,
                                      [](GameObject* f) { TurnIcon(f, true, eng::Color::FromHex(kBlue)); });
    panel->button_accept = RoundButton(bb, "Accept", {384, 0}, kButton, kGreen, [](GameObject* f) {
        Stroke(f, "Short", {-36, 2}, {-10, -24}, 22, {1, 1, 1, 1});
        Stroke(f, "Long", {-14, -24}, {38, 30}, 22, {1, 1, 1, 1});
    });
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
    RegisterFeedback(panel, bb);
    bb->SetActive(false);
    builder->panel_buildButtons = bb->GetComponent<RectTransform>();
    builder->uiPanelBuildButtons = panel;

    // The long-press circle: a dark disc and a white ring filling round it.
    GameObject* circleObj = UiChild(canvasObj, "LongPressCircle", {0, 0}, {0, 0}, {0, 0}, {150, 150});
    auto* circle = circleObj->AddComponent<UI_Indicator_circle>();
    GameObject* back = UiChild(circleObj, "Back", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    circle->img_circle_back = UiImage(back, {0, 0, 0, 0.35f}, 1, false);
    GameObject* top = UiChild(circleObj, "Ring", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    circle->img_circle_top = UiImage(top, {1, 1, 1, 0.95f}, 1, false);
    circle->img_circle_top->type = eng::Image::Type::Filled;
    circle->img_circle_top->fillMethod = eng::Image::FillMethod::Radial360;
    circle->img_circle_top->fillOrigin = eng::Image::Top;
    grid->ind_circle = circle;

    // The HUD and the panel manager, the shop's panels among the manager's, the coin popups,
    // notifications and flying rewards over them.
    BuildHudScene(scene);
    BuildSpendingPanels(scene, canvasObj, addObj);
    BuildWelcomePanel(canvasObj);
    BuildRewardViews(scene, canvasObj, boardCanvasObj, groups, data);
    BuildOfferViews(scene);
    BuildGuidanceScene(scene);

    scene.CreateObject("DragDetector")->AddComponent<DragDetector>();
    // The cover while a stored game is rebuilt: over everything but the developer menu.
    BuildSplashPanel(canvasObj);

    // Developer menu: free tiles and a card of any kind. Debug builds, the headless runner and the
    // explicit developer options only; players never see it.
    if (!DeveloperMenuEnabled()) return;
    GameObject* corner = UiChild(canvasObj, "DevCorner", {0, 1}, {0, 1}, {0, 0}, {160, 160}, {0, 1});
    safe->Add(corner->GetComponent<RectTransform>());
    const int kinds = int(data->buildingsList.size());
    const int rows = (kinds + 2) / 3;
    const float menuHeight = 300.0f + 100.0f * float(rows);
    // Between the top's heads-up display and the dock.
    GameObject* dev = UiAt(canvasObj, "DevMenu", {0, 110}, {1000, menuHeight});
    UiSliced(dev, {1, 1, 1, 0.97f});
    auto* devMenu = scene.CreateObject("DeveloperMenu")->AddComponent<DeveloperMenu>();
    devMenu->menu = dev;
    devMenu->corner = corner->GetComponent<RectTransform>();
    eng::Text* title = UiLabel(dev, "Title", "Developer", 50, eng::Color::FromHex(kInk));
    title->rectTransform()->Set({0, 1}, {1, 1}, {0, -28}, {0, 70}, {0.5f, 1});
    MakeButton(dev, "FreeTiles", "3 free tiles", {0.5f, 1}, {0.5f, 1}, {-235, -165}, {450, 110},
               eng::Color::FromHex(kGreen), 42)
        ->onClick.Subscribe([] {
            if (auto* shop = UI_Panel_AddCards::Instance()) shop->AddFreeTiles();
        });
    MakeButton(dev, "Close", "Close", {0.5f, 1}, {0.5f, 1}, {235, -165}, {450, 110}, eng::Color::FromHex(0x8A96A3), 42)
        ->onClick.Subscribe([] {
            if (auto* m = DeveloperMenu::Instance()) m->Show(false);
        });
    eng::Text* hint = UiLabel(dev, "Hint", "One tile of a kind:", 32, eng::Color::FromHex(kInkSoft));
    hint->alignment = eng::TextAlignment::Left;
    hint->rectTransform()->Set({0, 1}, {1, 1}, {0, -240}, {-100, 44}, {0.5f, 1});
    for (size_t g = 0; g < data->buildingsList.size(); ++g) {
        if (data->buildingsList[g].tiles_prefabs.empty()) continue;
        int col = int(g % 3), row = int(g / 3);
        int id = int(g);
        eng::Button* b = MakeButton(dev, "Add" + std::to_string(g), "", {0.5f, 1}, {0.5f, 1},
                                    {-318.0f + 318.0f * float(col), -330.0f - 100.0f * float(row)}, {306, 88},
                                    eng::Color::FromHex(0xEAF0F6));
        GameObject* bo = b->gameObject();
        eng::Image* icon = Deco(bo, "Icon", {-116, 0}, {60, 60}, {1, 1, 1, 1}, data->buildingsList[g].icon_ID);
        icon->preserveAspect = true;
        eng::Text* name = UiLabel(bo, "Label", data->buildingsList[g].name, 26, eng::Color::FromHex(kInk));
        name->alignment = eng::TextAlignment::Left;
        name->rectTransform()->Set({0, 0}, {1, 1}, {36, 0}, {-88, 0});
        b->onClick.Subscribe([id] {
            if (auto* m = DeveloperMenu::Instance()) m->AddCard(id);
        });
    }
    dev->SetActive(false);
}

void BuildStartScene(eng::Scene& scene) {
    // The island map comes later; for now the start scene opens the game at once.
    scene.CreateObject("StartScene")->AddComponent<StartSceneLoader>();
}

void RegisterGameScenes(eng::Engine& engine) {
    engine.RegisterScene(0, BuildStartScene);
    engine.RegisterScene(1, BuildGameScene);
}

void ToggleDeveloperMenu() {
    if (auto* m = DeveloperMenu::Instance()) m->Toggle();
}

extern "C" int orvale_recorded_tile_count() {
    DataContainer* d = DataContainer::Instance();
    return d ? int(d->hexTiles.size()) : -1;
}
