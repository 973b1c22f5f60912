/*
 * Finds board cells on the screen, turns the camera framing towards them, and writes the board's
 * part of the state answer. The grid, camera, input and group managers are looked up afresh on
 * each call, so nothing is held between calls. The writer treats them independently: when one is
 * absent its keys are left out and the others are still written.
 */
#include "app/headless/RunnerState.h"

#include "app/headless/GameRunner.h"
#include "app/scene/CameraFraming.h"
#include "app/scene/LabelsBehindPopups.h"
#include "app/scene/LabelsWhileLoading.h"
#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/board/HexGridInput.h"
#include "game/board/UI_Indicator_circle.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/Camera.h"

namespace orvale {
using nlohmann::json;
using namespace runner_state;

namespace {

// Any value other than the two named reads as "empty". AddBoard skips cells in the empty state
// before it asks.
const char* StateName(int s) {
    switch (s) {
        case HexCell::builded: return "builded";
        case HexCell::canBuild: return "canBuild";
        default: return "empty";
    }
}

}  // namespace

// False means there is no grid, camera or cell, or that the cell is not in front of the camera.
// True does not promise that the point lies within the screen's edges.
bool GameRunner::CellScreenPoint(int index, eng::Vec2& out) {
    HexGrid* grid = HexGrid::Instance();
    eng::Camera* cam = eng::Camera::main();
    if (!grid || !cam) return false;
    HexCell* cell = grid->GetCell(index);
    if (!cell) return false;
    eng::Vec3 s = cam->WorldToScreenPoint(cell->transform().position());
    out = {s.x, s.y};
    // A point behind the camera still projects to some x and y, so the depth decides. `out` is
    // already written by then, and callers should use it only on true.
    return s.z > 0;
}

bool GameRunner::BringCellIntoView(int index) {
    HexGrid* grid = HexGrid::Instance();
    if (!grid) return false;
    HexCell* cell = grid->GetCell(index);
    // The cell is tested first, so its position is never read through a null pointer.
    return cell && BringPointIntoView(cell->transform().position());
}

// True means the framing exists and was told to look at the point; whether the point is then
// visible is not checked.
bool GameRunner::BringPointIntoView(eng::Vec3 world) {
    CameraFraming* framing = CameraFraming::Instance();
    if (!framing) return false;
    framing->LookAt(world, 0);
    return true;
}

namespace runner_state {

// The cells, the edge registry and the group labels.
void AddBoard(json& st) {
    if (HexGrid* grid = HexGrid::Instance()) {
        json cells = json::array();
        for (HexCell* c : grid->cells) {
            // Empty cells are left out, so a cell's place in the list is not its index: if only
            // cells 4 and 9 are in use, the list has two entries, and "index" tells them apart.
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
                       {"lastLongPressIndex", in->lastLongPressIndex},
                       {"longPressesRefused", in->longPressesRefused},
                       {"seaDoubleTaps", in->seaDoubleTaps}};
        // The circle belongs to the grid, not to the input, so its key is missing when either is
        // absent. It must come after the assignment above, which replaces the whole "input"
        // object.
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
            // Closed or inactive labels are dropped. One that passes is listed even when a flag
            // below says it is hidden; "hiddenWhileLoading" takes no label and describes them all
            // together.
            if (!l || !l->gameObject()->activeInHierarchy() || l->closed) continue;
            labels.push_back({{"groupNr", l->groupNr},
                              {"productionRate", l->productionRate},
                              {"productionType", l->productionType},
                              {"text", l->text},
                              {"wrong", l->crossShown()},
                              {"hiddenByPopup", LabelsBehindPopups::HiddenByPopup(l)},
                              {"hiddenWhileLoading", LabelsWhileLoading::Hidden()}});
        }
        st["labels"] = std::move(labels);
    }
}

}  // namespace runner_state

}  // namespace orvale
