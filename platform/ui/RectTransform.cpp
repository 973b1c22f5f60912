/*
 * Places interface elements inside their parents' rectangles and answers queries about where they
 * are in local, world, canvas and screen space. A query first asks KnownFresh whether the noted
 * inputs still hold at each level up to the top; if not, Refresh brings the parents up to date,
 * then runs SyncWithParent, ComputeCorners and NoteFresh in that order. The parent has to come
 * first, because a child reads its cached_.local and stands on its world matrix. cached_ holds the
 * results, the seen fields what they were computed from, and version_ tells children that a
 * rectangle has changed.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/Camera.h"
#include "platform/ui/Canvas.h"

namespace eng {
namespace {

// Bounds the walks up the parents. KnownFresh gives up beyond it, so an element nested deeper is
// computed again at every query.
constexpr int kMaxDepth = 64;
unsigned long long g_queryRefreshes = 0;

// Marks every element under g (through objects without a RectTransform too).
void MarkUnder(GameObject& g) {
    // The recursion stops at the first element on each branch: whatever lies below that element
    // meets its dirty flag on the way up in KnownFresh.
    for (const auto& child : g.children()) {
        if (auto* rt = child->GetComponent<RectTransform>()) rt->MarkLayoutDirty();
        else MarkUnder(*child);
    }
}

UIRect Bounds(const Vec2 p[4]) {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Bit-for-bit equality: a NaN equals itself and -0 differs from +0, which is what deciding
// "the same inputs give the same results" needs.
template <typename T>
bool SameBits(const T& a, const T& b) {
    // memcmp says something about values only for types that are plain bytes.
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Compared field by field, since a memcmp of the whole struct would also read the padding after
// onScreen.
bool SameResults(const RectTransform::Cached& a, const RectTransform::Cached& b) {
    return a.onScreen == b.onScreen && SameBits(a.local, b.local) && SameBits(a.worldCorners, b.worldCorners) &&
           SameBits(a.screenCorners, b.screenCorners) && SameBits(a.screen, b.screen);
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (auto* rt = g->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

// The walk goes on after a match, so with nested canvases the topmost one is returned.
Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

// Reads the parent's cached_.local, so the parent must be laid out already. Example: a parent 200
// wide with a centred pivot has x = -100; anchors 0 and 1 with pivot 0.5 give -100 + 200 * 0.5 =
// 0, its middle.
Vec2 RectTransform::AnchorReference(const RectTransform* parent) const {
    if (!parent) return {};
    const UIRect& pr = parent->cached_.local;
    return {pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
            pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
}

void RectTransform::SyncWithParent(const RectTransform* parent) {
    Vec2 size = sizeDelta;
    Transform& t = transform();
    const Vec3 lp = t.localPosition;
    if (!parent) {
        if (auto* c = gameObject()->GetComponent<Canvas>(); c && c->renderMode == RenderMode::ScreenSpaceOverlay) {
            c->ApplyRootTransform(*this);
            size = sizeDelta;
        }
        // A root is placed by its Transform; anchoredPosition mirrors it.
        anchoredPosition = {lp.x, lp.y};
    } else {
        Vec2 ps = parent->cached_.local.size();
        // Example: in a parent 200 wide, anchors 0 and 1 with sizeDelta.x = -20 give a width of
        // 180.
        size = {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
        Vec2 ref = AnchorReference(parent);
        // With the reference at 10 and 30 written last time, a tween that moved local x to 45
        // turns anchoredPosition.x into 35, and 45 is written back below. When both sides changed,
        // anchoredPosition wins.
        Vec2 cur{lp.x, lp.y};
        // Whoever moved last wins: anchoredPosition set by code, or the Transform moved directly.
        if (anchoredPosition == writtenAnchored_ && !(cur == writtenLocal_)) anchoredPosition = cur - ref;
        t.localPosition = Vec3{ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, lp.z};
    }
    // Noted after the write above, so that the next call sees only what moved since this one.
    writtenAnchored_ = anchoredPosition;
    writtenLocal_ = {t.localPosition.x, t.localPosition.y};
    // The pivot is the origin of local space: a size of 100 x 40 with pivot (0.5, 0) gives {-50,
    // 0, 100, 40}.
    const UIRect local{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    if (!SameBits(local, cached_.local)) ++version_;  // the children's anchors stand in it
    cached_.local = local;
}

void RectTransform::UpdateLayoutChain() {
    RectTransform* chain[kMaxDepth];
    int n = 0;
    for (RectTransform* r = this; r && n < kMaxDepth; r = r->parentRect()) chain[n++] = r;
    // Goes from the top down, because each element reads the rectangle its parent has just
    // computed.
    for (int i = n; i-- > 0;) chain[i]->SyncWithParent(i + 1 < n ? chain[i + 1] : nullptr);
}

unsigned long long RectTransform::QueryRefreshes() { return g_queryRefreshes; }

// Sets this element's own flag only; queries of elements below find it when KnownFresh climbs past
// here.
void RectTransform::MarkLayoutDirty() { dirty_ = true; }

void RectTransform::OnDestroy() {
    // The elements under it must not look at it again.
    if (GameObject* g = gameObject()) MarkUnder(*g);
}

bool RectTransform::KnownFresh() const {
    const RectTransform* r = this;
    for (int depth = 0;; ++depth) {
        // The parent comparison also makes the later walk from seenParent_ possible: by then it is
        // known to be the current parent.
        if (r->dirty_ || !r->kept_ || depth > kMaxDepth || r->gameObject()->parent() != r->seenParent_) return false;
        // Writing one component, such as pivot.x = 0, bypasses RectValue::Assign and leaves dirty_
        // unset, so the values themselves are compared too.
        const Inputs now = r->CurrentInputs();
        if (!SameBits(now, r->seenInputs_)) return false;
        // Each level's own matrix (a Transform written in place is seen on itself, and marks
        // what is under it).
        if (!SameBits(r->transform().LocalToWorld(), r->seenWorld_)) return false;
        const RectTransform* up = r->seenParentRect_;
        if (!up) break;
        // Still above it (through plain objects too), so still alive: looked at only then.
        const GameObject* above = r->seenParent_;
        while (above && above != r->seenParentRectObject_) above = above->parent();
        if (!above) return false;
        // Another query may have refreshed the resized parent and cleared its dirty flag; the
        // version still shows that this element's anchors stand on the old rectangle.
        if (up->version_ != r->seenParentVersion_) return false;
        r = up;
    }
    // r: the top of the chain, placed by its canvas for the screen.
    Engine* e = Engine::current();
    if (!e || !r->seenCanvas_ || e->app().screenWidth != r->seenScreenW_ || e->app().screenHeight != r->seenScreenH_)
        return false;
    if (r->seenTopFrame_ != e->clock().frameCount()) {
        // Once a frame: the canvas's mode, scale and camera.
        const Canvas* c = r->seenCanvas_;
        if ((c->renderMode == RenderMode::ScreenSpaceOverlay) != r->seenOverlay_) return false;
        if (r->seenOverlay_ ? c->scaleFactor() != r->seenScale_ : c->camera() != r->seenCamera_) return false;
        r->seenTopFrame_ = e->clock().frameCount();
    }
    if (const Camera* cam = r->seenCamera_) {
        // A world canvas is seen through its camera: the same view, the same corners on screen.
        if (cam->orthographicSize != r->seenView_.size || cam->nearClip != r->seenView_.nearClip ||
            cam->farClip != r->seenView_.farClip || !SameBits(cam->transform().LocalToWorld(), r->seenView_.world))
            return false;
    }
    return true;
}

// Looks at one level only. Neither the world matrix nor the parent's own freshness is checked, so
// the answer holds only if the parent has been laid out and the matrix is known to be unchanged.
bool RectTransform::StillAsNoted(const RectTransform* parent) const {
    // (A top element is noted again: its screen and scale go with it.)
    if (!kept_ || dirty_ || !parent || parent != seenParentRect_ || parent->version_ != seenParentVersion_ ||
        gameObject()->parent() != seenParent_)
        return false;
    const Inputs now = CurrentInputs();
    return SameBits(now, seenInputs_);
}

void RectTransform::NoteFresh(const Canvas* c, const RectTransform* parent) {
    Engine* e = Engine::current();
    // Cleared after the computation, since SyncWithParent may itself assign anchoredPosition and
    // set the flag; cleared earlier, the next query would compute everything again.
    dirty_ = false;
    seenOverlay_ = c && c->renderMode == RenderMode::ScreenSpaceOverlay;
    const Camera* cam = c && !seenOverlay_ ? c->camera() : nullptr;
    // Without an engine (no screen) or a camera for a world canvas, computed at every query.
    kept_ = e && c && (seenOverlay_ || cam);
    // The older seen values may stay as they are: KnownFresh fails on kept_ before it compares
    // them.
    if (!kept_) return;
    seenParent_ = gameObject()->parent();
    seenParentRect_ = parent;
    seenParentRectObject_ = parent ? parent->gameObject() : nullptr;
    seenParentVersion_ = parent ? parent->version_ : 0;
    seenInputs_ = CurrentInputs();
    seenWorld_ = transform().LocalToWorld();
    if (!parent) {
        seenCanvas_ = c;
        seenScreenW_ = e->app().screenWidth;
        seenScreenH_ = e->app().screenHeight;
        seenScale_ = seenOverlay_ ? c->scaleFactor() : 1.0f;
        seenCamera_ = cam;
        if (cam) seenView_ = {cam->transform().LocalToWorld(), cam->orthographicSize, cam->nearClip, cam->farClip};
        seenTopFrame_ = e->clock().frameCount();
    } else {
        seenCanvas_ = nullptr;
        seenCamera_ = nullptr;
    }
}

void RectTransform::SyncUp(int depth) {
    if (!KnownFresh()) Refresh(depth);
}

// Computes this element once, after its parents. The depth counts the levels climbed, which ends
// the recursion at kMaxDepth.
void RectTransform::Refresh(int depth) {
    ++g_queryRefreshes;
    RectTransform* parent = parentRect();
    if (parent && depth < kMaxDepth) parent->SyncUp(depth + 1);
    const Cached before = cached_;
    SyncWithParent(parent);
    Canvas* c = canvas();
    ComputeCorners(transform().LocalToWorld(), c);
    // Computed along another path than the canvas layout; if the bits came out different, the
    // next layout must write its own results again.
    if (!SameResults(before, cached_)) memo_.valid = false;
    NoteFresh(c, parent);
}

// Queries are const to their callers, but may rewrite the cached results, the Transform's local
// position and anchoredPosition, hence the cast.
const RectTransform::Cached& RectTransform::Fresh() const {
    if (!KnownFresh()) const_cast<RectTransform*>(this)->Refresh(0);
    return cached_;
}

void RectTransform::SyncForLocal() const { const_cast<RectTransform*>(this)->SyncUp(0); }

Vec3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition.x, anchoredPosition.y, transform().localPosition.z};
}

// The Transform's x and y are left alone, so for an element with a parent the next layout sees
// only anchoredPosition changed and moves the Transform to it.
void RectTransform::SetAnchoredPosition3D(Vec3 p) {
    anchoredPosition = {p.x, p.y};
    const Vec3 lp = transform().localPosition;
    transform().localPosition = Vec3{lp.x, lp.y, p.z};
}

// Solves the size formula of SyncWithParent for sizeDelta: in a parent 200 wide, anchors 0.25 and
// 0.75 span 100, so a width of 150 needs sizeDelta.x = 50. Without a parent the span is zero and
// sizeDelta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float value) {
    RectTransform* parent = parentRect();
    if (parent) parent->SyncForLocal();
    Vec2 ps = parent ? parent->cached_.local.size() : Vec2{};
    if (axis == 0) sizeDelta.x = value - ps.x * (anchorMax.x - anchorMin.x);
    else sizeDelta.y = value - ps.y * (anchorMax.y - anchorMin.y);
}

Vec3 RectTransform::position() const {
    SyncForLocal();
    return transform().position();
}

// The parents are laid out first because their matrices decide which local position the world
// point becomes. The next layout takes the move into anchoredPosition, unless that was assigned as
// well since the last one.
void RectTransform::SetPosition(Vec3 world) {
    if (RectTransform* p = parentRect()) p->SyncForLocal();
    transform().SetPosition(world);
}

UIRect RectTransform::rect() const {
    SyncForLocal();
    return cached_.local;
}

void RectTransform::ComputeCorners(const Mat4& world, const Canvas* c) {
    const UIRect& r = cached_.local;
    Vec3 local[4] = {
        {r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    bool ok = c != nullptr;
    for (int i = 0; i < 4; ++i) {
        cached_.worldCorners[i] = world.TransformPoint(local[i]);
        // After one corner fails, the remaining ones are no longer projected, while the world
        // corners are still completed. screenCorners can then hold values from an earlier layout,
        // so onScreen has to be checked before reading them.
        if (ok && !c->WorldToScreen(cached_.worldCorners[i], cached_.screenCorners[i])) ok = false;
    }
    cached_.onScreen = ok;
    cached_.screen = ok ? Bounds(cached_.screenCorners) : UIRect{};
}

// Anchors and sizeDelta are not compared, because they act only through the rectangle and local
// position they lead to. Both must therefore be synced before this is called.
bool RectTransform::MemoMatches(const Mat4& parentWorld, const Canvas* c) const {
    const Transform& t = transform();
    return memo_.valid && memo_.canvas == c && SameBits(memo_.local, cached_.local) &&
           SameBits(memo_.localPosition, t.localPosition.value()) &&
           SameBits(memo_.localRotation, t.localRotation.value()) && SameBits(memo_.localScale, t.localScale.value()) &&
           SameBits(memo_.parentWorld, parentWorld);
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    const Cached& k = Fresh();
    for (int i = 0; i < 4; ++i) out[i] = k.worldCorners[i];
}

UIRect RectTransform::canvasRect() const {
    Vec3 w[4];
    // Besides filling the corners, this brings the elements above up to date, including the
    // canvas's own rectangle read below.
    GetWorldCorners(w);
    Canvas* c = canvas();
    if (!c) return cached_.local;
    RectTransform* root = c->rectTransform();
    if (!root) return cached_.local;
    const UIRect& rr = root->cached_.local;
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) {
        Vec3 l = root->transform().InverseTransformPoint(w[i]);
        // Moves the origin from the root's pivot to its lower-left corner: on a root 800 wide with
        // a centred pivot, rr.x is -400 and a corner at -400 becomes 0.
        p[i] = {l.x - rr.x, l.y - rr.y};
    }
    return Bounds(p);
}

bool RectTransform::GetScreenRect(UIRect& out) const {
    const Cached& k = Fresh();
    // Written even when the result is false; it is then an empty rectangle.
    out = k.screen;
    return k.onScreen;
}

// Intersects the ray through the screen point with the element's plane, then takes the hit into
// local space. The hit may lie outside the rectangle; ContainsScreenPoint tests that.
bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
    SyncForLocal();
    Canvas* c = canvas();
    Ray ray;
    if (!c || !c->ScreenRay(screen, ray)) return false;
    Vec3 s = transform().lossyScale();
    if (s.x == 0 || s.y == 0) return false;  // collapsed: nothing to hit
    Mat4 m = transform().LocalToWorld();
    Vec3 origin = m.TransformPoint({0, 0, 0});
    Vec3 normal = (m.TransformPoint({0, 0, 1}) - origin).Normalized();
    // A z scale of 0 leaves the transformed axis without length, so the rotation alone gives the
    // plane's direction.
    if (normal == Vec3{}) normal = transform().rotation() * Vec3{0, 0, 1};
    float denom = Vec3::Dot(normal, ray.direction);
    if (std::fabs(denom) < 1e-6f) return false;
    // Example: a ray starting at z = -10 along +z meets a plane at z = 0 with normal +z at t = 10
    // / 1 = 10.
    float t = Vec3::Dot(normal, origin - ray.origin) / denom;
    Vec3 hit = ray.GetPoint(t);
    Vec3 l = transform().InverseTransformPoint(hit);
    local = {l.x, l.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 l;
    // The order matters: ScreenToLocal fills l and refreshes cached_.local, and l is tested only
    // if it succeeded.
    return ScreenToLocal(screen, l) && cached_.local.Contains(l);
}

}  // namespace eng
