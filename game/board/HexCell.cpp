/*
 * Sets up a board cell once, tracks through hexState whether it is built, buildable or empty, and
 * animates its marker and tile. SetUp resolves the grid, children and neighbour indexes on which
 * the later methods depend. The marker shows and hides through tweens whose callbacks switch the
 * object on or off, and each new tween first kills the old one. The tile animations go through
 * SettledTileTransform, so each starts from a finished position rather than from the middle of an
 * earlier move.
 */
#include "game/board/HexCell.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/board/HexEdgeGlowController.h"
#include "game/board/HexGrid.h"
#include "game/board/PlacementTiming.h"
#include "game/hex/HexMetrics.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/MeshRenderer.h"
#include "platform/services/Log.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

void HexCell::Awake() {
    hexState = empty;
    nts = {0, 3, 1, 2, 4, 5};
    nns = {3, 0, 4, 5, 1, 2};
}

void HexCell::OnEnable() {
    t_callBack_canBuild_active = [this] { SetTileCanBuildActive(); };
    t_callBack_canBuild_inactive = [this] { SetTileCanBuildInactive(); };
}

// Marker tweens still running after this find the callbacks null and call the marker methods
// directly.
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
    BindGroups();
    int32_t w = hexGrid ? hexGrid->width : 0;
    index = coordinates.ToIndex(w);
    eng::GameObject* go = gameObject();
    if (go->childCount() > 0) {
        tile_canBuild = go->GetChild(0);
        // Taken before any tween moves the marker; both ways of showing it go back to this
        // position.
        markerRestPos_ = tile_canBuild->transform().localPosition;
        tile_canBuild->SetActive(false);
    }
    for (int e = 0; e < 6; ++e) {
        eng::GameObject* a = go->Find("Node" + std::to_string(e));
        // Child 0 is the marker, so without a named node edge e falls back to child e + 1: edge 5
        // needs at least seven children.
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

void HexCell::SetTileCanBuildStartPos(int32_t _index) {
    HexCell* c = hexGrid ? hexGrid->GetCell(_index) : nullptr;
    if (!c) return;
    eng::Vec3 p = c->transform().position();
    tileCanBuild_startPos = {p.x, -0.56f, p.z};
}

// The first built neighbour in slot order gives the start; with none, the earlier start position
// stays.
void HexCell::GetCanBuildRendererStartPos() {
    for (int k = 0; k < 6; ++k) {
        HexCell* n = Neighbour(k);
        if (n && n->IsBuilded()) {
            SetTileCanBuildStartPos(n->index);
            return;
        }
    }
}

// Hiding ignores _firstOrSecond. When showing, 1 flies the marker in from tileCanBuild_startPos,
// which must be set beforehand, 2 grows it in place, and other values do nothing.
void HexCell::SetTileCanBuildRenderer(bool _active, int32_t _firstOrSecond) {
    if (!tile_canBuild) return;
    eng::GameObject* m = tile_canBuild;
    if (!_active) {
        eng::Tween::Kill(m);
        // The object is switched off only when the shrink ends; any sooner and the shrink would
        // not be seen.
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
        // The world target is read after the local rest position is restored and before the marker
        // jumps to its start; read later, it would be the start itself.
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
        // Join runs this beside the move: the marker waits until 0.5 s, finishes scaling at 0.9 s
        // and arrives at 1.0 s.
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

// Call this after the cell has stopped being builded: while it still counts as built, each
// neighbour finds it and keeps its marker.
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

// Lifts by 5 from where the tile stands, and MeshPositionOnCancelReplace_Anim lowers by the same
// 5. The two must come in pairs: a tile at 0 goes to 5 and back to 0, but lowering it without a
// lift would leave it at -5.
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
    // A lift still running has been brought to its end by now, so the drop starts from the full 5
    // and not from partway.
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
