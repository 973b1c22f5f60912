/*
 * Builds the board's cells, answers which cell lies at a coordinate or position, and moves cells
 * through the states empty, canBuild and builded as tiles are placed. Awake creates the cells and
 * Start then links their neighbours, so nothing should be placed before Start has run. Cells are
 * stored row by row, and one index names a cell everywhere, with -1 meaning off the board. The
 * board also keeps a pool of six glow objects and the list of cells visited during a group update,
 * which is cleared after a short delay.
 */
#include "game/board/HexGrid.h"

#include <cmath>
#include <string>

#include "game/board/HexCell.h"
#include "game/board/HexEdgeGlowController.h"
#include "game/board/PlacementTiming.h"
#include "game/hex/HexMetrics.h"
#include "game/persistence/SaveEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/MeshRenderer.h"
#include "platform/services/Log.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Canvas.h"

HexGrid* HexGrid::instance = nullptr;
eng::Event<> HexGrid::finishBuildingDue;

void HexGrid::BuildStandardCell(eng::GameObject& root) {
    root.AddComponent<HexCell>();
    // The buildable marker sits just under the board surface.
    eng::GameObject* marker = root.CreateChild("CanBuild");
    marker->transform().localPosition = {0.0f, -0.56f, 0.0f};
    marker->transform().localScale = {0.956f, 0.956f, 0.956f};
    marker->AddComponent<eng::MeshRenderer>(eng::MeshLibrary::Find("marker_buildable"),
                                            eng::MaterialLibrary::Find("marker_buildable"));
    // Edge anchors near the middle of each edge, in edge order (edge e faces 300 - 60e degrees).
    for (int e = 0; e < 6; ++e) {
        // Edge 0 sits at 300 degrees and edge 5 at 0 degrees, which puts "Node5" at (r, 0, 0) on
        // the positive x axis.
        eng::GameObject* a = root.CreateChild("Node" + std::to_string(e));
        float ang = (300.0f - 60.0f * float(e)) * eng::kDeg2Rad;
        float r = HexMetrics::innerRadius * 0.62f;
        a->transform().localPosition = {r * std::cos(ang), 0.0f, r * std::sin(ang)};
    }
}

void HexGrid::BuildStandardGlow(eng::GameObject& root) {
    auto* glow = root.AddComponent<HexEdgeGlowController>();
    eng::GameObject* child = root.CreateChild("Glow");
    child->AddComponent<eng::MeshRenderer>(eng::MeshLibrary::Find("marker_glow"),
                                           eng::MaterialLibrary::Find("marker_glow"));
    glow->child = &child->transform();
}

void HexGrid::Awake() {
    instance = this;
    // The board's size bounds where a stored tile may stand.
    limitsSub_ = eng::Subscription(SaveRequests::limits, [this](SaveLimits& _limits) {
        // Read when the request is raised, not when it is subscribed: a board that CreateCells
        // found empty has both sizes at 0 and leaves the limits as they came.
        if (width > 0 && height > 0) {
            _limits.boardWidth = width;
            _limits.boardHeight = height;
        }
    });
    gridCanvas = gameObject()->GetComponentInChildren<eng::Canvas>(true);
    // Looked up only while the id is negative, so a material assigned beforehand is kept.
    if (hexGlow_mat_red < 0) hexGlow_mat_red = eng::MaterialLibrary::Find("marker_glow_red");
    CreateCells();
}

void HexGrid::CreateCells() {
    if (width <= 0 || height <= 0) {
        eng::Log::Error("HexGrid: board size " + std::to_string(width) + " x " + std::to_string(height) +
                        " is empty; no cells made");
        // With both sizes at 0, IndexOf answers -1 for every coordinate and cellCount() is 0, even
        // if only one of them was bad.
        width = height = 0;
        return;
    }
    eng::Scene* scene = gameObject()->scene();
    cells.assign(size_t(width) * size_t(height), nullptr);
    // The conditional yields a temporary in either case; binding it to a const reference keeps it
    // alive for the whole loop.
    const eng::Template& tmpl = cellTemplate ? cellTemplate : eng::Template(&HexGrid::BuildStandardCell);
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c) {
            // The number in the name is the cell's index: at width 50, row 2 and column 3 give
            // "Cell 103".
            eng::GameObject* obj = scene->Instantiate(tmpl, gameObject(), "Cell " + std::to_string(r * width + c));
            HexCell* cell = obj->GetComponent<HexCell>();
            // A custom template need not carry a HexCell; one is added so that no slot of the list
            // stays null.
            if (!cell) cell = obj->AddComponent<HexCell>();
            cells[size_t(r * width + c)] = cell;
            obj->transform().localPosition = HexCoordinates::CellCentre(c, r);
            cell->coordinates = HexCoordinates::FromOffsetCoordinates(c, r);
            cell->hexGrid = this;
        }
}

void HexGrid::Start() {
    indexes.fill(0);
    // Every cell knows its neighbours before anything is placed on the board.
    for (HexCell* c : cells)
        if (c) c->SetUp();
    CreateGlowPool();
}

void HexGrid::OnDestroy() {
    // The limits callback captures this board, so it must be dropped before the board goes away.
    limitsSub_.Reset();
    if (instance == this) instance = nullptr;
}

void HexGrid::CreateGlowPool() {
    // A filled pool is kept, so a repeated call adds no further objects.
    if (!hex_edge_glows.empty()) return;
    eng::Scene* scene = gameObject()->scene();
    const eng::Template& tmpl = glowTemplate ? glowTemplate : eng::Template(&HexGrid::BuildStandardGlow);
    for (int i = 0; i < 6; ++i) {
        eng::GameObject* g = scene->Instantiate(tmpl, nullptr, "EdgeGlow " + std::to_string(i));
        g->transform().SetPosition(transform().position());
        g->transform().SetRotation(eng::Quat::Identity());
        hex_edge_glows.push_back(g);
        // Inactive is what marks a glow as free for PickGlowObjects.
        g->SetActive(false);
    }
}

int32_t HexGrid::IndexOf(HexCoordinates _c) const {
    int32_t row = _c.Row(), col = _c.Column();
    // Row and column are tested separately because an overrun column would land on another row's
    // cell: at width 50, row 0 and column 50 would otherwise name index 50, the first cell of row
    // 1.
    if (row < 0 || row >= height || col < 0 || col >= width) return -1;
    return _c.ToIndex(width);
}

void HexGrid::FinishPlacingBuilding() {
    HexCell* cell = GetCell(tempIndex);
    if (!cell) {
        eng::Log::Error("HexGrid.FinishPlacingBuilding: no cell at index " + std::to_string(tempIndex));
        return;
    }
    FinishPlacingBuilding(cell);
}

void HexGrid::FinishPlacingBuilding(HexCell* _cell) {
    if (!_cell) return;
    // A tile accepted right after a turn joins its neighbours now, before anything is judged.
    _cell->FlushDelayedNeighbourChange();
    _cell->SetTileCanBuildRenderer(false, 0);
    _cell->hexState = HexCell::builded;
    MarkCellsAround(_cell->coordinates);
    // Until this is cleared, HexGridInput::TouchCell takes a tile on a cell without a buildable
    // mark; afterwards only canBuild cells accept one.
    firstBuild = false;
}

void HexGrid::MarkCellsAround(HexCoordinates _coords) {
    // Slot 0 holds the centre and slots 1 to 6 its neighbours, with -1 for a neighbour off the
    // board; GetCell turns that into null and the loop below skips it.
    indexes[0] = IndexOf(_coords);
    for (int k = 0; k < 6; ++k)
        indexes[size_t(k + 1)] = IndexOf(
            HexCoordinates(_coords.X() + HexMetrics::slotDX[size_t(k)], _coords.Z() + HexMetrics::slotDZ[size_t(k)]));
    for (int k = 1; k <= 6; ++k) {
        HexCell* n = GetCell(indexes[size_t(k)]);
        // Built cells stay built, and a cell already marked by an earlier tile keeps the start
        // position that tile gave it.
        if (!n || n->hexState != HexCell::empty) continue;
        n->SetTileCanBuildStartPos(indexes[0]);
        n->SetTileCanBuildRenderer(true, 1);
        n->hexState = HexCell::canBuild;
    }
}

HexCell* HexGrid::FindCellByPosition(eng::Vec2 _pos) {
    HexCoordinates c = HexCoordinates::FromPosition({_pos.x, 0.0f, _pos.y});
    HexCell* cell = GetCell(IndexOf(c));
    if (!cell)
        eng::Log::Warning("HexGrid.FindCellByPosition: (" + std::to_string(_pos.x) + ", " + std::to_string(_pos.y) +
                          ") lies off the board");
    return cell;
}

// Picking does not reserve: the same object is returned again until the caller activates it. Null
// means all six are in use.
eng::GameObject* HexGrid::PickGlowObjects() {
    for (eng::GameObject* g : hex_edge_glows)
        if (g && !g->activeSelf()) return g;
    return nullptr;
}

void HexGrid::ResetGlowObjects() {
    for (eng::GameObject* g : hex_edge_glows) {
        if (!g) continue;
        if (auto* glow = g->GetComponent<HexEdgeGlowController>()) glow->StopIdleAnim();
        g->SetParent(nullptr, true);
        g->SetActive(false);
    }
}

void HexGrid::MarkUpdated(HexCell* _cell) {
    // The flag on the cell keeps it from entering the list twice.
    if (_cell->updatedAround) return;
    _cell->updatedAround = true;
    marked_.push_back(_cell);
}

void HexGrid::ClearUpdatedMarks() {
    for (HexCell* c : marked_) c->updatedAround = false;
    marked_.clear();
}

void HexGrid::RequestFinishBuilding() {
    // Every request asks for a raise 0.1 s from now; requests of one moment share one raise.
    eng::Engine* e = eng::Engine::current();
    if (!e) return;
    int64_t due = eng::Clock::ToTicks(e->clock().time() + PlacementTiming::kFinishRequest);
    // Two requests at clock time 2.0 both fall due at 2.1, and the second stops here. One made in
    // a later frame has another due time and gets its own raise.
    if (due == finishRequestDue_) return;
    finishRequestDue_ = due;
    eng::Invoke(
        this,
        [this] {
            if (finishBuildingDue.SubscriberCount() > 0) finishBuildingDue.Raise();
            else ClearUpdatedMarks();  // no placement controller in this scene: clear the marks ourselves
        },
        PlacementTiming::kFinishRequest);
}
