#include "app/scene/GameScene.h"

#include <array>
#include <cmath>
#include <string>

#include "app/scene/CameraRig.h"
#include "app/scene/DeveloperMenu.h"
#include "app/scene/StartSceneLoader.h"
#include "content/meshes/IslandArt.h"
#include "game/board/DragDetector.h"
#include "game/board/HexCell.h"
#include "game/board/HexCoordinates.h"
#include "game/board/HexGrid.h"
#include "game/board/HexGridInput.h"
#include "game/board/HexMetrics.h"
#include "game/board/UI_Indicator_circle.h"
#include "game/economy/DataContainer.h"
#include "game/economy/EconomyContent.h"
#include "game/groups/HexMeshController.h"
#include "game/groups/HexMeshNodeList.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/placement/HexTilesBuilder.h"
#include "game/placement/UI_Card_Tile.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "game/placement/UI_Panel_AddCards.h"
#include "game/placement/UI_Panel_BuildButtons.h"
#include "game/ui/UI_Panel_HUD.h"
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
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace {

using eng::GameObject;
using eng::RectTransform;
using eng::Vec2;
using eng::Vec3;

// The camera looks across the board from the south, 77 units behind the cell it centres on.
constexpr float kCameraBack = 77.0f;
constexpr float kCameraHeight = 92.0f;

// ---- interface helpers ----

RectTransform* UiRect(GameObject* obj, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    auto* r = obj->GetComponent<RectTransform>();
    if (!r) r = obj->AddComponent<RectTransform>();
    r->Set(aMin, aMax, pos, size, pivot);
    return r;
}

GameObject* UiChild(GameObject* parent, const std::string& name, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size,
                    Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* obj = parent->CreateChild(name);
    UiRect(obj, aMin, aMax, pos, size, pivot);
    return obj;
}

eng::Image* AddImage(GameObject* obj, eng::Color c) {
    auto* img = obj->AddComponent<eng::Image>();
    img->color = c;
    return img;
}

eng::Text* AddLabel(GameObject* parent, const std::string& text, float size, eng::Color c = {1, 1, 1, 1}) {
    GameObject* obj = parent->CreateChild("Label");
    UiRect(obj, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* t = obj->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = c;
    return t;
}

eng::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 aMin, Vec2 aMax,
                        Vec2 pos, Vec2 size, eng::Color c, float fontSize = 44) {
    GameObject* obj = UiChild(parent, name, aMin, aMax, pos, size);
    AddImage(obj, c);
    auto* b = obj->AddComponent<eng::Button>();
    if (!label.empty()) AddLabel(obj, label, fontSize);
    return b;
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
        if (castle)
            BuildCastleVisual(*visual, ev);
        else
            BuildTileVisual(*visual, ev, catalogueIndex);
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

eng::Template MarkerTemplate() {
    return [](GameObject& root) {
        GameObject* mesh = root.CreateChild("Mesh");
        mesh->AddComponent<eng::MeshRenderer>(eng::MeshLibrary::Find("marker_connection"),
                                              eng::MaterialLibrary::Find("marker"));
    };
}

// ---- the stack's card ----

eng::Template CardTemplate() {
    return [](GameObject& root) {
        UiRect(&root, {0, 0}, {0, 0}, {760, 200}, {320, 320});
        AddImage(&root, eng::Color::FromHex(0xf3e7c9));
        auto* card = root.AddComponent<UI_Card_Tile>();
        card->button = root.AddComponent<eng::Button>();
        GameObject* picture = UiChild(&root, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {260, 260});
        card->img = AddImage(picture, eng::Color::FromHex(0x7fbf6a));
        card->img->raycastTarget = false;
        GameObject* attached = UiChild(&root, "Attached", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 360});
        card->img_attachedNode = AddImage(attached, {1, 1, 1, 1});
        card->img_attachedNode->raycastTarget = false;
        attached->SetActive(false);
        GameObject* badge = UiChild(&root, "Badge", {1, 1}, {1, 1}, {-30, -30}, {90, 90});
        AddImage(badge, eng::Color::FromHex(0xd9534f))->raycastTarget = false;
        card->nrOfTilesLabel = badge;
        card->text_nrOfTiles = AddLabel(badge, "1", 48);
        card->rect = root.GetComponent<RectTransform>();
        badge->SetActive(false);
    };
}

void RegisterFeedback(UI_Panel_BuildButtons* panel, GameObject* panelObj) {
    eng::Feedback& fb = eng::Feedback::Default();
    // The panel slides up from below the dock and back down; the end of the slide raises the
    // panel's own hide event.
    auto* rect = panelObj->GetComponent<RectTransform>();
    eng::Weak<UI_Panel_BuildButtons> weak(panel);
    fb.Register(panel->feedback_panel_show, {[rect, weak] {
                                                 if (!weak) return;
                                                 eng::Tween::Kill(rect->gameObject());
                                                 rect->anchoredPosition.y = 250;
                                                 eng::Tween::AnchorPos(rect, {0, 520}, 0.3f)
                                                     .SetEase(eng::Ease::OutBack)
                                                     .SetTarget(rect->gameObject());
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
    for (const std::string* n :
         {&panel->feedback_button_left_tap, &panel->feedback_button_right_tap, &panel->feedback_button_cancel_tap,
          &panel->feedback_button_accept_tap})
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
    camObj->transform().localRotation = eng::Quat::Euler({std::atan2(kCameraHeight, kCameraBack) * eng::kRad2Deg, 0, 0});
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->orthographicSize = 62.0f;
    cam->farClip = 2000.0f;
    auto* rig = camObj->AddComponent<CameraRig>();
    rig->boundsMin = {0, 0};
    rig->boundsMax = {50 * HexMetrics::cellPitchX, 50 * HexMetrics::rowPitchZ};

    scene.CreateObject("Light")->AddComponent<eng::Light>();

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

    // ---- edge groups ----
    GameObject* groupsObj = scene.CreateObject("HexNodeGroupsManager");
    auto* groups = groupsObj->AddComponent<HexNodeGroupsManager>();
    groups->material_building_normal = eng::MaterialLibrary::Find("edge_normal");
    groups->material_building_highlight = eng::MaterialLibrary::Find("edge_highlight");
    groups->material_building_grey = eng::MaterialLibrary::Find("edge_grey");
    groups->hexGridCanvas = boardCanvas;
    auto* labelsManager = scene.CreateObject("HexNodeGroupsLabelsManager")->AddComponent<HexNodeGroupsLabelsManager>();
    labelsManager->container = labels;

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

    // Room for the heads-up display along the top.
    GameObject* hudObj = UiChild(canvasObj, "HUD", {0, 1}, {1, 1}, {0, 0}, {0, 220}, {0.5f, 1});
    hudObj->AddComponent<UI_Panel_HUD>();

    // The dock.
    GameObject* dock = UiChild(canvasObj, "Dock", {0, 0}, {1, 0}, {0, 0}, {0, 400}, {0.5f, 0});
    AddImage(dock, eng::Color::FromHex(0x2f5d7c, 0.85f));
    auto* scroll = dock->AddComponent<eng::ScrollRect>();
    scroll->vertical = false;
    GameObject* content_ = UiChild(dock, "Content", {0, 0}, {0, 1}, {0, 0}, {1500, 0}, {0, 0});
    auto* contentRect = content_->GetComponent<RectTransform>();
    scroll->content = contentRect;
    GameObject* frameObj = UiChild(content_, "Frame", {0, 0}, {0, 0}, {220, 200}, {0, 0});
    AddImage(frameObj, eng::Color::FromHex(0xffd54a))->raycastTarget = false;
    frameObj->SetActive(false);
    eng::Button* addTiles = MakeButton(content_, "AddTiles", "+", {0, 0}, {0, 0}, {197, 200}, {200, 200},
                                       eng::Color::FromHex(0x5cb85c), 96);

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

    // The build buttons, above the dock.
    GameObject* bb = UiChild(canvasObj, "BuildButtons", {0, 0}, {1, 0}, {0, 520}, {0, 200}, {0.5f, 0.5f});
    auto* bbGroup = bb->AddComponent<eng::CanvasGroup>();
    auto* panel = bb->AddComponent<UI_Panel_BuildButtons>();
    panel->cg = bbGroup;
    panel->button_cancel = MakeButton(bb, "Cancel", "X", {0.5f, 0.5f}, {0.5f, 0.5f}, {-390, 0}, {180, 180},
                                      eng::Color::FromHex(0xd9534f), 80);
    panel->button_left = MakeButton(bb, "Left", "<", {0.5f, 0.5f}, {0.5f, 0.5f}, {-130, 0}, {180, 180},
                                    eng::Color::FromHex(0x5bc0de), 80);
    panel->button_right = MakeButton(bb, "Right", ">", {0.5f, 0.5f}, {0.5f, 0.5f}, {130, 0}, {180, 180},
                                     eng::Color::FromHex(0x5bc0de), 80);
    panel->button_accept = MakeButton(bb, "Accept", "OK", {0.5f, 0.5f}, {0.5f, 0.5f}, {390, 0}, {180, 180},
                                      eng::Color::FromHex(0x5cb85c), 64);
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

    // The long-press circle.
    GameObject* circleObj = UiChild(canvasObj, "LongPressCircle", {0, 0}, {0, 0}, {0, 0}, {140, 140});
    auto* circle = circleObj->AddComponent<UI_Indicator_circle>();
    GameObject* back = UiChild(circleObj, "Back", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    circle->img_circle_back = AddImage(back, {0, 0, 0, 0.35f});
    circle->img_circle_back->raycastTarget = false;
    GameObject* top = UiChild(circleObj, "Ring", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    circle->img_circle_top = AddImage(top, {1, 1, 1, 1});
    circle->img_circle_top->type = eng::Image::Type::Filled;
    circle->img_circle_top->fillMethod = eng::Image::FillMethod::Radial360;
    circle->img_circle_top->fillOrigin = eng::Image::Top;
    circle->img_circle_top->raycastTarget = false;
    grid->ind_circle = circle;

    // The tile-pack shop (its opening comes with the shop itself).
    GameObject* shopObj = UiChild(canvasObj, "AddCardsPanel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    shopObj->AddComponent<UI_Panel_AddCards>();

    // Developer menu: free tiles and a card of any kind, until the shop sells them.
    GameObject* corner = UiChild(canvasObj, "DevCorner", {0, 1}, {0, 1}, {0, 0}, {160, 160}, {0, 1});
    GameObject* dev = UiChild(canvasObj, "DevMenu", {0, 0}, {1, 1}, {0, 0}, {-80, -700});
    AddImage(dev, {0.1f, 0.1f, 0.15f, 0.92f});
    auto* devMenu = scene.CreateObject("DeveloperMenu")->AddComponent<DeveloperMenu>();
    devMenu->menu = dev;
    devMenu->corner = corner->GetComponent<RectTransform>();
    MakeButton(dev, "FreeTiles", "3 free tiles", {0.5f, 1}, {0.5f, 1}, {-230, -90}, {420, 110},
               eng::Color::FromHex(0x5cb85c), 40)
        ->onClick.Subscribe([] {
            if (auto* shop = UI_Panel_AddCards::Instance()) shop->AddFreeTiles();
        });
    MakeButton(dev, "Close", "Close", {0.5f, 1}, {0.5f, 1}, {230, -90}, {420, 110}, eng::Color::FromHex(0x777777),
               40)
        ->onClick.Subscribe([] {
            if (auto* m = DeveloperMenu::Instance()) m->Show(false);
        });
    for (size_t g = 0; g < data->buildingsList.size(); ++g) {
        if (data->buildingsList[g].tiles_prefabs.empty()) continue;
        int col = int(g % 3), row = int(g / 3);
        int id = int(g);
        MakeButton(dev, "Add" + std::to_string(g), data->buildingsList[g].name, {0.5f, 1}, {0.5f, 1},
                   {-310.0f + 310.0f * float(col), -230.0f - 120.0f * float(row)}, {290, 100},
                   eng::Color::FromHex(0x3c6e91), 30)
            ->onClick.Subscribe([id] {
                if (auto* m = DeveloperMenu::Instance()) m->AddCard(id);
            });
    }
    dev->SetActive(false);

    scene.CreateObject("DragDetector")->AddComponent<DragDetector>();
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
