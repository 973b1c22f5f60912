#include "app/scene/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/board/HexGridInput.h"
#include "game/board/PlacementTiming.h"
#include "game/economy/DataContainer.h"
#include "game/hex/HexMetrics.h"
#include "game/placement/HexTilesBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/CameraController.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

CameraFraming* CameraFraming::instance = nullptr;

namespace {

// The shifts along one screen axis (pixels) that keep a span of the screen inside the band
// [lo, hi]; `lo > hi` when the span is wider than the band.
struct Shifts {
    float lo, hi;
};

Shifts KeepInside(float _a, float _b, float _lo, float _hi) { return {_lo - _a, _hi - _b}; }

// The least shift along one axis that shows the cell's neighbourhood [ca, cb] inside the band and
// keeps the island [ia, ib] in it too; an island wider than the band shows as much of itself as
// fits (it covers the whole band: no empty sea beside it while the rest is cut off), and a
// neighbourhood wider than the band (zoomed far in) puts the cell's middle in the band's. When
// both cannot show, the neighbourhood does, as near the island's place as it may.
float LeastShift(float _ca, float _cb, float _ia, float _ib, float _lo, float _hi) {
    Shifts cell = KeepInside(_ca, _cb, _lo, _hi);
    if (cell.lo > cell.hi) cell.lo = cell.hi = (_lo + _hi) * 0.5f - (_ca + _cb) * 0.5f;
    Shifts island = KeepInside(_ia, _ib, _lo, _hi);
    if (island.lo > island.hi) island = {_hi - _ib, _lo - _ia};
    const Shifts both{std::max(cell.lo, island.lo), std::min(cell.hi, island.hi)};
    if (both.lo <= both.hi) return std::clamp(0.0f, both.lo, both.hi);
    return island.lo > cell.hi ? cell.hi : cell.lo;
}

}  // namespace

void CameraFraming::Awake() {
    instance = this;
    Focus();
}

void CameraFraming::OnDestroy() {
    if (input_ && HexGridInput::Instance() == input_) input_->seaDoubleTapped.Unsubscribe(seaDoubleTap_);
    input_ = nullptr;
    if (builder_ && HexTilesBuilder::Instance() == builder_) builder_->showCellAsked.Unsubscribe(showCell_);
    builder_ = nullptr;
    eng::Tween::Kill(gameObject());
    if (focus_) eng::Tween::Kill(focus_);
    if (instance == this) instance = nullptr;
}

eng::GameObject* CameraFraming::Focus() {
    if (!focus_) {
        focus_ = gameObject()->scene()->CreateObject("CameraFocus");
        focus_->transform().SetPosition(transform().position());
        // Starting level with the camera's position and already recorded, the new focus doesn't
        // read as a glide in the next LateUpdate.
        lastFocus_ = focus_->transform().position();
    }
    return focus_;
}

void CameraFraming::Start() {
    if (HexGridInput* in = HexGridInput::Instance(); in && !input_) {
        input_ = in;
        seaDoubleTap_ = in->seaDoubleTapped.Subscribe([this] { Recentre(); });
    }
    if (HexTilesBuilder* b = HexTilesBuilder::Instance(); b && !builder_) {
        builder_ = b;
        showCell_ = b->showCellAsked.Subscribe([this](HexCell* _cell) {
            if (_cell) ShowCell(_cell->transform().position(), PlacementTiming::kCameraGlide);
        });
    }
    UpdateIsland();
    ApplyBounds();
}

eng::UIRect CameraFraming::FreeArea(bool _buttonsUp) const {
    const eng::Application& a = eng::engine().app();
    const float w = float(a.screenWidth), h = float(a.screenHeight);
    float top = h, bottom = 0;
    eng::UIRect r;
    if (hudArea && hudArea->GetScreenRect(r)) top = std::clamp(r.y, 0.0f, h);
    if (questArea && questArea->gameObject()->activeInHierarchy() && questArea->GetScreenRect(r))
        top = std::min(top, std::clamp(r.y, 0.0f, h));
    // The dock, and above it the build buttons while they show (hidden, they sink under the dock).
    if (dockArea && dockArea->gameObject()->activeInHierarchy() && dockArea->GetScreenRect(r))
        bottom = std::clamp(r.y + r.height, 0.0f, h);
    if (buttonsArea && buttonsArea->GetScreenRect(r)) {
        float buttonsTop = -1;
        if (_buttonsUp) {
            // Where the bar's top stands once it has slid up, wherever it is now.
            const float units = buttonsArea->rect().height;
            if (units > 0)
                buttonsTop = r.y + r.height + (buttonsShownY - buttonsArea->anchoredPosition.y) * r.height / units;
        } else if (buttonsArea->gameObject()->activeInHierarchy()) {
            buttonsTop = r.y + r.height;
        }
        if (buttonsTop >= 0) bottom = std::max(bottom, std::clamp(buttonsTop, 0.0f, h));
    }
    if (top - bottom < h * 0.2f) {  // a screen too small for both: use it all
        top = h;
        bottom = 0;
    }
    return {0, bottom, w, top - bottom};
}

eng::Vec3 CameraFraming::Offset() const {
    if (!camera) return {};
    const eng::Application& a = eng::engine().app();
    const eng::UIRect free = FreeArea();
    eng::Vec3 c, f;
    if (!camera->ScreenToBoard({a.screenWidth * 0.5f, a.screenHeight * 0.5f}, c)) return {};
    if (!camera->ScreenToBoard({free.x + free.width * 0.5f, free.y + free.height * 0.5f}, f)) return {};
    // If the screen's middle looks at z 10 and the free area's middle at z 14, the result is -4:
    // moving the camera back by 4 makes a point that was in the screen's middle appear in the free
    // area's. A failed ScreenToBoard gives no shift.
    return {c.x - f.x, 0, c.z - f.z};
}

eng::Vec3 CameraFraming::FocusFor(eng::Vec3 _boardPoint) const {
    // The focus of a camera that shows the point in the middle of the screen.
    const eng::Application& a = eng::engine().app();
    eng::Vec3 c;
    const eng::Vec3 cam = transform().position();
    if (!camera || !camera->ScreenToBoard({a.screenWidth * 0.5f, a.screenHeight * 0.5f}, c))
        return {_boardPoint.x, cam.y, _boardPoint.z};
    // The gap between the camera and the point it looks at is kept. A camera at z -50 looking at z
    // 0 needs z -30 to look at z 20. Offset is not included here; the callers add it when they
    // place the camera.
    return {_boardPoint.x + (cam.x - c.x), cam.y, _boardPoint.z + (cam.z - c.z)};
}

bool CameraFraming::UpdateIsland() {
    HexGrid* grid = HexGrid::Instance();
    DataContainer* data = DataContainer::Instance();
    if (!grid) return false;
    const size_t tiles = data ? data->hexTiles.size() : 0;
    // The tile count stands in for a change of the island, so the grid is scanned again only when
    // that count differs.
    if (haveIsland_ && tiles == islandTiles_) return false;
    bool any = false;
    eng::Vec3 lo{}, hi{};
    for (HexCell* cell : grid->cells) {
        if (!cell || cell->hexState != HexCell::builded) continue;
        const eng::Vec3 p = cell->transform().position();
        if (!any) lo = hi = p;
        lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
        any = true;
    }
    // Without a built cell nothing is stored, so the next call scans again and an earlier extent
    // stays in force.
    if (!any) return false;
    islandTiles_ = tiles;
    haveIsland_ = true;
    islandMin3_ = lo;
    islandMax3_ = hi;
    islandMin_ = {lo.x, lo.z};
    islandMax_ = {hi.x, hi.z};
    return true;
}

eng::Vec3 CameraFraming::IslandCentre() const { return (islandMin3_ + islandMax3_) * 0.5f; }

void CameraFraming::ApplyBounds() {
    eng::CameraController* cc = eng::CameraController::current();
    if (!cc || !haveIsland_) return;
    // A few cells beyond the island, but never so far that the island's edge leaves the screen
    // when zoomed in.
    const float m = marginCells * HexMetrics::cellPitchX;
    float mx = m, mz = m;
    const eng::Application& a = eng::engine().app();
    eng::Vec3 l, r, b, t;
    if (camera && camera->ScreenToBoard({0, a.screenHeight * 0.5f}, l) &&
        camera->ScreenToBoard({float(a.screenWidth), a.screenHeight * 0.5f}, r) &&
        camera->ScreenToBoard({a.screenWidth * 0.5f, 0}, b) &&
        camera->ScreenToBoard({a.screenWidth * 0.5f, float(a.screenHeight)}, t)) {
        // The screen's middle is half a view from its edge, so a margin of at most 0.4 of the
        // visible width stays below that. With 40 units visible, a margin of 30 is cut to 16.
        mx = std::min(m, std::fabs(r.x - l.x) * 0.4f);
        mz = std::min(m, std::fabs(t.z - b.z) * 0.3f);
    }
    // The bounds hold the point in the screen's middle; the island sits in the free area's.
    const eng::Vec3 off = Offset();
    // The offset only widens the bounds, on the side it points to: z -4 lowers the minimum by 4
    // and leaves the maximum alone. The Vec2's y holds the board's z.
    const eng::Vec2 lo{islandMin_.x - mx + std::min(0.0f, off.x), islandMin_.y - mz + std::min(0.0f, off.z)};
    const eng::Vec2 hi{islandMax_.x + mx + std::max(0.0f, off.x), islandMax_.y + mz + std::max(0.0f, off.z)};
    if (lo.x != cc->boundsMin().x || lo.y != cc->boundsMin().y || hi.x != cc->boundsMax().x ||
        hi.y != cc->boundsMax().y)
        cc->SetBounds(lo, hi);
}

bool CameraFraming::IslandInView() const {
    // With no island known yet this counts as in view, which keeps the recentre button hidden.
    if (!camera || !haveIsland_) return true;
    const eng::Vec3 s = camera->WorldToScreenPoint(IslandCentre());
    const eng::UIRect free = FreeArea();
    return s.z > 0 && s.x >= free.x && s.x <= free.x + free.width && s.y >= free.y && s.y <= free.y + free.height;
}

void CameraFraming::Recentre() {
    if (haveIsland_) LookAt(IslandCentre(), recentreSeconds);
}

void CameraFraming::LookAt(eng::Vec3 _boardPoint, float _seconds) {
    if (!focus_) return;
    eng::Tween::Kill(focus_);
    eng::Tween::Kill(gameObject());
    if (eng::CameraController* cc = eng::CameraController::current()) cc->Stop();
    const eng::Vec3 to = FocusFor(_boardPoint);
    if (_seconds <= 0) {
        focus_->transform().SetPosition(to);
        const eng::Vec3 off = Offset(), p = transform().position();
        transform().SetPosition({to.x + off.x, p.y, to.z + off.z});
        lastFocus_ = to;
        return;
    }
    eng::Tween::Move(focus_, to, _seconds).SetEase(eng::Ease::InOutQuad).SetTarget(focus_);
}

bool CameraFraming::ScreenBox(eng::Vec3 _lo, eng::Vec3 _hi, eng::UIRect& _out) const {
    if (!camera) return false;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool first = true;
    for (const eng::Vec3 corner : {eng::Vec3{_lo.x, 0, _lo.z}, eng::Vec3{_hi.x, 0, _lo.z}, eng::Vec3{_lo.x, 0, _hi.z},
                                   eng::Vec3{_hi.x, 0, _hi.z}}) {
        const eng::Vec3 s = camera->WorldToScreenPoint(corner);
        if (!(s.z > 0) || !std::isfinite(s.x) || !std::isfinite(s.y)) return false;
        x0 = first ? s.x : std::min(x0, s.x);
        x1 = first ? s.x : std::max(x1, s.x);
        y0 = first ? s.y : std::min(y0, s.y);
        y1 = first ? s.y : std::max(y1, s.y);
        first = false;
    }
    _out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool CameraFraming::ShowCell(eng::Vec3 _cellPoint, float _seconds) {
    if (!camera || !focus_) return false;
    // The cell and its six neighbours, edge to edge; the island's tiles with the new one.
    const eng::Vec3 ring{HexMetrics::cellPitchX + HexMetrics::innerRadius, 0,
                         HexMetrics::rowPitchZ + HexMetrics::outerRadius};
    const eng::Vec3 tile{HexMetrics::innerRadius, 0, HexMetrics::outerRadius};
    const eng::Vec3 cellPoint{_cellPoint.x, 0, _cellPoint.z};
    eng::Vec3 islandLo = cellPoint, islandHi = cellPoint;
    if (haveIsland_) {
        islandLo = {std::min(islandMin3_.x, cellPoint.x), 0, std::min(islandMin3_.z, cellPoint.z)};
        islandHi = {std::max(islandMax3_.x, cellPoint.x), 0, std::max(islandMax3_.z, cellPoint.z)};
    }
    eng::UIRect cell, island;
    if (!ScreenBox(cellPoint - ring, cellPoint + ring, cell) || !ScreenBox(islandLo - tile, islandHi + tile, island))
        return false;
    const eng::UIRect band = FreeArea(true);
    const eng::Vec2 shift{
        LeastShift(cell.x, cell.x + cell.width, island.x, island.x + island.width, band.x, band.x + band.width),
        LeastShift(cell.y, cell.y + cell.height, island.y, island.y + island.height, band.y, band.y + band.height)};
    if (std::fabs(shift.x) < 0.5f && std::fabs(shift.y) < 0.5f) return false;
    // Moving the camera by the board step from where a point will show to where it shows now
    // carries every point by the shift on the screen.
    const eng::Application& a = eng::engine().app();
    const eng::Vec2 mid{a.screenWidth * 0.5f, a.screenHeight * 0.5f};
    eng::Vec3 here, there;
    if (!camera->ScreenToBoard(mid, here) || !camera->ScreenToBoard({mid.x + shift.x, mid.y + shift.y}, there))
        return false;
    const eng::Vec3 p = transform().position();
    const eng::Vec3 to{p.x + here.x - there.x, p.y, p.z + here.z - there.z};
    eng::Tween::Kill(focus_);
    eng::Tween::Kill(gameObject());
    if (eng::CameraController* cc = eng::CameraController::current()) cc->Stop();
    if (_seconds <= 0) transform().SetPosition(to);
    else eng::Tween::Move(gameObject(), to, _seconds).SetEase(eng::Ease::InOutQuad).SetTarget(gameObject());
    return true;
}

void CameraFraming::LateUpdate() {
    if (!focus_ || !camera) return;
    UpdateIsland();
    ApplyBounds();  // the zoom and the free area change the reach too
    eng::Transform& cam = transform();
    const eng::Vec3 off = Offset();
    bool follow = false;
    if (!framedOnce_ && haveIsland_) {
        // The first view: the castle in the middle of the free area.
        framedOnce_ = true;
        focus_->transform().SetPosition(FocusFor(IslandCentre()));
        follow = true;
        ApplyBounds();
    }
    const eng::Vec3 f = focus_->transform().position();
    if (follow || eng::Vec3::Distance(f, lastFocus_) > 1e-5f) {
        // The focus was moved (a glide): the camera follows it.
        const eng::Vec3 p = cam.position();
        cam.SetPosition({f.x + off.x, p.y, f.z + off.z});
    } else {
        // The fingers moved the camera (or nothing moved): the focus keeps up with it.
        const eng::Vec3 p = cam.position();
        // When the free area changes while the camera rests, the new offset is absorbed here by
        // the focus, so the picture doesn't jump.
        focus_->transform().SetPosition({p.x - off.x, f.y, p.z - off.z});
    }
    // Recorded after both branches; otherwise the correction just made to the focus would look
    // like a glide next frame.
    lastFocus_ = focus_->transform().position();
    if (recentreButton) {
        const bool show = !IslandInView();
        if (recentreButton->activeSelf() != show) recentreButton->SetActive(show);
    }
}
