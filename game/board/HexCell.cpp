#include "game/board/HexCell.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/board/HexEdgeGlowController.h"
#include "game/board/HexGrid.h"
#include "game/board/PlacementTiming.h"
#include "game/groups/HexMeshController.h"
#include "game/groups/HexMeshNodeList.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/hex/HexMetrics.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/MeshRenderer.h"
#include "platform/services/Log.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace {

using Batch = HexNodeGroupsLabelsManager::Batch;

struct WalkFrame {
    HexCell* cell;
    int32_t slot;
};

// One scratch stack for the walks: they never nest.
std::vector<WalkFrame>& WalkStack() {
    static std::vector<WalkFrame> s;
    return s;
}
std::vector<std::pair<HexCell*, int32_t>>& SplitStack() {
    static std::vector<std::pair<HexCell*, int32_t>> s;
    return s;
}

eng::Routine DelayedRejoin(HexCell* cell, eng::Weak<HexMeshNodeList> tile) {
    co_await eng::Seconds{PlacementTiming::kRejoinAfterTurn};
    // The tile may have been taken away meanwhile: nothing to join then.
    if (!tile || cell->hexNodeList != tile.get()) co_return;
    // Marks of the split that came with the turn are cleared first, so the re-join spreads
    // through the whole connected network.
    if (cell->hexGrid) cell->hexGrid->ClearUpdatedMarks();
    cell->ChangeLocalNodeGroupsInNeighbour(false, false);
}

}  // namespace

void HexCell::Awake() {
    hexState = empty;
    nts = {0, 3, 1, 2, 4, 5};
    nns = {3, 0, 4, 5, 1, 2};
}

void HexCell::OnEnable() {
    t_callBack_canBuild_active = [this] { SetTileCanBuildActive(); };
    t_callBack_canBuild_inactive = [this] { SetTileCanBuildInactive(); };
}

void HexCell::OnDisable() {
    t_callBack_canBuild_active = nullptr;
    t_callBack_canBuild_inactive = nullptr;
}

void HexCell::Start() { SetUp(); }

void HexCell::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    if (!hexGrid) hexGrid = gameObject()->GetComponentInParent<HexGrid>();
    if (!hexGrid) hexGrid = HexGrid::Instance();
    if (!hexNodeGroupsManager) hexNodeGroupsManager = HexNodeGroupsManager::Instance();
    if (!hexNodeGroupsLabelsManager) hexNodeGroupsLabelsManager = HexNodeGroupsLabelsManager::Instance();
    int32_t w = hexGrid ? hexGrid->width : 0;
    index = coordinates.ToIndex(w);
    eng::GameObject* go = gameObject();
    if (go->childCount() > 0) {
        tile_canBuild = go->GetChild(0);
        markerRestPos_ = tile_canBuild->transform().localPosition;
        tile_canBuild->SetActive(false);
    }
    for (int e = 0; e < 6; ++e) {
        eng::GameObject* a = go->Find("Node" + std::to_string(e));
        if (!a && go->childCount() > size_t(e + 1)) a = go->GetChild(size_t(e + 1));
        if (!nodes[size_t(e)] && a) nodes[size_t(e)] = &a->transform();
        eng::Vec3 p = nodes[size_t(e)] ? nodes[size_t(e)]->position() : transform().position();
        anchorXZ_[size_t(e)] = {p.x, p.z};
    }
    for (int k = 0; k < 6; ++k)
        indexes[size_t(k)] = hexGrid ? hexGrid->IndexOf(HexCoordinates(coordinates.X() + HexMetrics::slotDX[size_t(k)],
                                                                       coordinates.Z() + HexMetrics::slotDZ[size_t(k)]))
                                     : -1;
}

HexCell* HexCell::Neighbour(int32_t _slot) const {
    if (!hexGrid || _slot < 0 || _slot > 5) return nullptr;
    return hexGrid->GetCell(indexes[size_t(_slot)]);
}

eng::Transform* HexCell::SettledTileTransform() const {
    eng::Transform* t = hexMeshController ? &hexMeshController->transform() : nullptr;
    // A tile movement starts from where the previous one ends: a tile accepted while it is still
    // dropping in (or put back while it is still rising) must not come to rest in mid-air.
    if (t) eng::Tween::Kill(t->gameObject(), true);
    return t;
}

// ---------------------------------------------------------------- tile on the cell

void HexCell::InitHexMeshNodeList() {
    eng::GameObject* go = gameObject();
    hexMesh = nullptr;
    hexNodeList = nullptr;
    // The tile just attached is the last child that carries an edge list.
    for (size_t i = go->childCount(); i-- > 0;) {
        eng::GameObject* c = go->GetChild(i);
        if (c->isDestroyed()) continue;
        if (auto* list = c->GetComponent<HexMeshNodeList>()) {
            hexMesh = c;
            hexNodeList = list;
            break;
        }
    }
    if (!hexNodeList) {
        eng::Log::Error("HexCell.InitHexMeshNodeList: cell " + std::to_string(index) + " holds no tile");
        return;
    }
    for (int e = 0; e < 6; ++e) nodes_values[size_t(e)] = hexNodeList->nodesNumbers[size_t(e)];
}

void HexCell::SetTileCanBuildStartPos(int32_t _index) {
    HexCell* c = hexGrid ? hexGrid->GetCell(_index) : nullptr;
    if (!c) return;
    eng::Vec3 p = c->transform().position();
    tileCanBuild_startPos = {p.x, -0.56f, p.z};
}

void HexCell::GetCanBuildRendererStartPos() {
    for (int k = 0; k < 6; ++k) {
        HexCell* n = Neighbour(k);
        if (n && n->IsBuilded()) {
            SetTileCanBuildStartPos(n->index);
            return;
        }
    }
}

void HexCell::SetTileCanBuildRenderer(bool _active, int32_t _firstOrSecond) {
    if (!tile_canBuild) return;
    eng::GameObject* m = tile_canBuild;
    if (!_active) {
        eng::Tween::Kill(m);
        eng::Tween::Scale(m, 0.0f, 0.4f).SetEase(eng::Ease::InOutExpo).SetTarget(m).OnComplete([this] {
            if (t_callBack_canBuild_inactive) t_callBack_canBuild_inactive();
            else SetTileCanBuildInactive();
        });
        return;
    }
    if (_firstOrSecond == 2) {
        eng::Tween::Kill(m);
        // In place: where the cell keeps it, also when a tile was set while it was still flying in.
        m->transform().localPosition = markerRestPos_;
        m->transform().localScale = {0.0f, 0.0f, 0.0f};
        eng::Tween::Scale(m, 0.956f, 0.4f).SetEase(eng::Ease::InOutExpo).SetTarget(m).OnStart([this] {
            if (t_callBack_canBuild_active) t_callBack_canBuild_active();
            else SetTileCanBuildActive();
        });
        return;
    }
    if (_firstOrSecond == 1) {
        eng::Tween::Kill(m);
        // The marker comes to rest where the cell keeps it, even if an earlier flight was cut short.
        m->transform().localPosition = markerRestPos_;
        eng::Vec3 target = m->transform().position();
        m->transform().SetPosition(tileCanBuild_startPos);
        m->transform().localScale = {0.8f, 0.8f, 0.8f};
        m->SetActive(true);
        auto seq = eng::Sequence::Create();
        seq.AppendInterval(0.5f);
        seq.Append(eng::Tween::Move(m, target, 0.5f).SetEase(eng::Ease::OutBack).OnStart([this] {
            if (t_callBack_canBuild_active) t_callBack_canBuild_active();
            else SetTileCanBuildActive();
        }));
        seq.Join(eng::Tween::Scale(m, 0.956f, 0.4f).SetEase(eng::Ease::InOutBack));
        seq.SetTarget(m);
    }
}

bool HexCell::CheckIfTileHaveNeighbour(int32_t _index) const {
    HexCell* c = hexGrid ? hexGrid->GetCell(_index) : nullptr;
    if (!c) return false;
    for (int k = 0; k < 6; ++k) {
        HexCell* n = c->Neighbour(k);
        if (n && n->IsBuilded()) return true;
    }
    return false;
}

void HexCell::CheckTileCanBuildRendererInNeigbours() {
    for (int k = 0; k < 6; ++k) {
        HexCell* n = Neighbour(k);
        if (!n || n->hexState != canBuild) continue;
        if (!CheckIfTileHaveNeighbour(n->index)) {
            n->SetTileCanBuildRenderer(false, 1);
            n->hexState = empty;
        }
    }
}

void HexCell::MeshPositionOnStart_Anim() {
    eng::Transform* t = SettledTileTransform();
    if (!t) return;
    eng::Vec3 p = t->position();
    t->SetPosition({p.x, 60.0f, p.z});
    eng::Tween::Move(t->gameObject(), {p.x, 0.0f, p.z}, 0.4f).SetEase(eng::Ease::OutQuint).SetTarget(t->gameObject());
}

void HexCell::MeshPositionOnFinish_Anim() {
    eng::Transform* t = SettledTileTransform();
    if (!t) return;
    eng::Vec3 p = t->position();
    auto seq = eng::Sequence::Create();
    seq.Append(eng::Tween::Move(t->gameObject(), p + eng::Vec3{0, 2, 0}, 0.2f).SetEase(eng::Ease::InOutCirc));
    seq.Append(eng::Tween::Move(t->gameObject(), p, 0.2f).SetEase(eng::Ease::InOutCirc));
    seq.SetTarget(t->gameObject());
}

void HexCell::MeshPositionOnReplace_Anim() {
    eng::Transform* t = SettledTileTransform();
    if (!t) return;
    eng::Tween::Move(t->gameObject(), t->position() + eng::Vec3{0, 5, 0}, 0.2f)
        .SetEase(eng::Ease::InOutCirc)
        .SetTarget(t->gameObject());
}

void HexCell::MeshPositionOnCancelReplace_Anim() {
    eng::Transform* t = SettledTileTransform();
    if (!t) return;
    eng::Tween::Move(t->gameObject(), t->position() - eng::Vec3{0, 5, 0}, 0.2f)
        .SetEase(eng::Ease::InOutCirc)
        .SetTarget(t->gameObject());
}

void HexCell::EaseMeshOnCancel() {
    eng::Transform* t = SettledTileTransform();
    if (!t) return;
    eng::Vec3 p = t->position();
    eng::Tween::Move(t->gameObject(), {p.x, 60.0f, p.z}, 0.4f).SetEase(eng::Ease::OutQuint).SetTarget(t->gameObject());
}

void HexCell::SetTileCanBuildActive() {
    if (tile_canBuild) tile_canBuild->SetActive(true);
}

void HexCell::SetTileCanBuildInactive() {
    if (tile_canBuild) tile_canBuild->SetActive(false);
}

void HexCell::FinishBuildingEvent() {
    if (hexGrid) hexGrid->RequestFinishBuilding();
}

// ---------------------------------------------------------------- turning

void HexCell::RotateNodes() {
    // A stored tile turned into place while it is seated: the seating puts every edge glow out
    // once the tile stands, so glows lit for the steps in between would only be lit and put out.
    int32_t steps = tileRotation < 0 ? -tileRotation : tileRotation;
    for (int32_t i = 0; i < steps; ++i) Step(tileRotation > 0, false);
}

void HexCell::MoveForwardNodes() { Step(true); }
void HexCell::MoveBackwardNodes() { Step(false); }

void HexCell::Step(bool _forward, bool _glows) {
    HexMeshNodeList* list = hexNodeList;
    if (!list) {
        eng::Log::Warning("HexCell: cell " + std::to_string(index) + " has no tile to turn");
        return;
    }
    Batch batch(hexNodeGroupsLabelsManager);
    ChangeLocalNodeGroupsInNeighbour(true, false);
    SeparateOwnRuns();
    if (hexMeshController) {
        if (_forward) hexMeshController->MoveForwardRenderers();
        else hexMeshController->MoveBackwardRenderers();
    }
    if (_forward) HexMeshNodeList::ShiftForward(nodes_values);
    else HexMeshNodeList::ShiftBackward(nodes_values);
    // The neighbours' edges face the turned tile's new edges from now on, not in 0.1 s.
    ChangeNeighboursInNeighbours();
    if (_forward) list->MoveForwardNodesAndLocalGroups();
    else list->MoveBackwardNodesAndLocalGroups();
    DelayNeighbourChange();
    if (hexNodeGroupsManager) {
        if (_forward) hexNodeGroupsManager->MoveForwardGlobalNodes(index);
        else hexNodeGroupsManager->MoveBackwardGlobalNodes(index);
    }
    if (hexGrid && _glows) hexGrid->ResetGlowObjects();
    ShowNodeToConnect(_glows);
}

// ---------------------------------------------------------------- groups with the neighbours

void HexCell::ChangeLocalNodeGroupsInNeighbour(bool _reload, bool _replaceHex) {
    HexMeshNodeList* t = hexNodeList;
    HexNodeGroupsManager* reg = hexNodeGroupsManager;
    if (!t || !reg || !hexGrid) {
        eng::Log::Warning("HexCell.ChangeLocalNodeGroupsInNeighbour: cell " + std::to_string(index) +
                          " has no tile or no registry");
        return;
    }
    Batch batch(hexNodeGroupsLabelsManager);
    hexGrid->MarkUpdated(this);
    int32_t fresh[6];
    int32_t freshCount = 0;
    for (int k = 0; k < 6; ++k) {
        HexCell* n = Neighbour(k);
        if (!n || !n->IsBuilded() || !n->hexNodeList) continue;
        HexMeshNodeList* nl = n->hexNodeList;
        const int32_t e = nts[size_t(k)], f = nns[size_t(k)];
        reg->HideNodeToConnect(t->local_nodeGroup[size_t(e)]);
        const int32_t theirs = nl->local_nodeGroup[size_t(f)];
        if (theirs == -1) continue;
        if (t->local_nodeGroup[size_t(e)] == -1) {
            if (_replaceHex && hexNodeGroupsLabelsManager) hexNodeGroupsLabelsManager->ShowGroupLabel(theirs);
            nl->ChangeNodeNeighbour(n->index, f, nodes_values[size_t(e)]);
            continue;
        }
        if (n->nodes_values[size_t(f)] == nodes_values[size_t(e)]) {
            if (!_reload) {
                // The whole connected set behind the neighbour takes this tile's number, whatever
                // the walk below reaches (it may have been marked by an earlier pass); this tile's
                // other runs come along where the set reaches them.
                const int32_t ours = t->local_nodeGroup[size_t(e)];
                if (theirs != ours) RenumberConnected(n, f, theirs, ours, true);
                nl->ChangeNodeGroupNrInRun(f, ours);
            } else {
                bool split = true;
                for (int32_t i = 0; i < freshCount; ++i)
                    if (fresh[i] == theirs) split = false;  // reached from an earlier side already
                if (split) {
                    int32_t nr = reg->DrawGroupNumber(HexNodeGroupsManager::kSplitNrMin);
                    fresh[freshCount++] = nr;
                    RenumberConnected(n, f, theirs, nr, false);
                    nl->ChangeNodeGroupNrInRun(f, nr);
                }
            }
            if (!n->updatedAround) n->UpdateNodeGroupsAround_Additional();
        } else {
            if (hexNodeGroupsLabelsManager) hexNodeGroupsLabelsManager->ShowGroupLabel(theirs);
            // The neighbour's record now faces this tile's edge, so its group is judged by it.
            nl->ChangeNodeNeighbour(n->index, f, nodes_values[size_t(e)]);
        }
    }
    if (!_reload) {
        // This tile's own edges face what stands around it now: a neighbour set down while this
        // tile was not built yet (the castle between being set and standing) told it nothing.
        for (int32_t e = 0; e < 6; ++e) reg->SetNodeNeighbour(index, e, reg->CheckIfNodeHaveneighbour(index, e));
    }
    reg->CheckIfNodesGroupsWrongSoon();
}

void HexCell::RenumberConnected(HexCell* _start, int32_t _edge, int32_t _from, int32_t _to, bool _enterSelf) {
    // Run by run: the run of equal edges at the start and every run reached from it through
    // matching edges of built tiles that still carries _from takes _to. Runs are followed, not
    // numbers: two runs of one tile that share a number only stay together where edges join them.
    // This cell's own runs are entered only when joining.
    if (_from == _to) return;
    auto& stack = SplitStack();
    stack.clear();
    stack.push_back({_start, _edge});
    while (!stack.empty()) {
        auto [x, e0] = stack.back();
        stack.pop_back();
        HexMeshNodeList* xl = x->hexNodeList;
        if (!xl || xl->local_nodeGroup[size_t(e0)] != _from) continue;
        int32_t run[6];
        const int32_t n = xl->RunEdges(e0, run);
        xl->ChangeNodeGroupNrInRun(e0, _to);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t e = run[i];
            HexCell* y = x->Neighbour(HexMetrics::slotOfEdge[size_t(e)]);
            if (!y || !y->hexNodeList || (y == this ? !_enterSelf : !y->IsBuilded())) continue;
            const int32_t f = HexMetrics::OppositeEdge(e);
            if (y->hexNodeList->local_nodeGroup[size_t(f)] != _from ||
                y->nodes_values[size_t(f)] != x->nodes_values[size_t(e)])
                continue;
            stack.push_back({y, f});
        }
    }
}

void HexCell::SeparateOwnRuns() {
    // After a split the tile stands alone: runs of it that shared a number through the board
    // part here, each with a number of its own.
    HexMeshNodeList* t = hexNodeList;
    if (!t || !hexNodeGroupsManager) return;
    bool seen[6] = {};
    int32_t numbers[6];
    int32_t count = 0;
    for (int32_t e = 0; e < 6; ++e) {
        // Only registered edges: a stored tile is turned before its groups exist.
        if (seen[e] || t->local_nodeGroup[size_t(e)] == -1 || hexNodeGroupsManager->nodes.SlotAt(index, e) < 0)
            continue;
        int32_t run[6];
        const int32_t n = t->RunEdges(e, run);
        for (int32_t i = 0; i < n; ++i) seen[run[i]] = true;
        if (n == 0) continue;
        const int32_t nr = t->local_nodeGroup[size_t(e)];
        bool shared = false;
        for (int32_t i = 0; i < count; ++i) shared = shared || numbers[i] == nr;
        if (shared) {
            const int32_t fresh = hexNodeGroupsManager->DrawGroupNumber(HexNodeGroupsManager::kSplitNrMin);
            t->ChangeNodeGroupNrInRun(e, fresh);
            numbers[count++] = fresh;
        } else {
            numbers[count++] = nr;
        }
    }
}

void HexCell::UpdateNodeGroupsAround_Additional() {
    if (!hexGrid) return;
    Batch batch(hexNodeGroupsLabelsManager);
    // Depth first in slot order, as a recursion would go, with the stack kept by hand.
    auto& stack = WalkStack();
    const size_t base = stack.size();
    hexGrid->MarkUpdated(this);
    stack.push_back({this, 0});
    while (stack.size() > base) {
        WalkFrame& top = stack.back();
        if (top.slot == 6) {
            stack.pop_back();
            continue;
        }
        const int32_t k = top.slot++;
        HexCell* x = top.cell;
        HexCell* n = x->Neighbour(k);
        if (!n || !n->IsBuilded() || !n->hexNodeList || !x->hexNodeList) continue;
        const int32_t e = x->nts[size_t(k)], f = x->nns[size_t(k)];
        const int32_t nf = n->hexNodeList->local_nodeGroup[size_t(f)];
        const int32_t xe = x->hexNodeList->local_nodeGroup[size_t(e)];
        if (nf == -1 || xe == -1 || n->nodes_values[size_t(f)] != x->nodes_values[size_t(e)]) continue;
        n->hexNodeList->ChangeNodeGroupNrInRun(f, xe);
        n->FinishBuildingEvent();
        if (!n->updatedAround) {
            hexGrid->MarkUpdated(n);
            stack.push_back({n, 0});  // `top` is not used past this point
        }
    }
}

void HexCell::ChangeNeighboursInNeighbours() {
    Batch batch(hexNodeGroupsLabelsManager);
    for (int k = 0; k < 6; ++k) {
        HexCell* n = Neighbour(k);
        if (!n || !n->IsBuilded() || !n->hexNodeList) continue;
        const int32_t e = nts[size_t(k)], f = nns[size_t(k)];
        if (hexNodeGroupsManager && hexNodeGroupsManager->nodes.SlotAt(n->index, f) >= 0)
            n->hexNodeList->ChangeNodeNeighbour(n->index, f, nodes_values[size_t(e)]);
    }
}

void HexCell::RemoveNodesGroups(bool _replaceHex) {
    Batch batch(hexNodeGroupsLabelsManager);
    if (hexGrid) hexGrid->ResetGlowObjects();
    ChangeLocalNodeGroupsInNeighbour(true, _replaceHex);
    nodes_values.fill(0);
    if (hexNodeList) hexNodeList->SetNodesGroupsToDefault();
}

void HexCell::DelayNeighbourChange() {
    if (!isActiveAndEnabled()) return;
    rejoin_.Stop();  // the latest orientation's re-join covers the earlier ones
    rejoin_ = eng::StartRoutine(this, DelayedRejoin(this, eng::Weak<HexMeshNodeList>(hexNodeList)));
}

void HexCell::FlushDelayedNeighbourChange() {
    if (!rejoin_.IsRunning()) return;
    rejoin_.Stop();
    if (!hexNodeList) return;
    if (hexGrid) hexGrid->ClearUpdatedMarks();
    ChangeLocalNodeGroupsInNeighbour(false, false);
}

void HexCell::ShowNodeToConnect(bool _glows) {
    HexMeshNodeList* t = hexNodeList;
    if (!t) return;
    for (int k = 0; k < 6; ++k) {
        HexCell* n = Neighbour(k);
        if (!n || !n->IsBuilded()) continue;
        const int32_t e = nts[size_t(k)], f = nns[size_t(k)];
        const int32_t a = nodes_values[size_t(e)], b = n->nodes_values[size_t(f)];
        if (t->local_nodeGroup[size_t(e)] != -1 && b == a && hexNodeGroupsManager)
            hexNodeGroupsManager->ShowNodeToConnect(t->local_nodeGroup[size_t(e)]);
        if (_glows && a != b && (a >= 1 || b >= 1)) {
            eng::GameObject* glow = hexGrid ? hexGrid->PickGlowObjects() : nullptr;
            if (!glow) continue;
            glow->SetActive(true);
            eng::Transform* anchor =
                hexMeshController ? hexMeshController->nodes_edge_transforms[size_t(e)] : nodes[size_t(e)];
            if (anchor) glow->SetParent(anchor->gameObject(), false);
            glow->transform().localPosition = {0.0f, -1.9f, 0.0f};
            eng::Vec3 to = transform().position() - glow->transform().position();
            float yaw = std::atan2(to.x, to.z) * eng::kRad2Deg;
            glow->transform().SetRotation(eng::Quat::Euler({0.0f, yaw, 0.0f}));
            if (auto* g = glow->GetComponent<HexEdgeGlowController>()) {
                g->StartIdleAnim();
                if (g->child)
                    if (auto* r = g->child->gameObject()->GetComponent<eng::MeshRenderer>())
                        r->material = hexGrid->hexGlow_mat_red;
            }
            if (auto* r = glow->GetComponent<eng::MeshRenderer>()) r->material = hexGrid->hexGlow_mat_red;
        }
    }
}
