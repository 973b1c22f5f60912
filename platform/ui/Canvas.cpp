/*
 * Keeps a list of the canvases that have woken, picks and sorts the root ones for drawing, and
 * lays out a canvas's elements from the top down. A layout pass hands two things to the children:
 * the world matrix so far and the nearest RectTransform above them. Elements with a RectTransform
 * keep their matrix and corners, so an overlay element that has not moved needs no new ones.
 * Canvases enter the list in Awake and must leave it in OnDestroy, because it holds plain
 * pointers.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/Camera.h"
#include "platform/services/Log.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace eng {
namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}
unsigned long long& NextCreation() {
    static unsigned long long n = 0;
    return n;
}

}  // namespace

void Canvas::Awake() {
    creation_ = ++NextCreation();
    Registry().push_back(this);
    // Place the root at once, so positions taken before the first layout are already in pixels.
    if (RectTransform* rt = rectTransform(); rt && isRootCanvas()) rt->SyncWithParent(nullptr);
}

void Canvas::OnDestroy() {
    std::erase(Registry(), this);
    // Its elements' kept results must not look at it again.
    if (RectTransform* rt = rectTransform()) rt->MarkLayoutDirty();
}

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::SortedForDrawing(std::vector<Canvas*>& out) {
    out.clear();
    Engine* e = Engine::current();
    Scene* scene = e ? e->scene() : nullptr;
    for (Canvas* c : Registry())
        if (c->gameObject()->scene() == scene && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        bool ao = a->renderMode == RenderMode::ScreenSpaceOverlay, bo = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (ao != bo) return !ao;  // world canvases first, overlays on top
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // std::sort may reorder equal items, so the creation number settles ties and keeps the
        // draw order the same from frame to frame.
        return a->creation_ < b->creation_;
    });
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

RectTransform* Canvas::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

float Canvas::scaleFactor() const {
    if (renderMode != RenderMode::ScreenSpaceOverlay) return 1.0f;
    Engine* e = Engine::current();
    if (!e) return 1.0f;
    auto* scaler = gameObject()->GetComponent<CanvasScaler>();
    float s = scaler ? scaler->ComputeScaleFactor(e->app().screenWidth, e->app().screenHeight) : 1.0f;
    // ApplyRootTransform divides by this factor, so zero, negative, infinite or NaN results fall
    // back to 1.
    return s > 0 && std::isfinite(s) ? s : 1.0f;
}

Vec2 Canvas::size() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->size() : Vec2{};
}

Camera* Canvas::camera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = worldCamera.get()) return c;
    return Camera::main();
}

void Canvas::ApplyRootTransform(RectTransform& rt) const {
    Engine* e = Engine::current();
    if (!e) return;
    float w = float(std::max(0, e->app().screenWidth)), h = float(std::max(0, e->app().screenHeight));
    float s = scaleFactor();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0.5f, 0.5f};
    // On a 1080 x 1920 screen with a factor of 2 the root is 540 x 960 units, centred at (540,
    // 960). Its left edge then lies at 540 - 270 * 2 = 0, so world positions come out as pixels.
    rt.sizeDelta = {w / s, h / s};
    Transform& t = rt.transform();
    t.localPosition = {w * 0.5f, h * 0.5f, 0};
    t.localRotation = Quat::Identity();
    t.localScale = {s, s, s};
}

bool Canvas::WorldToScreen(Vec3 world, Vec2& out) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        out = {world.x, world.y};
        return true;
    }
    Camera* cam = camera();
    if (!cam) return false;
    Vec3 s = cam->WorldToScreenPoint(world);
    out = {s.x, s.y};
    return std::isfinite(s.x) && std::isfinite(s.y);
}

bool Canvas::ScreenRay(Vec2 screen, Ray& out) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        out = {{screen.x, screen.y, -10000.0f}, {0, 0, 1}};
        return true;
    }
    Camera* cam = camera();
    if (!cam) return false;
    out = cam->ScreenPointToRay(screen);
    return true;
}

// Rounds each screen edge by itself, then carries the shift back into local units. A rect 50 units
// wide that covers pixels 10.4 to 110.4 has kx = 0.5; its edges round to 10 and 110, so x moves by
// -0.2 and the width stays 50. An empty screen rect would mean dividing by zero, so the local rect
// is returned as it is.
UIRect Canvas::PixelAdjustRect(const RectTransform& rt) const {
    UIRect local = rt.rect();
    UIRect s;
    if (!rt.GetScreenRect(s) || s.width <= 0 || s.height <= 0) return local;
    float kx = local.width / s.width, ky = local.height / s.height;
    float x0 = std::round(s.xMin()), x1 = std::round(s.xMax()), y0 = std::round(s.yMin()), y1 = std::round(s.yMax());
    return {local.x + (x0 - s.xMin()) * kx, local.y + (y0 - s.yMin()) * ky, (x1 - x0) * kx, (y1 - y0) * ky};
}

void Canvas::UpdateLayout() {
    RectTransform* root = rectTransform();
    if (!root) {
        // Shared by all canvases, so just the first one without a RectTransform is logged.
        static bool warned = false;
        if (!warned) Log::Warning("Canvas '" + gameObject()->name + "' has no RectTransform; nothing laid out");
        warned = true;
        return;
    }
    GameObject* parent = gameObject()->parent();
    LayoutTree(*gameObject(), nullptr, parent ? parent->transform().LocalToWorld() : Mat4::Identity());
}

void Canvas::LayoutTree(GameObject& obj, const RectTransform* parentRt, const Mat4& parentWorld) {
    RectTransform* rt = obj.GetComponent<RectTransform>();
    // Points into the element's memo or at plain, which is declared out here so that it outlives
    // the branch and stays valid while the children are laid out.
    const Mat4* world;
    Mat4 plain;  // the world matrix of an object without a RectTransform
    if (rt) {
        // Must come before the memo check and the matrix, since both read the local transform that
        // this may change.
        rt->SyncWithParent(parentRt);
        // World canvases are seen through a camera, whose movement the memo has no field for, so
        // only overlay results are reused.
        const bool overlay = renderMode == RenderMode::ScreenSpaceOverlay;
        RectTransform::LayoutMemo& m = rt->memo_;
        // When nothing it depends on moved, its corners and matrix from the last layout still hold.
        const bool reused = overlay && rt->MemoMatches(parentWorld, this);
        if (!reused) {
            const Transform& t = obj.transform();
            Mat4 w = parentWorld * Mat4::TRS(t.localPosition, t.localRotation, t.localScale);
            rt->ComputeCorners(w, this);
            m = {parentWorld, t.localPosition, t.localRotation, t.localScale, rt->cached_.local, this, w, overlay};
        }
        if (!(reused && rt->StillAsNoted(parentRt))) rt->NoteFresh(this, parentRt);
        world = &m.world;
    } else {
        const Transform& t = obj.transform();
        plain = parentWorld * Mat4::TRS(t.localPosition, t.localRotation, t.localScale);
        world = &plain;
    }
    // An object without a RectTransform is skipped as a parent rectangle, but its own transform
    // still counts through the matrix.
    const RectTransform* next = rt ? rt : parentRt;
    for (auto& ch : obj.children())
        if (ch->activeSelf() && !ch->isDestroyed()) LayoutTree(*ch, next, *world);
}

}  // namespace eng
