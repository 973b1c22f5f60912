#include "app/headless/GameRunner.h"

#include <string>

#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/headless/SaveRunnerState.h"
#include "app/scene/DeveloperMenu.h"
#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/board/HexGridInput.h"
#include "game/board/UI_Indicator_circle.h"
#include "game/economy/DataContainer.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "game/placement/HexTilesBuilder.h"
#include "game/placement/UI_Card_Tile.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "game/placement/UI_Panel_AddCards.h"
#include "game/placement/UI_Panel_BuildButtons.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/Camera.h"

namespace orvale {
using nlohmann::json;

namespace {

json Error(std::string msg) { return json{{"ok", false}, {"error", std::move(msg)}}; }

json Clock(HeadlessApp& app) {
    auto& c = app.engine().clock();
    return json{{"frame", c.frameCount()}, {"time", c.time()}};
}

const char* StateName(int s) {
    switch (s) {
        case HexCell::builded: return "builded";
        case HexCell::canBuild: return "canBuild";
        default: return "empty";
    }
}

bool IntField(const json& r, const char* key, int& out, json& err) {
    auto it = r.find(key);
    if (it == r.end() || !it->is_number_integer()) {
        err = Error(std::string("missing whole number '") + key + "'");
        return false;
    }
    long long v = it->get<long long>();
    if (v < -1000000 || v > 1000000) {
        err = Error(std::string("'") + key + "' out of range");
        return false;
    }
    out = int(v);
    return true;
}

}  // namespace

bool GameRunner::CellScreenPoint(int index, eng::Vec2& out) {
    HexGrid* grid = HexGrid::Instance();
    eng::Camera* cam = eng::Camera::main();
    if (!grid || !cam) return false;
    HexCell* cell = grid->GetCell(index);
    if (!cell) return false;
    eng::Vec3 s = cam->WorldToScreenPoint(cell->transform().position());
    out = {s.x, s.y};
    return s.z > 0;
}

json GameRunner::State() {
    json st = json::object();
    if (HexGrid* grid = HexGrid::Instance()) {
        json cells = json::array();
        for (HexCell* c : grid->cells) {
            if (!c || c->hexState == HexCell::empty) continue;
            cells.push_back({{"index", c->index},
                             {"state", StateName(c->hexState)},
                             {"nodes_values", c->nodes_values},
                             {"tileRotation", c->tileRotation},
                             {"hasTile", c->hexMeshController != nullptr}});
        }
        st["cells"] = std::move(cells);
        st["board"] = {{"tempIndex", grid->tempIndex}, {"firstBuild", grid->firstBuild}};
    }
    if (HexGridInput* in = HexGridInput::Instance()) {
        st["input"] = {{"dragged", in->dragged},
                       {"timerStarted", in->timerStarted},
                       {"circleFillStarted", in->circleFillStarted},
                       {"uiTouched", in->uiTouched},
                       {"longPressesCompleted", in->longPressesCompleted},
                       {"lastLongPressIndex", in->lastLongPressIndex}};
        if (HexGrid* grid = HexGrid::Instance(); grid && grid->ind_circle)
            st["input"]["circleShowing"] = grid->ind_circle->IsShowing();
    }
    if (HexNodeGroupsManager* m = HexNodeGroupsManager::Instance()) {
        json nodes = json::array();
        for (const Node& n : m->nodes)
            nodes.push_back({{"groupNr", n.groupNr},
                             {"productionType", n.productionType},
                             {"hexIndex", n.hexIndex},
                             {"posInHex", n.posInHex},
                             {"hasNeigbour", n.hasNeigbour},
                             {"closedGroup", n.closedGroup},
                             {"wrongGroup", n.wrongGroup}});
        st["nodes"] = std::move(nodes);
    }
    if (HexNodeGroupsLabelsManager* lm = HexNodeGroupsLabelsManager::Instance()) {
        json labels = json::array();
        for (UI_NodeGroupLabel* l : lm->activeLabels) {
            if (!l || !l->gameObject()->activeInHierarchy() || l->closed) continue;
            labels.push_back({{"groupNr", l->groupNr},
                              {"productionRate", l->productionRate},
                              {"productionType", l->productionType},
                              {"text", l->text},
                              {"wrong", l->crossShown()}});
        }
        st["labels"] = std::move(labels);
    }
    if (UI_HexTiles_Stack_New* s = UI_HexTiles_Stack_New::Instance()) {
        json cards = json::array();
        for (UI_Card_Tile* c : s->cards)
            cards.push_back({{"id", c->id},
                             {"path", c->gameObject()->Path()},
                             {"groupNr", c->groupNr},
                             {"tileNr", c->tileNr},
                             {"nrOfCards", c->nrOfCards},
                             {"attachedNodeID", c->attachedNodeID},
                             {"attachedNodePos", c->attachedNodePos},
                             {"badge", c->BadgeShown()}});
        st["stack"] = {{"cards", std::move(cards)},
                       {"activeGroupNr", s->activeGroupNr},
                       {"activeTileNr", s->activeTileNr},
                       {"active_attachedNodePos", s->active_attachedNodePos},
                       {"active_attachedNodeID", s->active_attachedNodeID},
                       {"aCards_groupNr", s->aCards_groupNr},
                       {"aCards_tileNr", s->aCards_tileNr},
                       {"aCards_r", s->aCards_r},
                       {"aCards_aid", s->aCards_aid},
                       {"aCards_nrOfCards", s->aCards_nrOfCards}};
    }
    if (DataContainer* d = DataContainer::Instance()) {
        json tiles = json::array();
        for (const HexTile& t : d->hexTiles)
            tiles.push_back({{"hexPos", {t.hexPos.x, t.hexPos.y}},
                             {"groupNr", t.groupNr},
                             {"tileNr", t.tileNr},
                             {"attachedNodePos", t.attachedNodePos},
                             {"attachedNodeID", t.attachedNodeID},
                             {"rotation", t.rotation}});
        st["economy"] = {{"coins", d->coins},
                         {"crowns", d->crowns},
                         {"gems", d->gems},
                         {"archPoints", d->archPoints},
                         {"hexTiles", std::move(tiles)}};
    }
    if (HexTilesBuilder* b = HexTilesBuilder::Instance()) {
        json c = {{"buildingMode", b->buildingMode},
                  {"placedTileMode", b->placedTileMode},
                  {"pickTileBlocked", b->pickTileBlocked},
                  {"canPlace", b->canPlace},
                  {"canRotate", b->canRotate},
                  {"rotation_Y", b->rotation_Y},
                  {"tileStanding", b->tileStanding()},
                  {"acceptedTiles", b->acceptedTiles()},
                  {"actualCell", b->actualCell ? b->actualCell->index : -1},
                  {"possibleConnections", b->ActivePossibleConnections()},
                  {"possibleConnectionsPool", int(b->list_possibleConnections.size())}};
        if (b->uiPanelBuildButtons) c["buildButtonsShown"] = b->uiPanelBuildButtons->IsShown();
        st["controller"] = std::move(c);
    }
    AddSaveState(st);
    return st;
}

void GameRunner::AddCommands(Runner& runner, HeadlessApp& app) {
    runner.AddCommand("tap_cell", [&runner, &app](const json& r) {
        json err;
        int index;
        if (!IntField(r, "index", index, err)) return err;
        eng::Vec2 p;
        if (!CellScreenPoint(index, p)) return Error("cell " + std::to_string(index) + " is not on screen");
        runner.driver().Tap(p);
        json a = Clock(app);
        a["x"] = p.x;
        a["y"] = p.y;
        return a;
    });
    runner.AddCommand("cell_point", [](const json& r) {
        json err;
        int index;
        if (!IntField(r, "index", index, err)) return err;
        eng::Vec2 p;
        if (!CellScreenPoint(index, p)) return Error("cell " + std::to_string(index) + " is not on screen");
        return json{{"x", p.x}, {"y", p.y}};
    });
    runner.AddCommand("hold", [&app](const json& r) {
        double s = r.value("seconds", 0.0);
        if (!(s >= 0) || s > 1e6) return Error("'seconds' must be from 0 to 1000000");
        app.Advance(s);
        return Clock(app);
    });
    runner.AddCommand("free_tiles", [&app](const json&) {
        UI_Panel_AddCards* shop = UI_Panel_AddCards::Instance();
        if (!shop) return Error("no game scene");
        shop->AddFreeTiles();
        app.Step(1);
        return Clock(app);
    });
    runner.AddCommand("add_card", [&app](const json& r) {
        json err;
        int g;
        if (!IntField(r, "groupNr", g, err)) return err;
        UI_HexTiles_Stack_New* stack = UI_HexTiles_Stack_New::Instance();
        DataContainer* d = DataContainer::Instance();
        if (!stack || !d) return Error("no game scene");
        if (g < 0 || size_t(g) >= d->buildingsList.size()) return Error("no catalogue entry " + std::to_string(g));
        int shapes = int(d->buildingsList[size_t(g)].tiles_prefabs.size());
        int t = r.value("tileNr", 0);
        if (t < 0 || t >= shapes) return Error("entry " + std::to_string(g) + " has no shape " + std::to_string(t));
        int pos = r.value("attachedNodePos", -1);
        int id = r.value("attachedNodeID", -1);
        if ((pos == -1) != (id == -1) || (pos != -1 && (pos < 2 || pos > 4 || id < 0 || id > 12)))
            return Error("an attached node needs attachedNodePos 2..4 and attachedNodeID 0..12");
        int count = r.value("count", 1);
        if (count < 1 || count > 100) return Error("'count' must be 1..100");
        for (int i = 0; i < count; ++i) stack->AddNewCard(g, t, pos, id, false);
        stack->UpdateCardsInDock();
        app.Step(1);
        return Clock(app);
    });
    runner.AddCommand("dev_menu", [&app](const json& r) {
        DeveloperMenu* m = DeveloperMenu::Instance();
        if (!m) return Error("no game scene");
        if (r.contains("open")) m->Show(r.value("open", false));
        else m->Toggle();
        app.Step(1);
        return json{{"open", m->IsOpen()}};
    });
    runner.AddCommand("state", [](const json&) { return State(); });
    AddSaveCommands(runner, app);
}

}  // namespace orvale
