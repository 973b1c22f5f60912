#include "app/scene/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/board/HexGridInput.h"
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

void CameraFraming::Awake() {
    instance = this;
    Focus();
}

void CameraFraming::OnDestroy() {
    if (input_ && HexGridInput::Instance() == input_) input_->seaDoubleTapped.Unsubscribe(seaDoubleTap_);
    input_ = nullptr;
    if (focus_) eng::Tween::Kill(focus_);
    if (instance == this) instance = nullptr;
}

eng::GameObject* CameraFraming::Focus() {
    if (!focus_) {
        focus_ = gameObject()->scene()->CreateObject("CameraFocus");
        focus_->transform().SetPosition(transform().position());
        lastFocus_ = focus_->transform().position();
    }
    return focus_;
}

void CameraFraming::Start() {
    if (HexGridInput* in = HexGridInput::Instance(); in && !input_) {
        input_ = in;
        seaDoubleTap_ = in->seaDoubleTapped.Subscribe([this] { Recentre(); });
    }
    UpdateIsland();
    ApplyBounds();
}

eng::UIRect CameraFraming::FreeArea() const {
    const eng::Application& a = eng::engine().app();
    const float w = float(a.screenWidth), h = float(a.screenHeight);
    float top = h, bottom = 0;
    eng::UIRect r;
    if (hudArea && hudArea->GetScreenRect(r)) top = std::clamp(r.y, 0.0f, h);
    // The dock, and above it the build buttons while they show (hidden, they sink under the dock).
    if (dockArea && dockArea->gameObject()->activeInHierarchy() && dockArea->GetScreenRect(r))
        bottom = std::clamp(r.y + r.height, 0.0f, h);
    if (buttonsArea && buttonsArea->gameObject()->activeInHierarchy() && buttonsArea->GetScreenRect(r))
        bottom = std::max(bottom, std::clamp(r.y + r.height, 0.0f, h));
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
    return {c.x - f.x, 0, c.z - f.z};
}

eng::Vec3 CameraFraming::FocusFor(eng::Vec3 _boardPoint) const {
    // The focus of a camera that shows the point in the middle of the screen.
    const eng::Application& a = eng::engine().app();
    eng::Vec3 c;
    const eng::Vec3 cam = transform().position();
    if (!camera || !camera->ScreenToBoard({a.screenWidth * 0.5f, a.screenHeight * 0.5f}, c))
        return {_boardPoint.x, cam.y, _boardPoint.z};
    return {_boardPoint.x + (cam.x - c.x), cam.y, _boardPoint.z + (cam.z - c.z)};
}

bool CameraFraming::UpdateIsland() {
    HexGrid* grid = HexGrid::Instance();
    DataContainer* data = DataContainer::Instance();
    if (!grid) return false;
    const size_t tiles = data ? data->hexTiles.size() : 0;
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
        mx = std::min(m, std::fabs(r.x - l.x) * 0.4f);
        mz = std::min(m, std::fabs(t.z - b.z) * 0.3f);
    }
    // The bounds hold the point in the screen's middle; the island sits in the free area's.
    const eng::Vec3 off = Offset();
    const eng::Vec2 lo{islandMin_.x - mx + std::min(0.0f, off.x), islandMin_.y - mz + std::min(0.0f, off.z)};
    const eng::Vec2 hi{islandMax_.x + mx + std::max(0.0f, off.x), islandMax_.y + mz + std::max(0.0f, off.z)};
    if (lo.x != cc->boundsMin().x || lo.y != cc->boundsMin().y || hi.x != cc->boundsMax().x ||
        hi.y != cc->boundsMax().y)
        cc->SetBounds(lo, hi);
}

bool CameraFraming::IslandInView() const {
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
        focus_->transform().SetPosition({p.x - off.x, f.y, p.z - off.z});
    }
    lastFocus_ = focus_->transform().position();
    if (recentreButton) {
        const bool show = !IslandInView();
        if (recentreButton->activeSelf() != show) recentreButton->SetActive(show);
    }
}
